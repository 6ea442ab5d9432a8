# What the desktop scripts share: starting Quillet, finding its windows and
# quitting it. Sourced by the desktop_*.sh scripts, which run under with-desktop.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Prints the id of a visible window of the program other than window $1, once
# there is one (30 s at most).
visible_window() {
  local id
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --class '^quillet$' 2>/dev/null); do
      [ "$id" != "${1:-}" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Waits until the command succeeds (30 s at most); fails with the message $1
# otherwise.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}

# Starts the stand-in clipboard manager $1 with its output into file $2, and
# waits until it has taken the desktop's clipboard manager selection: sets manager.
start_clipboard_manager() {
  "$1" >"$2" &
  manager=$!
  manager_ready() { grep -q ready "$1"; }
  wait_until "the stand-in clipboard manager did not start" manager_ready "$2"
}

# Starts the program $1 with its standard error into file $2, and waits for its
# first window, the About window: sets quillet (the process) and about.
start_quillet() {
  quillet_errors=$2
  "$1" 2>"$quillet_errors" &
  quillet=$!
  about=$(visible_window) || fail "no window of the program appeared"
}

# Hands over from the About window to the calculator with a key press; sets main,
# and menubar, what the menu bar adds to the height of the 650 x 560 form (at
# this desktop's 96 dpi).
open_calculator() {
  xdotool windowactivate --sync "$about" key space
  main=$(visible_window "$about") || fail "the calculator did not appear"
  xdotool windowactivate --sync "$main"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menubar=$((HEIGHT - 560))
}

# Clicks at a point of the form. The X server hands the program the clicks and
# the keys in the order they were made, so the keys that follow land where the
# click put the focus.
click() {
  xdotool mousemove --window "$main" "$1" $(($2 + menubar)) click 1
}

# Waits for the program to end (30 s at most) and sets status to its exit status.
wait_for_quillet() {
  ended() { ! kill -0 "$quillet" 2>/dev/null; }
  wait_until "the program is still running" ended
  wait "$quillet"
  status=$?
  quillet=
}

# Quits with Ctrl+Q in window $1; fails unless the program ends with status 0.
quit_quillet() {
  xdotool windowactivate --sync "$1" key ctrl+q
  wait_for_quillet
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$quillet_errors")"
}

# Ends what the script started and is still running.
stop_quillet() {
  [ -n "${quillet:-}" ] && kill "$quillet" 2>/dev/null
  quillet=
}
