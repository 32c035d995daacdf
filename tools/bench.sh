#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench, no sanitizers) and runs them.
# Extra arguments go to each benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOATRACE_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tick_bench draw_bench race_frame_bench race_undrawn_bench tiled_map_bench runner_frame_bench launch_bench runner_play_bench process_launch_bench
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "nproc: $(nproc)"
"$build/tick_bench" "$@"
"$build/draw_bench" "$@"
"$build/race_frame_bench" "$@"
"$build/race_undrawn_bench" "$@"
"$build/tiled_map_bench" "$@"
"$build/runner_frame_bench" "$@"
"$build/launch_bench" "$@"
"$build/runner_play_bench" "$@"
"$build/process_launch_bench" "$@"
