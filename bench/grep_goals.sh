#!/usr/bin/env bash
# The search goals, measured side by side in one run on a Release build
# (-O2): tomelens-grep on the 51 MB benchmark guide against GNU grep on the
# same guide's text (tomelens-dump all), for fixed strings and regular
# expressions, and on a folder of 100 guides with every core busy.
#   bench/grep_goals.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-grep-XXXXXX)"
trap 'rm -rf "$work"' EXIT
runs=7
# grep reads the dump's UTF-8 as characters, as tomelens-grep does.
export LC_ALL=C.UTF-8

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 8 > "$work/build.log"
"$build/bench/make_bench_guides" "$work" > /dev/null
dump="$build/tools/dump/tomelens-dump"
tg="$build/tools/grep/tomelens-grep"
"$dump" all "$work/realistic.ng" > "$work/realistic.txt"

# Output goes to a file: grep stops at the first match when it writes to /dev/null.
timed() { "$build/bench/run_timed" "$runs" "$work/out" "$@"; }   # "min_ms median_ms peak_kib cpu_ms"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { echo "$1" | awk -v k="$2" '{ print $k }'; }
lines() { "$tg" -c "$@" 2> /dev/null || true; }

echo "== one guide of $(stat -c %s "$work/realistic.ng") bytes; its text $(stat -c %s "$work/realistic.txt") bytes (fastest of $runs runs, ms) =="
printf '%-26s %7s %8s %8s %8s %8s %6s %s\n' pattern lines "grep -c" "grep" "tg -c" "tg" ratio "(tg / grep -c; goal 2)"
compare() {  # -F|-E PATTERN: grep takes the flag, tomelens-grep takes -F or nothing
  local flag="$1" pattern="$2"
  local -a mine=()
  [[ "$flag" == "-F" ]] && mine=(-F)
  local base bl tl tc
  base=$(timed grep "$flag" -c "$pattern" "$work/realistic.txt")
  bl=$(timed grep "$flag" "$pattern" "$work/realistic.txt")
  tl=$(timed "$tg" "${mine[@]}" "$pattern" "$work/realistic.ng")
  tc=$(timed "$tg" "${mine[@]}" -c "$pattern" "$work/realistic.ng")
  printf '%-26s %7s %8s %8s %8s %8s %6s\n' "$flag $pattern" "$(lines "${mine[@]}" "$pattern" "$work/realistic.ng")" \
    "$(field "$base" 1)" "$(field "$bl" 1)" "$(field "$tc" 1)" "$(field "$tl" 1)" "$(ratio "$(field "$tl" 1)" "$(field "$base" 1)")"
}
compare -F zebra
compare -F "naïve"
compare -F interrupt
compare -E 'zz[a-z]+t'
compare -E 'na.ve [a-z]+'
compare -E 'inter[a-z]+t'
compare -E '^ +[a-z]+ (flag|carry) '

echo "== the engine as the viewer's search window uses it, on the same guide (ms; goals: first batch 100, Stop 50) =="
for pattern in "naïve" "zebra"; do
  echo "$pattern: $("$build/bench/search_latency" "$work/realistic.ng" "$pattern" 9)"
done

echo "== 100 guides in a folder (fastest of $runs runs) =="
mkdir -p "$work/folder" "$work/texts"
"$build/bench/make_guide_folder" "$work/folder" 100 600
for g in "$work/folder"/*.ng; do "$dump" all "$g" > "$work/texts/$(basename "$g" .ng).txt"; done
cores=$(nproc)
folder() {  # -F|-E PATTERN
  local flag="$1" pattern="$2"
  local -a mine=()
  [[ "$flag" == "-F" ]] && mine=(-F)
  local base t busy
  base=$(timed grep -r "$flag" -c "$pattern" "$work/texts")
  t=$(timed "$tg" "${mine[@]}" -c "$pattern" "$work/folder")
  busy=$(awk -v c="$(field "$t" 4)" -v w="$(field "$t" 1)" -v n="$cores" 'BEGIN { printf "%.1f of %d", c / w, n }')
  echo "$flag $pattern: tomelens-grep -c $(field "$t" 1) ms, cores busy $busy;" \
       "grep -r -c on their text $(field "$base" 1) ms; ratio $(ratio "$(field "$t" 1)" "$(field "$base" 1)")"
}
echo "$(du -sh "$work/folder" | cut -f1) in 100 guides of 600 entries"
folder -F "naïve"
folder -E 'inter[a-z]+t'
