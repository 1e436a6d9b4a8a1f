#!/usr/bin/env bash
# The run command: installs what is missing, builds the viewer (Release, in
# build/run) and opens GUIDE, or the sample guide when none is given.
#   ./run.sh [GUIDE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

"$here/scripts/install-deps.sh"

build="$here/build/run"
targets=(tomelens)
[[ $# -eq 0 ]] && targets+=(tomelens_tour)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

guide="${1:-$build/examples/tomelens-tour.ng}"

# The viewer ends quietly when there is no display to show it on.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display; on a machine without a desktop use: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec "$build/src/app/tomelens" "$guide"
