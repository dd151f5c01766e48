#!/bin/bash
# Installs the dependencies, builds everything and runs every test; then
# checks an installation and the Debian package, and runs every suite again
# under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
bash tools/check-install.sh
bash tools/check-sanitize.sh
