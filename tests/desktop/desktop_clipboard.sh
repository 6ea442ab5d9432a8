#!/usr/bin/env bash
# A result copied in Quillet reaches the desktop's clipboard manager when Quillet quits, as it does
# from any desktop program: Qt's own shutdown hands the clipboard over. A stand-in manager receives
# the hand-over. On the way: the About window, untitled, shows the program's name as its title.
#   desktop_clipboard.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
work=$(mktemp -d)
manager=
trap 'stop_quillet; [ -n "$manager" ] && kill "$manager" 2>/dev/null; rm -rf "$work"' EXIT

start_clipboard_manager "$build/bin/ClipboardManagerStandIn" "$work/manager"

start_quillet "$build/bin/quillet" "$work/stderr"
title=$(xdotool getwindowname "$about")
[ "$title" = Quillet ] || fail "the About window's title is '$title'"

# A key pressed in the About window hands over to the calculator.
open_calculator

# Types lines into the focused text area.
type_lines() {
  local line first=1
  for line in "$@"; do
    [ -n "$first" ] || xdotool key Return
    xdotool type "$line"
    first=
  done
}

click 214 222
xdotool type 4
click 575 221
xdotool type 2
click 150 370
type_lines ".8 0" ".7 0" "0 .6" "0 .5"
click 390 370
type_lines ".5" ".4"
click 60 527
# The result area, shown by the calculation: select its text and copy it.
click 560 370
xdotool key ctrl+a ctrl+c

quit_quillet "$main"
for _ in $(seq 100); do
  kill -0 "$manager" 2>/dev/null || break
  sleep 0.1
done
expected=$(printf 'ready\nsaved:0.4\n0.35\n0.24\n0.2\n.')
saved=$(cat "$work/manager"; echo .)
[ "$saved" = "$expected" ] || fail "the clipboard manager received: $(cat -A "$work/manager")"
echo "PASS: the copied result reached the clipboard manager"
