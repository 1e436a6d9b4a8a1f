#!/usr/bin/env bash
# The viewer's start with a daily reader's files against its start without:
# 1,000 bookmarks and a full list of ten recent guides, or an empty data
# folder. Each round opens the tiny guide once with each, one after the
# other on one virtual display, so that both meet the same load of the
# machine; prints the fastest and the median of each and their ratios
# (goal: within 1.1), then how long the "Bookmarks" menu, where the
# bookmarks are read, takes to open with them. Builds what it needs in
# build/bench (Release).
#   bench/reader_start.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-21}"
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMELENS_BENCH=ON > /dev/null
cmake --build "$build" --target tomelens open_timer make_reader_files bookmarks_menu_bench > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/make_reader_files" "$work" > /dev/null
cp -r "$work/full" "$work/full-kept"

cat > "$work/rounds.sh" << INNER
set -e
T="$PWD/$build/bench/open_timer"; P="$PWD/$build/src/app/tomelens"; G="$work/guides/tiny.ng"
for r in \$(seq $rounds); do
  # Every round starts from the same files: the viewer writes its state at the end.
  rm -rf "$work/empty" "$work/full"; mkdir -p "$work/empty"; cp -r "$work/full-kept" "$work/full"
  echo "without \$(XDG_DATA_HOME="$work/empty" "\$T" 1 "Tiny guide" "\$P" "\$G" | cut -d' ' -f1)"
  echo "with \$(XDG_DATA_HOME="$work/full" "\$T" 1 "Tiny guide" "\$P" "\$G" | cut -d' ' -f1)"
done
INNER
(cd "$work" && xvfb-run -a -s '-screen 0 1024x768x24' bash "$work/rounds.sh" 2> /dev/null) > "$work/times"

stats() { grep "^$1 " "$work/times" | cut -d' ' -f2 | sort -g | awk '{ a[NR] = $1 } END { printf "%.1f %.1f", a[1], a[int((NR + 1) / 2)] }'; }
without=$(stats without)
with=$(stats with)
echo "== the viewer opening the tiny guide, from its start until it has closed again ($rounds rounds, ms) =="
echo "without a reader's files          fastest ${without% *}  median ${without#* }"
echo "1,000 bookmarks, 10 recent guides fastest ${with% *}  median ${with#* }"
awk -v a="${with% *}" -v b="${without% *}" -v c="${with#* }" -v d="${without#* }" \
  'BEGIN { printf "ratio fastest %.3f  median %.3f  (goal 1.1)\n", a / b, c / d }'

# Where the bookmarks are read instead: the menu's first opening.
"$build/bench/bookmarks_menu_bench" "$work/full-kept" "$work/guides/tiny.ng" 2> /dev/null
