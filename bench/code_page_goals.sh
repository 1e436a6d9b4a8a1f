#!/usr/bin/env bash
# The code page goals, measured side by side in one run on a Release build
# (-O2): tomelens-dump all and tomelens-grep -i on the 50 MB benchmark guide
# in Russian (code page 866) against the same guide read in code page 437
# (the same bytes, each converted with its table), and the English guide
# likewise; goal: 866 within 1.05 times 437. Then the detection of the code
# page on every benchmark guide (goal: 5 ms on any).
#   bench/code_page_goals.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-code-pages-XXXXXX)"
trap 'rm -rf "$work"' EXIT
runs=5
rounds=3

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 8 > "$work/build.log"
"$build/bench/make_bench_guides" "$work" > /dev/null
dump="$build/tools/dump/tomelens-dump"
tg="$build/tools/grep/tomelens-grep"

timed() { "$build/bench/run_timed" "$runs" "$work/out" "$@" | awk '{ print $1 }'; }   # fastest, ms
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# side LABEL GUIDE -- COMMAND-866... -- COMMAND-437...: the two commands in
# turn, `rounds` times, so that a busy machine slows both alike; the fastest
# of each.
side() {
  local label="$1" guide="$2"
  shift 3
  local -a a=() b=()
  while [[ "$1" != "--" ]]; do a+=("$1"); shift; done
  shift
  b=("$@")
  local ta=1e9 tb=1e9
  for ((k = 0; k < rounds; ++k)); do
    ta=$(min "$ta" "$(timed "${a[@]}")")
    tb=$(min "$tb" "$(timed "${b[@]}")")
  done
  printf '%-18s %-36s %9s %9s %7s\n' "$guide" "$label" "$ta" "$tb" "$(ratio "$ta" "$tb")"
}

echo "== fastest of $((runs * rounds)) runs, ms: each guide read in 866 and in 437 (ratio 866 / 437; goal 1.05) =="
printf '%-18s %-36s %9s %9s %7s\n' guide command "866" "437" ratio
for guide in realistic-866.ng realistic.ng; do
  g="$work/$guide"
  side "tomelens-dump all" "$guide" -- "$dump" --code-page 866 all "$g" -- "$dump" --code-page 437 all "$g"
  side "tomelens-dump --json all" "$guide" -- "$dump" --json --code-page 866 all "$g" \
    -- "$dump" --json --code-page 437 all "$g"
done
# tomelens-grep -i with --code-page 866, and with --code-page 437 for the
# same bytes: the pattern as 437 reads what 866 holds for it.
for guide in realistic-866.ng realistic.ng; do
  g="$work/$guide"
  for pattern in "память" "блок" "zebra"; do
    twin=$(printf '%s' "$pattern" | iconv -f UTF-8 -t CP866 | iconv -f CP437 -t UTF-8)
    side "tomelens-grep -i -F '$pattern'" "$guide" -- "$tg" -i -F --code-page 866 "$pattern" "$g" \
      -- "$tg" -i -F --code-page 437 "$twin" "$g"
  done
  side "tomelens-grep -i 'fl.g [a-z]+'" "$guide" -- "$tg" -i --code-page 866 'fl.g [a-z]+' "$g" \
    -- "$tg" -i --code-page 437 'fl.g [a-z]+' "$g"
done

echo "== the detection of the code page (goal: 5 ms on any guide) =="
"$build/bench/code_page_bench" --benchmark_min_time=0.2 2>/dev/null | grep DetectCodePage
