#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, makes a Release build
# for /usr in build/package and runs CPack there.
#   ./scripts/package.sh   # then: sudo apt install ./build/package/tomelens_*.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

"$here/scripts/install-deps.sh"

build="$here/build/package"
rm -f "$build"/tomelens_*.deb
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMELENS_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB -B "$build" >/dev/null)
ls "$build"/tomelens_*.deb
