#!/bin/bash
# Checks an installation of the release build: installs it into a temporary
# prefix, validates the desktop entry, the AppStream metainfo and the manual
# page, runs the installed command-line tool, then makes the Debian package
# and checks that it carries the menu entry, the icons and its dependencies.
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

# The package installs under /usr exactly what the installation holds.
Package=$(cd build/release && cpack -G DEB 2>&1 | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[[ -f $Package ]] || Fail "cpack made no Debian package"
Packaged=$(dpkg-deb --contents "$Package" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort)
Installed=$(cd "$Prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $Packaged == "$Installed" ]] || Fail "$Package holds $Packaged, the installation $Installed"
Depends=$(dpkg-deb --field "$Package" Depends)
grep -q 'libqt6widgets6' <<<"$Depends" || Fail "$Package does not depend on the Qt widgets library: $Depends"
echo "check-install: $Package depends on $Depends"
