#!/usr/bin/env bash
# The viewer window's goals, measured side by side on a Release build (-O2)
# it makes itself: start-up (the window of a tiny guide on the screen,
# against a bare Qt window holding a QPlainTextEdit, both timed by one
# process that polls the window tree every 2 ms, without a session bus,
# under xvfb-run), how long the window does not answer input while it
# works (bench/responsiveness_bench.cpp, on Xvfb and offscreen), and what
# the help library costs (bench/help_library_bench.cpp).
#   bench/window_goals.sh [RUNS]   (RUNS: start-ups of each program a round, 21)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/bench"
work="$(mktemp -d /tmp/tomelens-window-XXXXXX)"
trap 'rm -rf "$work"' EXIT
runs="${1:-21}"
rounds=3

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMELENS_BENCH=ON -DTOMELENS_TESTS=OFF > "$work/cmake.log"
cmake --build "$build" -j 8 > "$work/build.log"
"$build/bench/make_bench_guides" "$work" > /dev/null
# The other guides are not needed here.
rm -f "$work/realistic.ng" "$work/empty-entries.ng" "$work/huge-counts.ng"

echo "== start-up: the window on the screen, ms ($rounds rounds of $runs runs each, taking turns; fastest, median) =="
cat > "$work/start.sh" << INNER
cd "$work"
for round in \$(seq $rounds); do
  "$build/bench/start_timer" $runs "Tiny guide" "$build/src/app/tomelens" "$work/tiny.ng" \
    -- "Bare window" "$build/bench/bare_window" > "$work/round"
  awk 'NR == 1 { t1 = \$3; t2 = \$4 } NR == 2 { b1 = \$3; b2 = \$4 }
       END { printf "tiny guide %5.1f %5.1f   bare window %5.1f %5.1f   ratio %.2f %.2f  (goal 1.25)\n", t1, t2, b1, b2, t1 / b1, t2 / b2 }' \
    FS=' +' "$work/round"
done
INNER
xvfb-run -a -s '-screen 0 1280x1024x24' sh "$work/start.sh" 2> /dev/null

echo "== responsiveness on Xvfb (goal 50 ms) =="
(cd "$work" && QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' \
  "$build/bench/responsiveness_bench" 5 2> /dev/null)
echo "== responsiveness offscreen =="
(cd "$work" && QT_QPA_PLATFORM=offscreen "$build/bench/responsiveness_bench" 5 2> /dev/null)

echo "== the help library at start and at F1 =="
QT_QPA_PLATFORM=offscreen "$build/bench/help_library_bench" 5 2> /dev/null
