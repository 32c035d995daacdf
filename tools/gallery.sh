#!/usr/bin/env bash
# Draws every screen of the boat game and the race's moments, headless, into
# build/gallery/*.png (logo, main menu, settings, help, about, achievements,
# boat selection and its first-run guide, upgrade, item shop, comic, loading,
# countdown, race, boss, bonus phase, pause, revive offer, game over, the
# guided first race's prompts and its dash), then the runner's
# (runner-*.png: title, stage choice, sign-in, exit toast, countdown, each
# enemy kind, fire warning, guide panels and the guided flight, pause, lost
# and won boards, shop and its box). Fails when an asset the game asks for is missing on the way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target screen_gallery
rm -rf "$root/build/gallery"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/screen_gallery" --out "$root/build/gallery"
echo "gallery: $(ls "$root/build/gallery" | wc -l) pictures in build/gallery"
