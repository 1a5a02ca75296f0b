#!/usr/bin/env bash
# Builds what a user downloads, into build/release/: the help file, the 64-bit and the 32-bit
# installer and a portable zip of the 64-bit install folder. Works from a clean tree: it
# configures and builds the win64 and win32 builds (reusing what scripts/test.sh built).
set -euo pipefail
export LC_ALL=C.UTF-8
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
scripts/setup.sh

out=$root/build/release
rm -rf "$out"
mkdir -p "$out"

for preset in win64 win32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target Glyphwell GWGame
done
version=$(sed -n 's/^!define GW_VERSION "\(.*\)"$/\1/p' build/win64/generated/Version.nsh)

scripts/build-help.sh "$out/help"

# What the install folder holds: the shipped programs and libraries (the 64-bit one also the
# 32-bit hook helper and library in x86), the languages, the help file and the readme; nothing
# else the build leaves beside them.
shipped=(Glyphwell.exe GWOKHOOK.DLL GWExt000.dll Touchpad.dll "GW Game.exe")
stage() {
    local from=$1 to=$2
    mkdir -p "$to"
    for f in "${shipped[@]}"; do cp "$from/$f" "$to/"; done
    if [ -d "$from/x86" ]; then
        mkdir -p "$to/x86"
        cp "$from/x86/GWHookHelper.exe" "$from/x86/GWOKHOOK.DLL" "$to/x86/"
    fi
    cp -r "$from/Languages" "$to/"
    cp "$out/help/Glyphwell.chm" "$to/"
    sed 's/$/\r/' installer/ReadMe.txt | sed "s/@VERSION@/$version/" >"$to/ReadMe.txt"
}

# The installer's file list, so the uninstaller removes exactly what was installed (a language
# the user added to Languages stays, and so does its folder). A file still in use (the hook
# library in a program that has not let it go) is removed when Windows restarts.
file_list() {
    local stage=$1 dir rel file
    echo '!macro InstallFiles'
    while IFS= read -r dir; do
        rel=${dir#"$stage"}
        echo "    SetOutPath \"\$INSTDIR${rel//\//\\}\""
        find "$dir" -maxdepth 1 -type f | sort | while IFS= read -r file; do
            echo "    File \"$file\""
        done
    done < <(find "$stage" -type d | sort)
    echo '!macroend'
    echo '!macro UninstallFiles'
    find "$stage" -type f | sort | while IFS= read -r file; do
        rel=${file#"$stage"}
        echo "    Delete /REBOOTOK \"\$INSTDIR${rel//\//\\}\""
    done
    find "$stage" -mindepth 1 -type d | sort -r | while IFS= read -r dir; do
        rel=${dir#"$stage"}
        echo "    RMDir \"\$INSTDIR${rel//\//\\}\""
    done
    echo '!macroend'
}

for arch in 64 32; do
    stage "build/win$arch/Glyphwell" "$out/stage$arch/Glyphwell"
    file_list "$out/stage$arch/Glyphwell" >"$out/files$arch.nsh"
    makensis -V2 -INPUTCHARSET UTF8 -DARCH=$arch -DSTAGE="$out/stage$arch/Glyphwell" -DFILES="$out/files$arch.nsh" \
        -DVERSION="$root/build/win$arch/generated/Version.nsh" -DROOT="$root" \
        -DOUTFILE="$out/Glyphwell-$version-win$arch-setup.exe" installer/Glyphwell.nsi
done

(cd "$out/stage64" && zip -q -r -X "$out/Glyphwell-$version-win64-portable.zip" Glyphwell)

echo "release: $(cd "$out" && ls -1 ./*.exe ./*.zip help/Glyphwell.chm | tr '\n' ' ')"
