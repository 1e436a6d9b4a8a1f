#!/usr/bin/env bash
# The reading goals, measured side by side in one run on a Release build
# (-O2): tomelens-dump against a plain read-and-XOR program it builds here,
# opening guides of many empty entries and of huge declared counts against a
# tiny one (tomelens-dump first, and the viewer under xvfb-run), showing a
# 62,000-byte entry against a bare QPlainTextEdit, and with --fuzz BASE the
# fuzz targets' runs per second against those of the commit BASE.
#   bench/reading_goals.sh [--fuzz BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-reading-XXXXXX)"
trap 'rm -rf "$work"' EXIT
runs=9

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 8 > "$work/build.log"
# The baseline: read the whole file, undo the XOR byte by byte, unvectorised.
cc -O2 -fno-tree-vectorize -o "$work/read_xor" bench/read_xor.c
"$build/bench/make_bench_guides" "$work" > /dev/null

timed() { "$build/bench/run_timed" "$@"; }   # prints "min_ms median_ms peak_kib"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { echo "$1" | awk -v k="$2" '{ print $k }'; }
dump="$build/tools/dump/tomelens-dump"
size_mib() { awk -v s="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", s / 1048576 }'; }

echo "== tomelens-dump all on $(size_mib "$work/realistic.ng") MiB of 30,000 entries (fastest of $runs runs, ms) =="
base=$(timed $runs /dev/null "$work/read_xor" "$work/realistic.ng")
text=$(timed $runs /dev/null "$dump" all "$work/realistic.ng")
json=$(timed $runs /dev/null "$dump" --json all "$work/realistic.ng")
limit_kib=$(( $(stat -c %s "$work/realistic.ng") / 1024 + 32 * 1024 ))
echo "read and XOR   $(field "$base" 1)"
echo "dump all       $(field "$text" 1)  ratio $(ratio "$(field "$text" 1)" "$(field "$base" 1)")  (goal 1.5)  peak $(( $(field "$text" 3) / 1024 )) MiB"
echo "dump --json    $(field "$json" 1)  ratio $(ratio "$(field "$json" 1)" "$(field "$base" 1)")  (goal 3)    peak $(( $(field "$json" 3) / 1024 )) MiB"
echo "peak limit     $(( limit_kib / 1024 )) MiB (the file's size + 32 MiB)"

echo "== opening: tomelens-dump first (fastest of $runs runs, ms) =="
tiny=$(timed $runs /dev/null "$dump" first "$work/tiny.ng")
echo "tiny guide     $(field "$tiny" 1)"
for g in empty-entries huge-counts; do
  t=$(timed $runs /dev/null "$dump" first "$work/$g.ng" 2> /dev/null || true)
  echo "$g  $(field "$t" 1)  ratio $(ratio "$(field "$t" 1)" "$(field "$tiny" 1)")  (goal 1.5)"
done
echo "read and XOR of the 64 MiB guide: $(field "$(timed $runs /dev/null "$work/read_xor" "$work/empty-entries.ng")" 1)"

if command -v xvfb-run > /dev/null && [[ -x "$build/bench/open_timer" ]]; then
  echo "== opening in the viewer, from its start until it has closed again (fastest of 7 runs, ms) =="
  cat > "$work/open.sh" << INNER
T="$build/bench/open_timer"; P="$build/src/app/tomelens"
tiny=\$("\$T" 7 "Tiny guide" "\$P" "$work/tiny.ng")
empty=\$("\$T" 7 "Empty entries" "\$P" "$work/empty-entries.ng")
huge=\$("\$T" 7 "Huge counts" "\$P" "$work/huge-counts.ng")
echo "tiny guide     \${tiny%% *}"
echo "empty-entries  \${empty%% *}  ratio \$(awk -v a=\${empty%% *} -v b=\${tiny%% *} 'BEGIN { printf "%.2f", a / b }')  (goal 1.5)"
echo "huge-counts    \${huge%% *}  ratio \$(awk -v a=\${huge%% *} -v b=\${tiny%% *} 'BEGIN { printf "%.2f", a / b }')  (goal 1.5)"
INNER
  (cd "$work" && xvfb-run -a -s '-screen 0 1024x768x24' sh "$work/open.sh" 2> /dev/null)
fi

if [[ -x "$build/bench/pane_bench" ]]; then
  echo "== showing a 62,000-byte entry (goal 1.2) =="
  QT_QPA_PLATFORM=offscreen "$build/bench/pane_bench" 2> /dev/null | grep ratio
fi

if [[ "${1:-}" == "--fuzz" ]]; then
  base_commit="${2:?--fuzz needs the commit to compare with}"
  echo "== fuzz targets, runs per second from the seeds, 20 s each, run side by side with $base_commit =="
  mkdir -p "$work/base-src"
  git archive "$base_commit" | tar -x -C "$work/base-src"
  for tree in "$work/base-src" "$root"; do
    name=$([[ "$tree" == "$root" ]] && echo now || echo base)
    (cd "$tree" && CC=clang CXX=clang++ cmake -S . -B "$work/fuzz-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DTOMELENS_FUZZ=ON -DTOMELENS_GUI=OFF > /dev/null && cmake --build "$work/fuzz-$name" -j 8 > /dev/null)
  done
  mkdir -p "$work/seeds"
  "$work/fuzz-now/fuzz/make_fuzz_seeds" "$work/seeds" > /dev/null
  rate() {
    local corpus; corpus="$(mktemp -d "$work/corpus-XXXX")"
    "$1" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -max_len=200000 -print_final_stats=1 \
      "$corpus" "$work/seeds" 2>&1 | awk '/number_of_executed_units/ { printf "%d", $2 / 20 }'
  }
  for target in "$work"/fuzz-now/fuzz/fuzz_*; do
    name="$(basename "$target")"
    [[ -x "$work/fuzz-base/fuzz/$name" ]] || continue
    rate "$work/fuzz-base/fuzz/$name" > "$work/rate-base" &
    rate "$target" > "$work/rate-now"
    wait
    echo "$name  before $(cat "$work/rate-base")  now $(cat "$work/rate-now")  ratio $(ratio "$(cat "$work/rate-now")" "$(cat "$work/rate-base")")  (goal 10)"
  done
fi
