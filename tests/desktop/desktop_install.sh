#!/usr/bin/env bash
# `cmake --install` puts everything under the prefix, and the installed tree still works after it
# has been moved: the program finds its matrix library from its own folder, reaches its event loop
# and quits with status 0.
#   desktop_install.sh BUILD_FOLDER
set -u
build=$1
. "$(dirname "$0")/program.sh"
work=$(mktemp -d)
trap 'stop_quillet; rm -rf "$work"' EXIT

# The build folder's install script, writing its list of installed files here instead of into the
# build folder: another run of the tests, or the user's own install, keeps its list.
script=$(<"$build/cmake_install.cmake")
manifest="file(WRITE \"$build/\${CMAKE_INSTALL_MANIFEST}\""
[[ $script == *"$manifest"* ]] || fail "$build/cmake_install.cmake no longer writes its manifest as '$manifest'"
printf '%s\n' "${script//"$manifest"/"file(WRITE \"$work/\${CMAKE_INSTALL_MANIFEST}\""}" >"$work/cmake_install.cmake"

cmake -DCMAKE_INSTALL_PREFIX="$work/installed" -P "$work/cmake_install.cmake" >"$work/install.log" 2>&1 ||
  fail "the install failed: $(cat "$work/install.log")"
[ -f "$work/install_manifest.txt" ] || fail "the install wrote no list of its files"
mv "$work/installed" "$work/moved"
files=$(cd "$work/moved" && find . -type f -o -type l | sort)
expected='./bin/quillet
./lib/quillet/libMatrixPlugin64.so
./share/applications/quillet.desktop
./share/icons/hicolor/128x128/apps/quillet.png
./share/icons/hicolor/256x256/apps/quillet.png
./share/icons/hicolor/48x48/apps/quillet.png'
[ "$files" = "$expected" ] || fail "the installed tree holds: $files"
grep -qv "^$work/installed/" "$work/install_manifest.txt" &&
  fail "files were installed outside the prefix: $(grep -v "^$work/installed/" "$work/install_manifest.txt")"

start_quillet "$work/moved/bin/quillet" "$work/stderr"
quit_quillet "$about"
echo "PASS: the moved tree started and quit"
