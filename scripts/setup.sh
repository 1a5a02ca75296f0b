#!/usr/bin/env bash
# Installs what building, testing and releasing Glyphwell needs on Debian 12: the installers need
# nsis, the help file fp-utils' chmcmd, the portable archive zip, the tests' title bars the
# Marlett font of fonts-wine, the fuzz targets clang with its libFuzzer and sanitizer runtimes
# (libclang-rt-14-dev). Safe to run again: it only installs the packages that are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang-format clang libclang-rt-14-dev
    mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    wine wine64 xvfb x11-utils xauth
    googletest libgtest-dev libbenchmark-dev libexpat1-dev
    imagemagick
    nsis fp-utils zip fonts-wine
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
