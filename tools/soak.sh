#!/usr/bin/env bash
# Random-input soak of the whole app, both games, through the launcher, in
# the sanitizer build (build/test): parallel lanes of runs for MINUTES
# (default 1), each lane keeping its data directory (progress record and
# the runner's key-value store) from run to run, some runs starting from a
# fresh player and some from hostile saves (counters at the int's maximum
# or minimum, -1, random; flags and counters swapped; everything random).
# About half the runs open the boat game on its main menu; the others the
# runner: its home (--scene runner: cover, stage choice, its shop), a stage
# (--scene runner-stage --stage 0..23) or its shop (--scene runner-shop).
#
#   tools/soak.sh [MINUTES]          e.g. tools/soak.sh 60 for a long run
#   SOAK_LANES=N                     runs at once (default: nproc / 3, at least 1)
#   SOAK_FRAMES=N                    frames a run (default 18000, five minutes of play)
#   SOAK_SEED=N                      first seed (default: from the clock; printed)
#   SOAK_BUILD=DIR                   the sanitizer build to use (default build/test)
#
# Each run is tests/fuzz/soak/SoakDriver.cpp: input chosen from what the
# screen shows, written down as a --script. A run fails on a sanitizer
# report, a crash, a hang (no end within SOAK_TIMEOUT seconds, default 300)
# or a bad save (the record not 528 bytes or a value out of its range; the
# key-value store not read back whole or worse than it started: the rules
# are in tests/fuzz/soak/SoakSaves.h); its script, the data directory it
# started from, its launch arguments, its log and the saves it left are
# kept in build/soak/failures/ with the command that replays it; to keep it
# as a regression case, copy the directory (data-start, script.txt, frames,
# args) into tests/fuzz/regressions/soak/, which every soak replays first
# through the driver's checks. Reports listed in
# tests/fuzz/known-findings.txt as "soak" are counted as known and do not
# fail the soak. The end prints runs, frames, findings and the screens
# reached (with how many runs reached each), for each game.
set -uo pipefail
minutes=${1:-1}
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -gt 0 ]] || { echo "usage: tools/soak.sh [MINUTES]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" || exit 1
build=${SOAK_BUILD:-$root/build/test}
work="$root/build/soak"
known="$root/tests/fuzz/known-findings.txt"
lanes=${SOAK_LANES:-$(( $(nproc) / 3 > 0 ? $(nproc) / 3 : 1 ))}
frames=${SOAK_FRAMES:-18000}
timeoutSeconds=${SOAK_TIMEOUT:-300}
seed0=${SOAK_SEED:-$(( $(date +%s) % 1000000 * 1000 ))}
# The build log sits beside the work directory, which a SOAK_BUILD elsewhere does not make.
mkdir -p "$(dirname "$work")"

export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOATRACE_SANITIZE=ON >/dev/null || exit 1
cmake --build "$build" --target soak_driver boatrace -j "$(nproc)" >"$work.build.log" 2>&1 ||
    { tail -50 "$work.build.log"; exit 1; }
driver="$build/tests/fuzz/soak_driver"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

rm -rf "$work"
mkdir -p "$work/failures"
deadline=$(( $(date +%s) + minutes * 60 ))
hostile=(max min minus-one random-counters random-all swapped)

# pick_scene: sets args, the launch arguments of a run: the boat game half
# the time, else one of the runner's scenes. (Not a $(...): a subshell would
# not move this shell's RANDOM on.)
pick_scene() {
    case $((RANDOM % 8)) in
        4 | 5) args="--scene runner" ;;
        6) args="--scene runner-stage --stage $((RANDOM % 24))" ;;
        7) args="--scene runner-shop" ;;
        *) args="" ;;
    esac
}

known_match() {  # known_match LOG -> prints what it waits on
    [ -f "$known" ] || return 1
    local where pattern waits
    while IFS=$'\t' read -r where pattern waits; do
        [[ "$where" != soak ]] && continue
        if grep -Eq -- "$pattern" "$1"; then echo "$waits"; return 0; fi
    done <"$known"
    return 1
}

