#!/usr/bin/env bash
# Turns the tests' screenshots (BMP files in build/win64/screenshots, written by the win64 tests
# and by scripts/installer-test.sh) into the small PNG pictures the README (docs/screenshots) and
# the help pages (help/pictures) show. Run it after the tests when the pictures should change,
# and commit the result; the release takes the committed pictures.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
shots=build/win64/screenshots

png() { # screenshot, picture, and "trim" to cut away the black where no title bar was drawn
    test -f "$shots/$1" || { echo "pictures: $shots/$1 is missing: run the tests first" >&2; exit 1; }
    local trim=()
    [ "${3:-}" = trim ] && trim=(-bordercolor black -border 1 -trim +repage)
    convert "$shots/$1" "${trim[@]}" -strip +dither -colors 256 -define png:compression-level=9 \
        "PNG8:$2"
}

# The README's screenshots, shown by the help as well.
png installed-keyboard-and-notepad.bmp docs/screenshots/keyboard-and-notepad.png
png language-el.bmp docs/screenshots/language.png
png macro-scribe.bmp docs/screenshots/macro-scribe.png trim
png options-dialog.bmp docs/screenshots/settings.png trim
png game-in-progress.bmp docs/screenshots/game.png trim

# The keyboard's pictures as the program draws them.
png normal-3-lower.bmp help/pictures/letter-side.png
png normal-3-number.bmp help/pictures/number-side.png
png horizontal-3-lower.bmp help/pictures/horizontal.png
png vertical-3-lower.bmp help/pictures/vertical.png
png normal-3-trace.bmp help/pictures/trace.png
