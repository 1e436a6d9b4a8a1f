#!/usr/bin/env bash
# tomelens-html's goals, measured side by side in one run on a Release build
# (-O2): exporting the 51 MB benchmark guide against `tomelens-dump all` of
# it (goal: at most twice its time, peak memory at most the guide's size and
# 32 MiB), with the file system's own floor beside it (the same folders and
# files made by a plain program, bench/write_site_files.cpp), into the work
# folder's file system and into memory (/dev/shm); and the search box of the
# site, timed in headless Chromium (goal: 100 ms).
#   bench/html_goals.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-html-XXXXXX)"
shm=""
[[ -d /dev/shm && -w /dev/shm ]] && shm="$(mktemp -d /dev/shm/tomelens-html-XXXXXX)"
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT
runs=7

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 8 > "$work/build.log"
"$build/bench/make_bench_guides" "$work" > /dev/null
guide="$work/realistic.ng"
dump="$build/tools/dump/tomelens-dump"
html="$build/tools/html/tomelens-html"

timed() { "$build/bench/run_timed" "$@"; }   # prints "min_ms median_ms peak_kib cpu_ms"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { echo "$1" | awk -v k="$2" '{ print $k }'; }
threads="$(nproc)"; (( threads > 8 )) && threads=8

echo "== $(stat -c %s "$guide") bytes of 30,000 entries (fastest of $runs runs, ms; $threads of $(nproc) processors) =="
base=$(timed $runs /dev/null "$dump" all "$guide")
echo "tomelens-dump all          $(field "$base" 1)"
limit_kib=$(( $(stat -c %s "$guide") / 1024 + 32 * 1024 ))
for place in "$work" $shm; do
  # Each run into a folder of its own, as a first export is.
  export_ms=$(timed $runs /dev/null sh -c "exec \"$html\" \"$guide\" -o \"$place/site-\$\$\"")
  site="$(ls -d "$place"/site-* | head -n 1)"
  files=$(find "$site" -type f | wc -l)
  floor=$(for r in $(seq $runs); do "$build/bench/write_site_files" "$site" "$place/floor-$r" "$threads"; done | sort -n | head -n 1)
  fs="$(df --output=fstype "$place" | tail -n 1)"
  echo "tomelens-html into $fs  $(field "$export_ms" 1)  ratio $(ratio "$(field "$export_ms" 1)" "$(field "$base" 1)")  (goal 2)  peak $(( $(field "$export_ms" 3) / 1024 )) MiB  (limit $(( limit_kib / 1024 )) MiB)  processor time $(field "$export_ms" 4)"
  echo "  the floor: its $files files made by a plain program  $floor  ratio to the dump $(ratio "$floor" "$(field "$base" 1)")"
  keep="$site"
  find "$place" -maxdepth 1 -name 'site-*' ! -path "$keep" -exec rm -rf {} +
  rm -rf "$place"/floor-*
done

echo "== the search box on the site of that guide, in headless Chromium (goal 100 ms) =="
python3 bench/html_search_time.py "$keep" zebra interrupt "naïve" "│ zero" "returns the value"
