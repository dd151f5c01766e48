#!/bin/bash
# Installs the dependencies, builds the program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target parvelin
exec ./build/release/window/parvelin "$@"
