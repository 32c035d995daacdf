#!/usr/bin/env bash
# Builds the game and runs it: a window when a display exists, otherwise
# headless, writing a screenshot. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target boatrace
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ ${#args[@]} -eq 0 ]; then
  args=(--headless --frames 300 --screenshot "$root/build/screenshot.png")
  echo "no display: running headless, screenshot in build/screenshot.png"
fi
exec "$build/boatrace" "${args[@]}"
