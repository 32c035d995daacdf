#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers with the float-cast check) in build/fuzz and runs every target
# for SECONDS (default 30) each, after replaying its regression inputs.
#
#   tools/fuzz.sh [SECONDS]        e.g. tools/fuzz.sh 600 for a long run
#   FUZZ_JOBS=N                    targets run at once (default: nproc / 4, at least 1)
#   FUZZ_TARGETS="a b"             only these targets (names without fuzz_)
#   FUZZ_SEED=N                    libFuzzer's random seed (default: its own choice)
#
# Prints, per target: executions, coverage (edges and features), corpus
# size and findings. A new finding (a crash, sanitizer report, leak, hang or
# memory blow-up) is copied into tests/fuzz/regressions/TARGET/ to be
# committed, and the run fails. Findings listed in tests/fuzz/known-findings.txt
# (mends not on main yet) are reported as known and do not fail the run.
# The corpus grows in build/fuzz-work/corpus and is kept between runs.
set -uo pipefail
seconds=${1:-30}
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" || exit 1
build="$root/build/fuzz"
work="$root/build/fuzz-work"
src="$root/tests/fuzz"
known="$src/known-findings.txt"
jobs=${FUZZ_JOBS:-$(( $(nproc) / 4 > 0 ? $(nproc) / 4 : 1 ))}
# The logs sit beside the build directory: on a clean checkout nothing has made build/ yet.
mkdir -p "$(dirname "$build")"

export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
# Warnings are the normal build's business; clang warns about a few more.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBOATRACE_FUZZ=ON -DBOATRACE_WERROR=OFF >"$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target fuzz_targets -j "$(nproc)" >"$build.build.log" 2>&1 \
    || { tail -50 "$build.build.log"; exit 1; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Caches that live as long as the process are not leaks: no check at exit
# (leaks of a single input are still caught while fuzzing).
export ASAN_OPTIONS=leak_check_at_exit=0:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ -n "${FUZZ_TARGETS:-}" ]; then
    targets=($FUZZ_TARGETS)
else
    targets=()
    for bin in "$build"/tests/fuzz/fuzz_*; do [ -x "$bin" ] && targets+=("${bin##*/fuzz_}"); done
fi

# ---- seeds: the hand-made ones, plus the stand-ins and real assets of each kind
standins="$build/standin-assets"
rm -rf "$work/seeds"
mkdir -p "$work/seeds"
seed() {  # seed TARGET FILE...
    mkdir -p "$work/seeds/$1"
    local t=$1; shift
    for f in "$@"; do [ -f "$f" ] && cp "$f" "$work/seeds/$t/$(basename "$f")"; done
}
plists=$(find "$standins" "$root/assets" -name '*.plist' -type f 2>/dev/null)
for p in $plists; do
    if grep -q maxParticles "$p"; then seed particles "$p"; else seed frame_list "$p"; fi
    seed property_list "$p"
