#!/bin/bash
# pip install . from this source tree into a fresh virtual environment that
# sees Debian's packages (numpy), offline, as the README says, then imports
# and computes from there. Debian's pip installs into the environment
# (--python), so the environment needs no pip of its own.
# Usage: tools/check-pip-install.sh VENV   (PARVELIN_BUILD_DIR: a build tree
# whose module to take rather than configuring one)
set -euo pipefail
Venv=$1
cd "$(dirname "$0")/.."

rm -rf "$Venv"
/usr/bin/python3 -m venv --without-pip --system-site-packages "$Venv"
/usr/bin/python3 -m pip --python "$Venv/bin/python" install --quiet --no-build-isolation --no-deps . \
  2> >(grep -v "^WARNING: .*is not writable\|running as the 'root' user\|root-user-action" >&2)
# Away from the source tree, so that the installed package is imported.
cd /
"$Venv/bin/python" - <<'PYTHON'
import pathlib
import parvelin

package = pathlib.Path(parvelin.__file__).parent
assert "site-packages" in str(package), package
assert (package / "__init__.pyi").is_file() and (package / "py.typed").is_file(), list(package.iterdir())
assert parvelin.distance_correlation_sqr([1, 2, 3], [1, 2, 3]) == 1
PYTHON
rm -rf "$Venv"
echo "check-pip-install: parvelin installs with pip and imports from $Venv"
