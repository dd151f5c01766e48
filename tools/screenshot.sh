#!/bin/bash
# Saves a PNG of the main window as it looks after start-up, rendered
# offscreen (no display needed): bash tools/screenshot.sh [FILE.png]
# The default file is build/release/parvelin.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(realpath -m "${1:-$root/build/release/parvelin.png}")"
cd "$root"

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target parvelin_screenshot
QT_QPA_PLATFORM=offscreen ./build/release/app/parvelin_screenshot "$output"
echo "Saved $output"
