#!/usr/bin/env bash
# A display that does not answer is said plainly: Quillet writes one line naming the display it
# tried and exits 1, instead of aborting inside Qt. The desktop itself answers, so the program
# starts there.
#   desktop_display.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
work=$(mktemp -d)
trap 'stop_quillet; rm -rf "$work"' EXIT

# A display number with no server (with-desktop draws its own from 10000 to 29999), and a host that
# does not exist.
for display in :7349 notahost.invalid:0; do
  DISPLAY=$display "$build/bin/quillet" 2>"$work/stderr"
  status=$?
  [ "$status" -eq 1 ] || fail "DISPLAY=$display: status $status: $(cat "$work/stderr")"
  expected="Quillet cannot reach the X display \"$display\": no display answers there"
  [ "$(cat "$work/stderr")" = "$expected" ] || fail "DISPLAY=$display wrote: $(cat -A "$work/stderr")"
done

start_quillet "$build/bin/quillet" "$work/stderr"
quit_quillet "$about"
echo "PASS: a display that does not answer gives one line and status 1"
