#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time from
# seeds made with the guide builder. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
dir=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOMELENS_FUZZ=ON -DTOMELENS_GUI=OFF
cmake --build "$dir" -j "$(nproc)"

# Seeds are regenerated every run so they follow the builder.
rm -rf "$dir/seeds" "$dir/findings"
mkdir -p "$dir/seeds" "$dir/findings"
"$dir/fuzz/make_fuzz_seeds" "$dir/seeds"
# The help library's source and the library made from it.
cp src/resources/tomelens_help.txt "$dir/seeds/help-source.txt"
"$dir/tools/helpc/tomelens-helpc" src/resources/tomelens_help.txt "$dir/seeds/Tomelens.HLP" 0.0.0

# The targets' scratch files go to a memory file system where there is one:
# a run looks at its files many times.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

pids=()
for target in "$dir"/fuzz/fuzz_*; do
  [[ -x "$target" ]] || continue
  name="$(basename "$target")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=200000 \
    -artifact_prefix="$dir/findings/$name-" -print_final_stats=1 \
    "$corpus" "$dir/seeds" > "$dir/$name.log" 2>&1 &
  pids+=("$!:$name")
done

status=0
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; name="${entry#*:}"
  if ! wait "$pid"; then
    echo "FUZZ FINDING in $name:"; tail -n 60 "$dir/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$dir/$name.log" | head -2 | sed "s/^/$name: /"
  fi
done
exit $status
