#!/usr/bin/env bash
# Quillet as a user meets it on a desktop: each of its windows (About, calculator, help) carries
# the program's icon at every size drawn, for the title bar, the task bar and Alt+Tab; Alt+F then
# Q, File > Quit by its underlined letter, quits it with status 0.
#   desktop_icon_and_quit.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
work=$(mktemp -d)
trap 'stop_quillet; rm -rf "$work"' EXIT
command -v xprop >/dev/null || fail "xprop is missing (apt-get install -y x11-utils)"

# Fails unless window $1, called $2, has a _NET_WM_ICON with a 48, a 128 and a 256 pixel square.
# The property is a list of icons, each its width, its height and then its pixels.
has_icon() {
  local sizes
  sizes=$(xprop -len 100000000 -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
    awk -F'[=,]' '{ for (i = 2; i + 1 <= NF; i += 2 + $i * $(i + 1)) printf "%dx%d ", $i, $(i + 1) }')
  for size in 48x48 128x128 256x256; do
    [[ " $sizes" == *" $size "* ]] || fail "the $2 window's icon sizes are '$sizes', without $size"
  done
}

# Prints the number of the program's windows on screen, menus included.
shown_windows() {
  xdotool search --onlyvisible --class '^quillet$' 2>/dev/null | wc -l
}

# Waits until more than $1 of the program's windows are on screen (30 s at most).
await_more_windows() {
  for _ in $(seq 300); do
    [ "$(shown_windows)" -gt "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

start_quillet "$build/bin/quillet" "$work/stderr"
has_icon "$about" About

# A key pressed in the About window hands over to the calculator.
xdotool windowactivate --sync "$about" key space
main=$(visible_window "$about") || fail "the calculator did not appear"
has_icon "$main" calculator

# Window > Description, by its underlined letter.
xdotool windowactivate --sync "$main" key alt+w d
help=$(visible_window "$main") || fail "Alt+W then D brought no help window"
has_icon "$help" help

xdotool windowactivate --sync "$main"
before=$(shown_windows)
xdotool key alt+f
await_more_windows "$before" || fail "Alt+F opened no menu"
xdotool key q
wait_for_quillet
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/stderr")"
echo "PASS: every window carries the icon; Alt+F then Q quits with status 0"
