#!/usr/bin/env bash
# tomelens-grep's peak memory (goal: 64 MiB whatever the input), on a
# Release build (-O2) it makes itself, for inputs that make far more output
# than input: 180 links to one guide of 5 MB and a pattern on most of its
# lines, as text and as JSON; a guide of 51 MB searched on every core; and
# 9.6 MB of crafted guides (an empty line for every byte, each line a hit)
# under a path of 600 and one of 4,000 characters; and some of them again
# with every line written as one that does not match or as context. Output goes to
# /dev/null, which tomelens-grep writes like any file. With --against BASE
# the same runs of the tomelens-grep of commit BASE are shown beside them,
# each limited to 8 GiB of address space (an earlier one that holds its
# output fails there rather than press the machine for memory).
#   bench/grep_memory.sh [--against BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-grep-memory-XXXXXX)"
trap 'rm -rf "$work"' EXIT
goal_kib=$((64 * 1024))

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 6 > "$work/build.log"
tg="$build/tools/grep/tomelens-grep"
base=""
if [[ "${1:-}" == "--against" ]]; then
  mkdir -p "$work/base-src"
  git archive "$2" | tar -x -C "$work/base-src"
  (cd "$work/base-src" && cmake -S . -B "$work/base" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMELENS_GUI=OFF \
     -DTOMELENS_TESTS=OFF > /dev/null && cmake --build "$work/base" -j 6 --target tomelens-grep > /dev/null)
  base="$work/base/tools/grep/tomelens-grep"
fi

# The inputs.
"$build/bench/make_guide_folder" "$work" 1 3000
mkdir -p "$work/links"
for k in $(seq -w 1 180); do ln "$work/guide000.ng" "$work/links/g$k.ng"; done
"$build/bench/make_bench_guides" "$work" > /dev/null
# The same crafted guides under a path of about 600 and one of 4,000.
flood() {  # FOLDER LENGTH: prints the folder of the guides
  local deep="$1"
  while (( ${#deep} < $2 - 200 )); do deep="$deep/$(printf 'd%.0s' $(seq 1 200))"; done
  mkdir -p "$deep"
  "$build/bench/make_grep_flood" "$deep" 16 10
  echo "$deep"
}
short=$(flood "$work/flood-short" 600)
long=$(flood "$work/flood-long" 4000)

timed() { "$build/bench/run_timed" 1 /dev/null "$@"; }   # "min_ms median_ms peak_kib cpu_ms"
field() { echo "$1" | awk -v k="$2" '{ print $k }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo "== tomelens-grep's peak memory, MiB (goal 64); output to /dev/null =="
printf '%-44s %9s %9s %9s' case output "peak" "time s"
[[ -n "$base" ]] && printf ' %11s %9s' "before peak" "time s"
printf '\n'
row() {  # NAME ARGS...
  local name="$1"; shift
  local now out
  now=$(timed "$tg" "$@")
  out=$("$tg" "$@" | wc -c)
  printf '%-44s %8sM %9s %9.2f' "$name" "$((out / 1048576))" "$(mib "$(field "$now" 3)")" \
    "$(awk -v m="$(field "$now" 1)" 'BEGIN { print m / 1000 }')"
  if [[ -n "$base" ]]; then
    local before
    if before=$(ulimit -v $((8 * 1024 * 1024)); timed "$base" "$@" 2> /dev/null); then
      printf ' %11s %9.2f' "$(mib "$(field "$before" 3)")" "$(awk -v m="$(field "$before" 1)" 'BEGIN { print m / 1000 }')"
    else
      printf ' %11s %9s' "> 8 GiB" "-"
    fi
  fi
  (( $(field "$now" 3) <= goal_kib )) || printf '   OVER THE GOAL'
  printf '\n'
}
row "180 x 5 MB, -r e" -r e "$work/links"
row "180 x 5 MB, -r --json e" -r --json e "$work/links"
row "180 x 5 MB, -r -F interrupt" -r -F interrupt "$work/links"
row "51 MB guide, --json -F e" --json -F e "$work/realistic.ng"
row "51 MB guide, -F interrupt" -F interrupt "$work/realistic.ng"
row "9.6 MB crafted, path of ${#short}, -r ^" -r '^' "$work/flood-short"
row "9.6 MB crafted, path of ${#long}, -r ^" -r '^' "$work/flood-long"
row "9.6 MB crafted, path of ${#long}, -r --json ^" -r --json '^' "$work/flood-long"
# Lines that do not match and lines of context: every line written too.
row "180 x 5 MB, -r -v zebra" -r -v zebra "$work/links"
row "180 x 5 MB, -r -C 5 -F interrupt" -r -C 5 -F interrupt "$work/links"
row "9.6 MB crafted, path of ${#long}, -r -v -C 9 x" -r -v -C 9 x "$work/flood-long"
