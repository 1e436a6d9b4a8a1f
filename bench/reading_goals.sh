#!/usr/bin/env bash
# The reading goals, measured side by side in one run on a Release build
# (-O2): tomelens-dump against a plain read-and-XOR program it builds here,
# opening guides of many empty entries and of huge declared counts against a
# tiny one (tomelens-dump first, and the viewer under xvfb-run), showing a
# 62,000-byte entry against a bare QPlainTextEdit, and with --fuzz BASE the
# fuzz targets' runs per second against those of the commit BASE
# (--fuzz-only BASE: those alone).
#   bench/reading_goals.sh [--fuzz BASE | --fuzz-only BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-reading-XXXXXX)"
# The viewer's reading state stays with the run, not in the home folder.
export XDG_DATA_HOME="$work/data"
trap 'rm -rf "$work"' EXIT
runs=9

timed() { "$build/bench/run_timed" "$@"; }   # prints "min_ms median_ms peak_kib"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { echo "$1" | awk -v k="$2" '{ print $k }'; }
dump="$build/tools/dump/tomelens-dump"
size_mib() { awk -v s="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", s / 1048576 }'; }

if [[ "${1:-}" != "--fuzz-only" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
  cmake --build "$build" -j 8 > "$work/build.log"
  # The baseline: read the whole file, undo the XOR byte by byte, unvectorised.
  cc -O2 -fno-tree-vectorize -o "$work/read_xor" bench/read_xor.c
  "$build/bench/make_bench_guides" "$work" > /dev/null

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
fi

if [[ "${1:-}" == "--fuzz" || "${1:-}" == "--fuzz-only" ]]; then
  base_commit="${2:?$1 needs the commit to compare with}"
  seconds=20
  rounds=3
  echo "== fuzz targets, runs per second from the seeds, $rounds rounds of $seconds s each, run side by side with $base_commit =="
  mkdir -p "$work/base-src"
  git archive "$base_commit" | tar -x -C "$work/base-src"
  for tree in "$work/base-src" "$root"; do
    name=$([[ "$tree" == "$root" ]] && echo now || echo base)
    (cd "$tree" && CC=clang CXX=clang++ cmake -S . -B "$work/fuzz-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DTOMELENS_FUZZ=ON -DTOMELENS_GUI=OFF > /dev/null && cmake --build "$work/fuzz-$name" -j 8 > /dev/null)
  done
  # libFuzzer's own work per run, with the same sanitizers: a target that does nothing.
  clang++ -O2 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -o "$work/fuzz_empty" bench/empty_fuzz_target.cpp
  mkdir -p "$work/seeds"
  "$work/fuzz-now/fuzz/make_fuzz_seeds" "$work/seeds" > /dev/null
  # The runs of one round into the corpus CORPUS; both sides of a round take
  # the same random seed, and the rounds differ in it, since a target's rate
  # follows the inputs it meets.
  units() {  # TARGET SEED CORPUS
    mkdir -p "$3"
    "$1" -max_total_time=$seconds -seed="$2" -timeout=10 -rss_limit_mb=2048 -max_len=200000 -print_final_stats=1 \
      "$3" "$work/seeds" 2>&1 | awk '/number_of_executed_units/ { printf "%d", $2 }'
  }
  per_second() { echo $(( $1 / (rounds * seconds) )); }
  # A target's own object and libraries linked with bench/fuzz_replay.cpp in
  # place of libFuzzer's main: it times the target alone on given inputs.
  clang++ -O2 -fsanitize=address,undefined -fno-sanitize-recover=all -c -o "$work/fuzz_replay.o" bench/fuzz_replay.cpp
  replay_binary() {  # BUILD NAME: links BUILD/fuzz/NAME-replay
    local link; link="$(ninja -C "$1" -t commands "fuzz/$2" | tail -n 1)"
    link="${link#: && }"
    link="${link% && :}"
    link="${link/ -fsanitize=fuzzer / -fsanitize=fuzzer-no-link $work/fuzz_replay.o }"
    link="${link/ -o fuzz\/$2 / -o fuzz/$2-replay }"
    (cd "$1" && eval "$link")
  }
  empty=0
  for round in $(seq $rounds); do empty=$(( empty + $(units "$work/fuzz_empty" "$round" "$work/corpus-empty-$round") )); done
  echo "an empty target  $(per_second $empty)  (libFuzzer's own work per run)"
  for target in "$work"/fuzz-now/fuzz/fuzz_*; do
    name="$(basename "$target")"
    [[ -x "$work/fuzz-base/fuzz/$name" ]] || continue
    before=0
    now=0
    for round in $(seq $rounds); do
      units "$work/fuzz-base/fuzz/$name" "$round" "$work/corpus-$name-base-$round" > "$work/units-base" &
      units "$target" "$round" "$work/corpus-$name-now-$round" > "$work/units-now"
      wait
      before=$(( before + $(cat "$work/units-base") ))
      now=$(( now + $(cat "$work/units-now") ))
    done
    echo "$name  before $(per_second $before)  now $(per_second $now)  ratio $(ratio "$now" "$before")  (goal 10)"
  done
  echo "== the same inputs for both sides: the seeds and what either side kept in its first round, each run 5 times by the target alone (microseconds a run) =="
  for target in "$work"/fuzz-now/fuzz/fuzz_*; do
    name="$(basename "$target")"
    [[ -d "$work/corpus-$name-base-1" ]] || continue
    mkdir -p "$work/same-$name"
    cp "$work/seeds"/* "$work/corpus-$name-base-1"/* "$work/corpus-$name-now-1"/* "$work/same-$name"/ 2> /dev/null || true
    replay_binary "$work/fuzz-base" "$name"
    replay_binary "$work/fuzz-now" "$name"
    before=$(ASAN_OPTIONS=detect_leaks=0 "$work/fuzz-base/fuzz/$name-replay" 5 "$work/same-$name"/* 2> /dev/null)
    now=$(ASAN_OPTIONS=detect_leaks=0 "$work/fuzz-now/fuzz/$name-replay" 5 "$work/same-$name"/* 2> /dev/null)
    echo "$name  $(ls "$work/same-$name" | wc -l) inputs  before $before  now $now  ratio $(ratio "$before" "$now")"
  done
fi
