#!/usr/bin/env bash
# The real window, on a virtual X display: the launcher opens its 540 x 960
# window on the main menu; a click on the help button opens the help screen
# and the Escape key goes back (a new player's boat selection holds its
# first-run guide, which keeps Back off). Then the window is resized and the
# same clicks, now at the resized window's points, still land: help, back,
# and the play button opens the boat selection. Each screen is told by the
# window's own pixels, read back from the X server (xwd). Last the runner
# opens (--scene runner) in its 800 x 480 window on its cover, and a click
# on Start brings in the stage choice.
#
# Usage: window_test.sh [BOATRACE WORKDIR]   (ctest passes both; without
# them the launcher is built in build/release, as tools/run.sh does, and the
# test works in build/window-test)
# Exit 0 passed, 1 failed, 77 skipped (Xvfb cannot start here; said why).
set -uo pipefail
if [ $# -eq 0 ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  "$root/tools/setup.sh" || exit 1
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
  cmake --build "$root/build/release" -j "$(nproc)" --target boatrace || exit 1
  set -- "$root/build/release/boatrace" "$root/build/window-test"
fi
[ $# -eq 2 ] || { echo "usage: tools/window_test.sh [BOATRACE WORKDIR]" >&2; exit 2; }
boatrace=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/setup.sh installs it)"; exit 77; }
done

xvfb_pid=""; game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "SKIP: Xvfb cannot start here: $(tail -1 "$work/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

"$boatrace" --frames 100000 --lang en --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^boatrace$' | head -1)
[ -n "$wid" ] || { echo "FAIL: no window appeared"; cat "$work/game.log"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }

# The design size of the game in the window (the runner's is 800 x 480).
design_w=540; design_h=960

# Prints "R G B" of the window pixel at the design point (x, y up) for the
# window's current size.
pixel() {
  xwd -silent -id "$wid" -out "$work/shot.xwd" || return 1
  python3 - "$work/shot.xwd" "$1" "$2" "$design_w" "$design_h" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
size, w, hgt, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
masks = h[14:17]
dw, dh = float(sys.argv[4]), float(sys.argv[5])
x = int(float(sys.argv[2]) * w / dw)
y = int((dh - float(sys.argv[3])) * hgt / dh)
off = size + ncolors * 12 + y * bpl + x * (bpp // 8)
v = int.from_bytes(d[off:off + bpp // 8], 'little' if h[7] == 0 else 'big')
def channel(m):
    shift = (m & -m).bit_length() - 1
    return (v & m) >> shift
print(*(channel(m) for m in masks), w, hgt)
EOF
}

# The main menu's play button is green at its centre; the boat selection's
# top bar is navy where the main menu shows water.
is_menu() { read -r r g b _ _ <<<"$(pixel 175 117)"; [ "$g" -gt $((r + 40)) ] && [ "$g" -gt "$b" ]; }
is_help() { read -r r g b _ _ <<<"$(pixel 60 300)"; [ "$g" -lt 90 ] && [ "$b" -gt "$r" ]; }
is_garage() { read -r r g b _ _ <<<"$(pixel 20 930)"; [ "$g" -lt 90 ] && [ "$b" -gt "$r" ]; }
wait_for() {  # wait_for CHECK WHAT
  for _ in $(seq 40); do "$1" && return 0; sleep 0.25; done
  fail "$2 (play button $(pixel 175 117), top bar $(pixel 20 930), page $(pixel 60 300))"
}
click() {  # click X Y in design points
  read -r _ _ _ w h <<<"$(pixel 0 0)"
  xdotool mousemove --window "$wid" "$(($1 * w / design_w))" "$(((design_h - $2) * h / design_h))" click 1
}

read -r _ _ _ w h <<<"$(pixel 0 0)"
[ "$w" -eq 540 ] && [ "$h" -eq 960 ] || fail "the window is $w x $h, not 540 x 960"
back() {
  xdotool windowfocus "$wid" 2>/dev/null
  xdotool key Escape
}
help_and_back() {  # help_and_back WHERE
  sleep 1  # the menu's buttons settle
  click 55 48
  wait_for is_help "the help button did not open the help screen ($1)"
  sleep 1
  back
  wait_for is_menu "Escape did not go back to the main menu ($1)"
}

wait_for is_menu "the main menu did not show"
help_and_back "540 x 960"

xdotool windowsize "$wid" 405 720
for _ in $(seq 20); do read -r _ _ _ w h <<<"$(pixel 0 0)"; [ "$w" -eq 405 ] && break; sleep 0.1; done
[ "$w" -eq 405 ] && [ "$h" -eq 720 ] || fail "the window did not take 405 x 720 (it is $w x $h)"
wait_for is_menu "the resized window does not show the main menu"
help_and_back "resized to 405 x 720"
sleep 1
click 271 117
wait_for is_garage "a click on the resized window's play button did not open the boat selection"

# The runner: its cover's Start button is green at its foot; where the
# cover shows its blue backdrop, the stage choice shows its grass.
kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null
"$boatrace" --scene runner --frames 100000 --data-dir "$work/data" >"$work/runner.log" 2>&1 &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^boatrace$' | head -1)
[ -n "$wid" ] || { echo "FAIL: no runner window appeared"; cat "$work/runner.log"; exit 1; }
design_w=800; design_h=480
read -r _ _ _ w h <<<"$(pixel 0 0)"
[ "$w" -eq 800 ] && [ "$h" -eq 480 ] || fail "the runner's window is $w x $h, not 800 x 480"
is_cover() { read -r r g b _ _ <<<"$(pixel 60 193)"; [ "$g" -gt $((r + 40)) ] && [ "$g" -gt "$b" ] &&
             read -r r g b _ _ <<<"$(pixel 760 240)" && [ "$b" -gt "$g" ]; }
is_choice() { read -r r g b _ _ <<<"$(pixel 760 240)"; [ "$g" -gt "$b" ] && [ "$g" -gt "$r" ]; }
wait_for_runner() {  # wait_for_runner CHECK WHAT
  for _ in $(seq 40); do "$1" && return 0; sleep 0.25; done
  fail "$2 (start button $(pixel 60 193), backdrop $(pixel 760 240))"
}
wait_for_runner is_cover "the runner's cover did not show"
sleep 1
click 120 230
wait_for_runner is_choice "a click on the runner's Start did not bring in the stage choice"
echo "window test: main menu, help and Escape back, then resized: help, back, play to the boat selection;" \
  "the runner's cover and Start to the stage choice"
