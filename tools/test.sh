#!/usr/bin/env bash
# The whole check that CI runs (.ci/run), one step a line at the end:
#   sanitizers   build/test, address and undefined-behaviour sanitizers
#   optimized    build/release-test, a plain optimized build: memory is
#                reused there, so a test that leans on a freed address fails
#                Both run every test alone (ctest), then each test program
#                whole in one process, in its own order and shuffled with a
#                fixed seed (BOATRACE_SHUFFLE_SEED, default 6), so a test that
#                leans on what another left behind fails too.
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

shuffle_seed=${BOATRACE_SHUFFLE_SEED:-6}
test_programs=(engine_tests game_tests platform_tests)

# One whole run of a test program; its output is shown only when it fails.
whole_run() {
  local log="$1"
  shift
  "$@" --gtest_brief=1 >"$log" 2>&1 || { echo "== test.sh: failed: $*" >&2; cat "$log" >&2; return 1; }
}

# Each test program of build/<dir> whole in one process, in its own order
# and in the fixed shuffle, all at once.
whole_process() {
  local dir="$1" program pids=() failed=0
  for program in "${test_programs[@]}"; do
    whole_run "$dir/whole-$program.log" "$dir/$program" & pids+=($!)
    whole_run "$dir/whole-$program-shuffled.log" "$dir/$program" --gtest_shuffle --gtest_random_seed="$shuffle_seed" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] && step "whole runs passed: ${test_programs[*]}, own order and shuffle seed $shuffle_seed"
  return "$failed"
}

# Configures build/<dir> with the given options, builds it, runs all its
# tests alone and then whole.
suite() {
  local dir="$root/build/$1"
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
  whole_process "$dir"
}

"$root/tools/setup.sh"
step sanitizers; suite test -DCMAKE_BUILD_TYPE=Debug -DBOATRACE_SANITIZE=ON
step optimized;  suite release-test -DCMAKE_BUILD_TYPE=Release -DBOATRACE_SANITIZE=OFF
[ -n "${BOATRACE_SKIP_FUZZ:-}" ] || { step fuzz; FUZZ_SEED=${FUZZ_SEED:-1} "$root/tools/fuzz.sh" 5; }
[ -n "${BOATRACE_SKIP_SOAK:-}" ] || { step soak; SOAK_SEED=${SOAK_SEED:-1000} "$root/tools/soak.sh" 1; }
