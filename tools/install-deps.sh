#!/bin/bash
# Installs what building, testing and running Parvelin need on Debian 12.
# Skips apt-get entirely when everything is already there.
set -euo pipefail

# Qt Charts' CMake files ask for Qt's OpenGL module, which qt6-charts-dev
# does not pull in: libqt6opengl6-dev.
PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev fonts-wine locales
  # the Python module and its tests
  pybind11-dev python3-dev python3-numpy python3-pytest
  # the R package, its tests and the comparison with energy
  r-base-dev r-cran-rcpp r-cran-testthat r-cran-processx r-cran-energy
  # pip install . of the Python module, and pandas for its tests
  python3-pip python3-setuptools python3-venv python3-pandas
  # validating, installing and packaging what an installation holds
  desktop-file-utils appstream groff-base dpkg-dev file
  # parvelin-mpi and its tests
  openmpi-bin libopenmpi-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locale tests read numbers the way a German user types them.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
