#!/usr/bin/env bash
# Builds the tests with the address and undefined-behaviour sanitizers and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOATRACE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0
cd "$build" && ctest --output-on-failure -j "$(nproc)"
# The fuzz targets, a few seconds each (BOATRACE_SKIP_FUZZ=1 skips them).
[ -n "${BOATRACE_SKIP_FUZZ:-}" ] || FUZZ_SEED=${FUZZ_SEED:-1} "$root/tools/fuzz.sh" 5
# A minute of random-input soak through the launcher (BOATRACE_SKIP_SOAK=1 skips it).
[ -n "${BOATRACE_SKIP_SOAK:-}" ] || SOAK_SEED=${SOAK_SEED:-1000} "$root/tools/soak.sh" 1