# classify RC LOG -> ok, known, sanitizer, crash, hang or bad-save
classify() {
    if [ "$1" -eq 124 ] || [ "$1" -eq 137 ]; then echo hang
    elif grep -Eq 'runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: (Address|UndefinedBehavior)Sanitizer' "$2"; then
        if known_match "$2" >/dev/null; then echo known; else echo sanitizer; fi
    elif [ "$1" -eq 3 ]; then echo bad-save
    elif [ "$1" -ne 0 ]; then echo crash
    else echo ok
    fi
}

# Every soak run that ever failed (tests/fuzz/regressions/soak/NAME/: the
# data directory it started from, its script, its frame count and, when it
# opened a scene, its launch arguments), replayed through the driver, so
# the same checks apply.
replays=0
for r in "$root"/tests/fuzz/regressions/soak/*/; do
    [ -f "$r/script.txt" ] || continue
    rm -rf "$work/replay" && cp -a "$r/data-start" "$work/replay"
    # shellcheck disable=SC2046 # the arguments are words
    timeout -k 10 "$timeoutSeconds" "$driver" --replay "$r/script.txt" --frames "$(cat "$r/frames")" \
        --data-dir "$work/replay" $(cat "$r/args" 2>/dev/null) >"$work/replay.log" 2>&1
    rc=$?
    result=$(classify $rc "$work/replay.log")
    echo "soak: regression $(basename "$r"): $result"
    echo "$result regression frames=0" >>"$work/regressions.txt"
    [ "$result" = ok ] || [ "$result" = known ] || cp "$work/replay.log" "$work/failures/regression-$(basename "$r").log"
    replays=$((replays + 1))
done

# One lane: runs until the deadline; one line a run in lanes/L/runs:
#   RESULT START STATS...   (RESULT: ok, known, sanitizer, crash, hang, bad-save)
lane() {
    local l=$1 dir="$work/lanes/$1" run=0
    mkdir -p "$dir"
    while [ "$(date +%s)" -lt "$deadline" ]; do
        local seed=$((seed0 + l * 100000 + run)) start=continue
        if [ $run -eq 0 ] || [ $((RANDOM % 12)) -eq 0 ]; then
            start=fresh
            rm -rf "$dir/data"
        elif [ $((RANDOM % 6)) -eq 0 ]; then
            start=${hostile[$((RANDOM % ${#hostile[@]}))]}
            "$driver" --prepare --seed "$seed" --data-dir "$dir/data" --start-record "$start" >/dev/null 2>&1
        fi
        mkdir -p "$dir/data"
        rm -rf "$dir/start"
        cp -a "$dir/data" "$dir/start"
        local args
        pick_scene
        # shellcheck disable=SC2086 # the arguments are words
        timeout -k 10 "$timeoutSeconds" "$driver" --seed "$seed" --frames "$frames" --data-dir "$dir/data" \
            --script-out "$dir/script.txt" --stats-out "$dir/stats" $args >"$dir/log" 2>&1
        local rc=$? result
        result=$(classify $rc "$dir/log")
        if [ $result != ok ]; then
            local keep="$work/failures/lane$l-run$run-$result"
            mkdir -p "$keep"
            cp -a "$dir/start" "$keep/data-start"
            cp "$dir/script.txt" "$dir/log" "$keep/"
            echo "$frames" >"$keep/frames"
            [ -n "$args" ] && echo "$args" >"$keep/args"
            mkdir -p "$keep/data-after"
            cp -a "$dir/data/." "$keep/data-after/"
            {
                echo "# replay from a copy of the start, in the sanitizer build (the driver's --replay adds its checks):"
                echo "rm -rf /tmp/soak-replay && cp -a '$keep/data-start' /tmp/soak-replay && \\"
                echo "  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \\"
                echo "  '$build/boatrace' --no-draw --frames $frames --data-dir /tmp/soak-replay --script '$keep/script.txt' $args"
            } >"$keep/replay.sh"
            rm -rf "$dir/data"  # a failed run's saves are not carried on
        fi
        echo "$result $start $(cat "$dir/stats" 2>/dev/null || echo frames=0)" >>"$dir/runs"
        run=$((run + 1))
    done
}

echo "soak: $lanes lanes, $minutes min, $frames frames a run, seeds from $seed0"
for ((l = 0; l < lanes; l++)); do lane "$l" & done
wait

cat "$work"/lanes/*/runs "$work/regressions.txt" >"$work/runs.txt" 2>/dev/null
awk '
$2 == "regression" { next }
{
    runs++; result[$1]++; start[$2]++
    game = "boat"; scene = "boat"; delete kv
    for (i = 3; i <= NF; i++) { split($i, p, "="); kv[p[1]] = p[2] }
    if ("game" in kv) game = kv["game"]
    if ("scene" in kv) scene = kv["scene"]
    gameRuns[game]++; gameFrames[game] += kv["frames"]; total += kv["frames"]
    if (game == "runner") scenes[scene]++
    n = split(kv["screens"], s, ",")
    for (j = 1; j <= n; j++) seen[game, s[j]]++
    if (game == "boat") {
        if (kv["tutorialOver"] == 1) past++
        if (index("," kv["screens"] ",", ",GameScene,")) races++
        split("boats upgrades items", what, " ")
        for (w = 1; w <= 3; w++) { split(kv[what[w]], ab, ">"); if (ab[2] + 0 > ab[1] + 0) bought[what[w]]++ }
    } else {
        if (kv["runnerGuideStep"] == 4) guided++
        if (kv["stagesPlayed"] + 0 > 0) played++
        ends += kv["stageEnds"]; wins += kv["stageWins"]
        split(kv["coins"], c, ">"); if (c[2] + 0 < c[1] + 0) spent++
        split(kv["openStages"], t, ">"); if (t[2] + 0 > t[1] + 0) opened++
    }
}
function screens(game,    out, k, parts) {
    out = ""
    for (k in seen) { split(k, parts, SUBSEP); if (parts[1] == game) out = out " " parts[2] " " seen[k] }
    return out
}
END {
    printf "soak: %d runs, %d frames (%.1f hours of play)\n", runs, total, total / 60 / 3600
    printf "soak: starts:"; for (k in start) printf " %s %d", k, start[k]; printf "\n"
    printf "soak: results:"; for (k in result) printf " %s %d", k, result[k]; printf "\n"
    printf "soak: boat game: %d runs, %d frames; ending past the tutorial %d, with a race %d, buying boats %d, upgrades %d, items %d\n",
           gameRuns["boat"], gameFrames["boat"], past, races, bought["boats"], bought["upgrades"], bought["items"]
    printf "soak: boat game screens reached (runs):%s\n", screens("boat")
    printf "soak: runner: %d runs (", gameRuns["runner"]; sep = ""
    for (k in scenes) { printf "%s%s %d", sep, k, scenes[k]; sep = ", " }
    printf "), %d frames; through the guide %d, playing a stage %d, opening a stage %d, spending coins %d; stages ended %d, passed %d\n",
           gameFrames["runner"], guided, played, opened, spent, ends, wins
    printf "soak: runner screens reached (runs):%s\n", screens("runner")
}' "$work/runs.txt"

failed=$(grep -cvE '^(ok|known) ' "$work/runs.txt")
if [ "$failed" -gt 0 ]; then
    echo "soak: FAILED: $failed runs; reproducers in $work/failures/ (replay.sh in each)"
    exit 1
fi
grep -q '^known ' "$work/runs.txt" ||
    { grep -q "^soak	" "$known" 2>/dev/null &&
      echo "soak: the known findings listed for the soak did not occur; once their mends are on main, drop their lines from tests/fuzz/known-findings.txt"; }
echo "soak: no new finding"
