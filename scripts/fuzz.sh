#!/usr/bin/env bash
# Runs the fuzz targets (the fuzz preset's libFuzzer builds), each for the given number of
# seconds (default 600), one after another on one core, and prints the executions and the
# coverage each reached. Usage: scripts/fuzz.sh [seconds] [target...]
# The corpora grow in build/fuzz/corpus/<target> from run to run, seeded from our own files;
# an input that crashes or breaks an invariant is kept in build/fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
    targets=(fuzz_keyboard_xml fuzz_macro_file fuzz_hook_ring fuzz_settings fuzz_touchpad
             fuzz_learned_words)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=build/fuzz
seeds=$build/seeds
rm -rf "$seeds"
"$build/tests/fuzz/fuzz_seeds" "$seeds"
mkdir -p "$seeds/fuzz_keyboard_xml" "$seeds/fuzz_hook_ring" "$build/findings"
mkdir -p "$seeds/fuzz_learned_words"
head -c 4000 languages/files/Words.txt >"$seeds/fuzz_learned_words/words-list"
printf '3\tquite\n1\tthe\tProgram\n2\t\xc3\xa9t\xc3\xa9\n' >"$seeds/fuzz_learned_words/learned"
for file in languages/files/*/Keyboard.xml; do
    cp "$file" "$seeds/fuzz_keyboard_xml/$(basename "$(dirname "$file")").xml"
done

summary=()
failed=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    log=$build/findings/$target.log
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
             -artifact_prefix="$build/findings/$target-")
    [ "$target" = fuzz_keyboard_xml ] && options+=(-dict=tests/fuzz/keyboard_xml.dict)
    printf '\n=== %s, %s s\n' "$target" "$seconds"
    status=0
    "$build/tests/fuzz/$target" "${options[@]}" "$corpus" "$seeds/$target" >"$log" 2>&1 ||
        status=$?
    # libFuzzer's last status line: "#<runs> DONE cov: <edges> ft: <features> corp: ...".
    stats=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$stats")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$stats")
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log"
        summary+=("$(printf '%-18s FAILED (exit %s), log %s' "$target" "$status" "$log")")
        failed=1
    else
        summary+=("$(printf '%-18s executions %-10s cov %-6s ft %s' "$target" "${runs:-?}" \
            "${cov:-?}" "${ft:-?}")")
    fi
done

printf '\n=== fuzzing summary (%s s per target)\n' "$seconds"
printf '%s\n' "${summary[@]}"
exit "$failed"
