#!/bin/bash
# Checks an installation of the release build: installs it into a temporary
# prefix, validates the desktop entry, the AppStream metainfo and the manual
# page, runs the installed command-line tool, imports the Python module and
# loads the R package, then makes the Debian package and checks that it
# carries the menu entry, the icons, the Python module, the R package and
# its dependencies.
# Expects the dependencies installed (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release
Prefix=$(mktemp -d)
trap 'rm -rf "$Prefix"' EXIT
cmake --install build/release --prefix "$Prefix" >/dev/null

Fail() {
    echo "check-install: $*" >&2
    exit 1
}

# desktop-file-validate exits with 0 on warnings, hints and the errors it
# calls "will be fatal in the future"; all of them count here.
Desktop=$(echo "$Prefix"/share/applications/*.desktop)
Report=$(desktop-file-validate "$Desktop") || Fail "desktop-file-validate refuses $Desktop: $Report"
[[ -z $Report ]] || echo "$Report"
if grep -qE ': (error|warning|hint):' <<<"$Report"; then Fail "the desktop entry is not valid"; fi
# The menu shows the entry with the icon of that name in the icon theme.
IconName=$(sed -n 's/^Icon=//p' "$Desktop")
for Icon in "$Prefix/share/icons/hicolor/scalable/apps/$IconName.svg" "$Prefix/share/icons/hicolor/128x128/apps/$IconName.png"; do
    [[ -f $Icon ]] || Fail "the icon $Icon that the desktop entry names is not installed"
done
appstreamcli validate --no-net "$Prefix"/share/metainfo/*.metainfo.xml

# groff reports what it cannot typeset on standard error.
Warnings=$(groff -man -ww -z "$Prefix/share/man/man1/parvelin-cli.1" 2>&1)
[[ -z $Warnings ]] || Fail "the manual page does not typeset cleanly: $Warnings"

"$Prefix/bin/parvelin-cli" --help >/dev/null
Result=$("$Prefix/bin/parvelin-cli" run line --no-file)
echo "$Result"
grep -q '^distCorr: ' <<<"$Result" || Fail "the installed parvelin-cli printed no distCorr"

# The Python module, where it was built, is installed where Debian's Python
# finds it under /usr/local and under /usr (the package) by itself, and it
# imports and computes from there. The module is built for that Python.
Python=/usr/bin/python3
PythonDir=$(sed -n 's/^PARVELIN_PYTHON_INSTALL_DIR:[A-Z]*=//p' build/release/CMakeCache.txt)
CheckPythonModule() {
    local Value
    Value=$(cd / && PYTHONPATH="$1" "$Python" -c 'import parvelin; print(parvelin.distance_correlation_sqr([1, 2, 3], [1, 2, 3]))') ||
        Fail "the parvelin Python module does not import from $1"
    [[ $Value == 1.0 ]] || Fail "the parvelin Python module from $1 computed $Value, not 1.0"
}
if [[ -n $PythonDir ]]; then
    for Root in /usr/local /usr; do
        "$Python" -c 'import sys; sys.exit(sys.argv[1] not in sys.path)' "$Root/$PythonDir" ||
            Fail "$Python does not look for modules in $Root/$PythonDir"
    done
    CheckPythonModule "$Prefix/$PythonDir"
fi

# The R package, where it was built, likewise: under lib/R/site-library,
# where Debian's R finds packages under /usr/local and /usr by itself.
RDir=lib/R/site-library
CheckRPackage() {
    local Value
    Value=$(cd / && R_LIBS="$1" Rscript --vanilla -e 'library(parvelin); cat(distance_correlation_sqr(1:3, 1:3))') ||
        Fail "the R package parvelin does not load from $1"
    [[ $Value == 1 ]] || Fail "the R package parvelin from $1 computed $Value, not 1"
}
if [[ -d $Prefix/$RDir/parvelin ]]; then
    for Root in /usr/local /usr; do
        Rscript --vanilla -e 'quit(status = !(commandArgs(TRUE) %in% .libPaths()))' "$Root/$RDir" ||
            Fail "R does not look for packages in $Root/$RDir"
    done
    CheckRPackage "$Prefix/$RDir"
fi

# The package installs under /usr exactly what the installation holds.
Package=$(cd build/release && cpack -G DEB 2>&1 | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[[ -f $Package ]] || Fail "cpack made no Debian package"
Packaged=$(dpkg-deb --contents "$Package" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort)
Installed=$(cd "$Prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $Packaged == "$Installed" ]] || Fail "$Package holds $Packaged, the installation $Installed"
Depends=$(dpkg-deb --field "$Package" Depends)
grep -q 'libqt6widgets6' <<<"$Depends" || Fail "$Package does not depend on the Qt widgets library: $Depends"
Unpacked=$(mktemp -d)
trap 'rm -rf "$Prefix" "$Unpacked"' EXIT
dpkg-deb --extract "$Package" "$Unpacked"
if [[ -n $PythonDir ]]; then
    grep -q 'python3-numpy' <<<"$Depends" || Fail "$Package does not depend on numpy: $Depends"
    CheckPythonModule "$Unpacked/usr/$PythonDir"
fi
if [[ -d $Prefix/$RDir/parvelin ]]; then
    Recommends=$(dpkg-deb --field "$Package" Recommends)
    grep -q 'r-cran-rcpp' <<<"$Recommends" || Fail "$Package does not recommend Rcpp: $Recommends"
    CheckRPackage "$Unpacked/usr/$RDir"
fi
echo "check-install: $Package depends on $Depends"
