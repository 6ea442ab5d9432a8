#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT, as a desktop session's end or Ctrl+C in a terminal send them, end
# Quillet the way File > Quit does: a copied text still reaches the clipboard manager, and the
# status is 0, or 130 after an interrupt. A second signal while Quillet shuts down ends it at once.
#   desktop_signals.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
work=$(mktemp -d)
manager=
trap 'stop_quillet; [ -n "$manager" ] && { kill -KILL "$manager"; wait "$manager"; } 2>/dev/null; rm -rf "$work"' EXIT

# Starts Quillet, opens the calculator, types $1 into the first-order area and copies it.
start_and_copy() {
  start_quillet "$build/bin/quillet" "$work/stderr"
  open_calculator
  click 150 370
  xdotool type "$1"
  xdotool key ctrl+a ctrl+c
  # Quillet handles keys in order: once the File menu that Alt+F opens is shown, the copy is done.
  xdotool key alt+f
  menu=$(visible_window "$main") || fail "the File menu did not open"
  xdotool key Escape
}

# SIGTERM with a copied text: the clipboard manager receives it.
start_clipboard_manager "$build/bin/ClipboardManagerStandIn" "$work/manager"
start_and_copy "0.35 0.24"
kill -TERM "$quillet"
wait_for_quillet
[ "$status" -eq 0 ] || fail "SIGTERM: status $status: $(cat "$work/stderr")"
wait "$manager"
manager=
[ "$(cat "$work/manager")" = "$(printf 'ready\nsaved:0.35 0.24')" ] ||
  fail "the clipboard manager received: $(cat -A "$work/manager")"

for case in HUP:0 INT:130; do
  start_quillet "$build/bin/quillet" "$work/stderr"
  kill -"${case%:*}" "$quillet"
  wait_for_quillet
  [ "$status" -eq "${case#*:}" ] || fail "SIG${case%:*}: status $status: $(cat "$work/stderr")"
done

# A clipboard manager that does not answer holds the shutdown up; a second SIGTERM then ends
# Quillet at once, killed by the signal.
start_clipboard_manager "$build/bin/ClipboardManagerStandIn" "$work/manager"
kill -STOP "$manager"
start_and_copy "0.4"
kill -TERM "$quillet"
for _ in $(seq 300); do
  xdotool search --onlyvisible --class '^quillet$' >/dev/null 2>&1 || break
  sleep 0.1
done
kill -TERM "$quillet"
wait_for_quillet
[ "$status" -eq 143 ] || fail "a second SIGTERM: status $status: $(cat "$work/stderr")"
echo "PASS: signals end the program as Quit does"
