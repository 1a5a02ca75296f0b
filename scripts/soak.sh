#!/usr/bin/env bash
# Runs the soak test under Wine for longer than scripts/test.sh does (20 s there): three typing
# targets get typed keys and focus changes while the keyboard is killed and started again every
# few seconds. Usage: scripts/soak.sh [seconds] (default 300)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-300}
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target e2e_SoakE2ETest
cd build/win64
GW_SOAK_SECONDS=$seconds ../../scripts/wine-run ./e2e_SoakE2ETest.exe --gtest_brief=1