done
seed animation_set $(grep -l '<animationset' $(find "$standins" "$root/assets" -name '*.xml' -type f 2>/dev/null) /dev/null 2>/dev/null)
seed bitmap_font $(find "$standins" "$root/assets" -name '*.fnt' -type f 2>/dev/null)
seed standin_manifest "$root"/assets/standin/*.txt
seed tiled_map $(find "$root/assets" "$standins" -name '*.tmx' -type f 2>/dev/null | head -20)
seed language $(grep -l '<lang ' $(find "$root/assets" -name '*.xml' -type f 2>/dev/null) /dev/null 2>/dev/null)
seed input_script "$root"/tools/scripts/*.txt
seed picture_size $(find "$standins" -name '*.png' -type f 2>/dev/null | head -5)
seed png_reader $(find "$standins" -name '*.png' -type f -size -8k 2>/dev/null | head -8)

# ---- one target: regressions, then fuzzing; writes $work/results/NAME
known_match() {  # known_match TARGET LOG -> prints what it waits on
    [ -f "$known" ] || return 1
    local where pattern waits
    while IFS=$'\t' read -r where pattern waits; do
        [[ -z "$where" || "$where" == \#* || "$where" != "$1" ]] && continue
        if grep -Eq -- "$pattern" "$2"; then echo "$waits"; return 0; fi
    done <"$known"
    return 1
}

run_target() {
    local name=$1 bin="$build/tests/fuzz/fuzz_$1"
    local log="$work/logs/$name.log" out="$work/results/$name"
    local findings="" knownHits="" waits
    mkdir -p "$work/corpus/$name" "$work/findings/$name" "$work/logs"
    rm -f "$work/findings/$name"/*
    : >"$log"
    if [ ! -x "$bin" ]; then echo "$name - - - - no-such-target" >"$out"; return; fi
    # Every input that ever failed, once each.
    for f in "$src/regressions/$name"/*; do
        [ -f "$f" ] || continue
        local one="$work/logs/$name.regression.log"
        if ! timeout 300 "$bin" -timeout=60 -rss_limit_mb=4096 "$f" >"$one" 2>&1; then
            if waits=$(known_match "$name" "$one"); then
                knownHits+="${knownHits:+,}known:$(basename "$f")"
            else
                findings+="${findings:+,}regression:$(basename "$f")"
                cat "$one" >>"$log"
            fi
        fi
    done
    local seedDirs=()
    for d in "$src/seeds/$name" "$work/seeds/$name"; do [ -d "$d" ] && seedDirs+=("$d"); done
    timeout $((seconds + 300)) "$bin" -max_total_time="$seconds" -print_final_stats=1 -timeout=60 \
        ${FUZZ_SEED:+-seed="$FUZZ_SEED"} \
        -rss_limit_mb=4096 -artifact_prefix="$work/findings/$name/" \
        "$work/corpus/$name" "${seedDirs[@]}" >>"$log" 2>&1
    local rc=$?
    local execs cov ft corp
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    for a in "$work/findings/$name"/*; do
        [ -f "$a" ] || continue
        if waits=$(known_match "$name" "$log"); then
            knownHits+="${knownHits:+,}known:${waits// /_}"
        else
            mkdir -p "$src/regressions/$name"
            cp "$a" "$src/regressions/$name/"
            findings+="${findings:+,}new:$(basename "$a")"
        fi
    done
    if [ $rc -ne 0 ] && [ -z "$findings" ] && [ -z "$knownHits" ]; then
        findings="exit-status-$rc"
    fi
    echo "$name ${execs:--} ${cov:--} ${ft:--} ${corp:--} ${findings:-none} ${knownHits}" >"$out"
}

rm -rf "$work/results"
mkdir -p "$work/results"
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
running=0
for t in "${targets[@]}"; do
    run_target "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

failed=0
printf '%-16s %12s %7s %8s %7s  %s\n' target executions edges features corpus findings
for t in "${targets[@]}"; do
    read -r name execs cov ft corp findings knownHits <"$work/results/$t"
    printf '%-16s %12s %7s %8s %7s  %s %s\n' "$name" "$execs" "$cov" "$ft" "$corp" "$findings" "${knownHits:-}"
    if [ "$findings" != none ]; then
        failed=1
        echo "  log: $work/logs/$name.log"
    fi
done
# A known finding that no run hit may have been mended: say so.
if [ -f "$known" ]; then
    while IFS=$'\t' read -r where pattern waits; do
        [[ -z "$where" || "$where" == \#* || "$where" == soak ]] && continue
        [ -f "$work/results/$where" ] || continue
        grep -q 'known:' "$work/results/$where" ||
            echo "fuzz: the known finding of $where ($waits) did not occur; once its mend is on main, drop its line from tests/fuzz/known-findings.txt"
    done <"$known"
fi
if [ $failed -ne 0 ]; then
    echo "fuzz: FAILED; new failing inputs are in tests/fuzz/regressions/ (commit them with the mend)"
    exit 1
fi
echo "fuzz: no new finding"
