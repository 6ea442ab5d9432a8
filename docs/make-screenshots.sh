#!/usr/bin/env bash
# Remakes docs/*.png, the README's pictures of the three windows, on a real X
# server (Debian: xvfb). Run from anywhere after building into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target quillet_screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/quillet_screenshots docs
