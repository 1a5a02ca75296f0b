#!/usr/bin/env bash
# Tests the 64-bit installer made by scripts/release.sh in a fresh Wine prefix of its own
# (build/installer-prefix): a silent install, the installed program (GWInstalledTest.exe,
# Installed*), a silent uninstall and what is left (Uninstalled*), a restart of the prefix and
# the install folder gone (AfterRestart*). Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
version=$(sed -n 's/^!define GW_VERSION "\(.*\)"$/\1/p' build/win64/generated/Version.nsh)
installer=$root/build/release/Glyphwell-$version-win64-setup.exe
test -f "$installer" || { echo "installer-test: run scripts/release.sh first" >&2; exit 1; }

export GW_WINEPREFIX=$root/build/installer-prefix
source scripts/wine-env.sh
if [ -d "$WINEPREFIX" ]; then
    "$GW_WINESERVER" -k 2>/dev/null || true
    "$GW_WINESERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
fi
gw_wine_ready

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
export GW_INSTALLER GW_VERSION=$version
GW_INSTALLER=$(windows_path "$installer")
program_files="$WINEPREFIX/drive_c/Program Files/Glyphwell"
status=0

echo "installer-test: silent install"
"$GW_WINE64" "$installer" /S || { echo "installer-test: the installer failed" >&2; exit 1; }
test -f "$program_files/Glyphwell.exe" || { echo "installer-test: nothing installed" >&2; exit 1; }
"$GW_WINE64" build/win64/GWInstalledTest.exe --gtest_brief=1 --gtest_filter='Installed.*' ||
    status=1

echo "installer-test: silent uninstall"
"$GW_WINE64" "$program_files/Uninstall.exe" /S || status=1
"$GW_WINE64" build/win64/GWInstalledTest.exe --gtest_brief=1 --gtest_filter='Uninstalled.*' ||
    status=1

echo "installer-test: restart"
# Ending every program of the prefix and starting it again is its restart: Wine's boot removes
# the files that were still in use.
"$GW_WINESERVER" -k 2>/dev/null || true
"$GW_WINESERVER" -w 2>/dev/null || true
gw_wine_ready
"$GW_WINE64" build/win64/GWInstalledTest.exe --gtest_brief=1 --gtest_filter='AfterRestart.*' ||
    status=1

"$GW_WINESERVER" -k 2>/dev/null || true
[ $status -eq 0 ] && echo "installer-test: passed"
exit $status
