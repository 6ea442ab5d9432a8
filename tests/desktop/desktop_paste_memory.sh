#!/usr/bin/env bash
# Out of memory in a paste is a failure like any other. With its address space
# limited so that neither 50 MB in rows nor 20 MB on one line can fit, Quillet
# refuses each paste or says that memory ran short, and goes on with every
# field as it was.
#   desktop_paste_memory.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
# The sanitizers reserve terabytes of address space up front: no limit can be
# set there that the program starts under.
if grep -q '^QUILLET_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "SKIP: an address-space limit does not work under the sanitizers"
  exit 0
fi
command -v xclip >/dev/null || fail "xclip is missing (apt-get install -y xclip)"
work=$(mktemp -d)
server=
trap 'stop_quillet; [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

start_quillet "$build/bin/quillet" "$work/stderr"
open_calculator

clipboard_holds() {
  [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}

clipboard_is_not() {
  ! clipboard_holds "$1"
}

# The text of the field or area at a point of the form, through the clipboard:
# what it holds once the program has taken it over from a marker.
text_at() {
  printf 'marker' | xclip -selection clipboard
  wait_until "xclip did not take the clipboard" clipboard_holds marker
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  wait_until "the program did not copy the text at $1,$2" clipboard_is_not marker
  xclip -o -selection clipboard
}

clipboard_offered() {
  xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1
}

only_one_window() {
  [ "$(xdotool search --onlyvisible --class '^quillet$' | wc -l)" -eq 1 ]
}

click 214 222
xdotool type 4
click 575 221
xdotool type 2
click 150 370
xdotool type ".8 .1"

# What the program takes now, and room for 300 MB more: not enough for a 50 MB
# paste (50 MB as it arrives, 100 MB decoded, over a gigabyte in the area), nor
# for laying out 20 MB on one line.
used=$(awk '/^VmSize:/ { print $2 }' "/proc/$quillet/status")
prlimit --pid "$quillet" --as=$(((used + 300 * 1024) * 1024)) || fail "could not limit the program's memory"

# Offers the file $1 on the clipboard, pastes it at the end of the first-order
# matrix area, and dismisses the message that must come.
paste_refused() {
  xclip -quiet -selection clipboard "$1" 2>/dev/null &
  server=$!
  wait_until "xclip did not offer $1 on the clipboard" clipboard_offered
  click 150 370
  xdotool key ctrl+End ctrl+v
  box=$(visible_window "$main") || fail "no message about the paste of $1 appeared"
  kill -0 "$quillet" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"
  xdotool windowactivate --sync "$box" key Return
  wait_until "the message is still up" only_one_window
  kill -0 "$quillet" 2>/dev/null || fail "the program ended after the message: $(cat "$work/stderr")"
  kill "$server" 2>/dev/null
  server=
}

yes '.83 .07 -.12 .55 .31 -.02 .44 .18 .09 -.61' | head -c $((50 << 20)) >"$work/rows"
paste_refused "$work/rows"
yes '.83 .07 -.12 .55 .31 -.02 .44 .18 .09 -.61' | tr '\n' '\t' | head -c $((20 << 20)) >"$work/line"
paste_refused "$work/line"
# Caught in the program's own paste, not by Qt on its way out of an event.
grep -q 'caught an exception' "$work/stderr" && fail "the failure escaped into Qt: $(cat "$work/stderr")"

[ "$(text_at 150 370)" = ".8 .1" ] || fail "the first-order matrix area holds $(text_at 150 370 | head -c 80)"
[ "$(text_at 214 222)" = 4 ] || fail "the number of variables is now '$(text_at 214 222)'"
[ "$(text_at 575 221)" = 2 ] || fail "the number of factors is now '$(text_at 575 221)'"
quit_quillet "$main"
echo "PASS: the pastes too large for memory were refused, the program went on and kept its fields"
