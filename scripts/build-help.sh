#!/usr/bin/env bash
# Compiles the help file, Glyphwell.chm, from the pages in help/ into the given folder (default
# build/help). The pictures are the PNG files of help/pictures and docs/screenshots, made from the
# tests' screenshots by scripts/pictures.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=${1:-build/help}
rm -rf "$out"
mkdir -p "$out"
cp -r help/. "$out/"
mkdir -p "$out/pictures"
cp docs/screenshots/*.png "$out/pictures/"
# A page must not show a picture that is not there.
for picture in $(grep -oh 'src="pictures/[^"]*"' "$out"/*.html | sed 's/src="\(.*\)"/\1/' | sort -u); do
    test -f "$out/$picture" || { echo "build-help: $picture is missing" >&2; exit 1; }
done
# Every picture in the project file, so the pages find them inside the compiled file.
(cd "$out" && find pictures -name '*.png' | sort | sed 's|/|\\|g') >>"$out/Glyphwell.hhp"
(cd "$out" && chmcmd --no-html-scan Glyphwell.hhp >chmcmd.log 2>&1) || {
    cat "$out/chmcmd.log" >&2
    exit 1
}
test -s "$out/Glyphwell.chm"
