#!/bin/bash
# Saves a PNG of the main window as it looks after start-up, rendered
# offscreen (no display needed): bash tools/screenshot.sh [FILE.png [SHAPE [NOISE]]]
# The default file is build/release/parvelin.png. With SHAPE (a name of the
# command-line tool, e.g. xshape) the shape's button runs first, with the
# noise amplitude NOISE if given, and the sample window shows beside the
# main window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(realpath -m "${1:-$root/build/release/parvelin.png}")"
cd "$root"

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target parvelin_screenshot
QT_QPA_PLATFORM=offscreen ./build/release/window/parvelin_screenshot "$output" "${@:2}"
echo "Saved $output"
