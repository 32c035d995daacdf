#!/usr/bin/env bash
# The whole check that CI runs (.ci/run), one step a line at the end:
#   sanitizers   build/test, address and undefined-behaviour sanitizers
#   optimized    build/release-test, a plain optimized build: memory is
#                reused there, so a test that leans on a freed address fails
#   fuzz         the fuzz targets, a few seconds each (BOATRACE_SKIP_FUZZ=1 skips)
#   soak         a minute of random input through the launcher (BOATRACE_SKIP_SOAK=1 skips)
# BOATRACE_JOBS sets the build and test job count (default: nproc).
# One binary or one test, after a build:
#   build/test/game_tests --gtest_filter='RacePause.*'
#   cd build/test && ctest -R StageThemes --output-on-failure
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${BOATRACE_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0

step() { echo "== test.sh: $*" >&2; }

# Configures build/<dir> with the given options, builds it, runs all its tests.
suite() {
  local dir="$root/build/$1"
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

"$root/tools/setup.sh"
step sanitizers; suite test -DCMAKE_BUILD_TYPE=Debug -DBOATRACE_SANITIZE=ON
step optimized;  suite release-test -DCMAKE_BUILD_TYPE=Release -DBOATRACE_SANITIZE=OFF
[ -n "${BOATRACE_SKIP_FUZZ:-}" ] || { step fuzz; FUZZ_SEED=${FUZZ_SEED:-1} "$root/tools/fuzz.sh" 5; }
[ -n "${BOATRACE_SKIP_SOAK:-}" ] || { step soak; SOAK_SEED=${SOAK_SEED:-1000} "$root/tools/soak.sh" 1; }
