#!/usr/bin/env bash
# `cmake --install` puts everything under the prefix, and the installed tree still works after it
# has been moved: the program finds its matrix library from its own folder, reaches its event loop
# and quits with status 0.
#   desktop_install.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
work=$(mktemp -d)
# Keep the list of files of an install the user made from this build folder.
[ -f "$build/install_manifest.txt" ] && cp "$build/install_manifest.txt" "$work/user_manifest"
trap 'stop_quillet; if [ -f "$work/user_manifest" ]; then cp "$work/user_manifest" "$build/install_manifest.txt"; else rm -f "$build/install_manifest.txt"; fi; rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
mv "$work/installed" "$work/moved"
files=$(cd "$work/moved" && find . -type f -o -type l | sort)
expected='./bin/quillet
./lib/quillet/libMatrixPlugin64.so
./share/applications/quillet.desktop
./share/icons/hicolor/128x128/apps/quillet.png
./share/icons/hicolor/256x256/apps/quillet.png
./share/icons/hicolor/48x48/apps/quillet.png'
[ "$files" = "$expected" ] || fail "the installed tree holds: $files"
grep -qv "^$work/installed/" "$build/install_manifest.txt" &&
  fail "files were installed outside the prefix: $(grep -v "^$work/installed/" "$build/install_manifest.txt")"

start_quillet "$work/moved/bin/quillet" "$work/stderr"
quit_quillet "$about"
echo "PASS: the moved tree started and quit"
