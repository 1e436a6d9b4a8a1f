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
runs=9

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 8 > "$work/build.log"
"$build/bench/make_bench_guides" "$work" > /dev/null
dump="$build/tools/dump/tomelens-dump"
tg="$build/tools/grep/tomelens-grep"

timed() { "$build/bench/run_timed" "$runs" "$work/out" "$@"; }   # "min_ms median_ms peak_kib cpu_ms"
field() { echo "$1" | awk -v k="$2" '{ print $k }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "== fastest of $runs runs, ms: each guide read in 866 and in 437 (ratio 866 / 437; goal 1.05) =="
printf '%-18s %-34s %9s %9s %7s\n' guide command "866" "437" ratio
# tomelens-grep -i PATTERN with --code-page 866, and with --code-page 437 for
# the same bytes: the pattern as 437 reads what 866 holds for it.
compare_grep() {  # GUIDE PATTERN [-E]
  local guide="$1" pattern="$2" twin a b
  shift 2
  twin=$(printf '%s' "$pattern" | iconv -f UTF-8 -t CP866 | iconv -f CP437 -t UTF-8)
  a=$(timed "$tg" -i "$@" --code-page 866 "$pattern" "$work/$guide")
  b=$(timed "$tg" -i "$@" --code-page 437 "$twin" "$work/$guide")
  printf '%-18s %-34s %9s %9s %7s\n' "$guide" "tomelens-grep -i $* $pattern" "$(field "$a" 1)" "$(field "$b" 1)" \
    "$(ratio "$(field "$a" 1)" "$(field "$b" 1)")"
}
for guide in realistic-866.ng realistic.ng; do
  a=$(timed "$dump" --code-page 866 all "$work/$guide")
  b=$(timed "$dump" --code-page 437 all "$work/$guide")
  printf '%-18s %-34s %9s %9s %7s\n' "$guide" "tomelens-dump all" "$(field "$a" 1)" "$(field "$b" 1)" \
    "$(ratio "$(field "$a" 1)" "$(field "$b" 1)")"
  a=$(timed "$dump" --json --code-page 866 all "$work/$guide")
  b=$(timed "$dump" --json --code-page 437 all "$work/$guide")
  printf '%-18s %-34s %9s %9s %7s\n' "$guide" "tomelens-dump --json all" "$(field "$a" 1)" "$(field "$b" 1)" \
    "$(ratio "$(field "$a" 1)" "$(field "$b" 1)")"
done
for guide in realistic-866.ng realistic.ng; do
  for pattern in "память" "блок" "zebra"; do compare_grep "$guide" "$pattern"; done
  compare_grep "$guide" 'fl.g [a-z]+' -E
done

echo "== the detection of the code page (goal: 5 ms on any guide) =="
"$build/bench/code_page_bench" --benchmark_min_time=0.2 2>/dev/null | grep DetectCodePage
