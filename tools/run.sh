#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the bundled assets. The
# arguments go to the program. The build folder is QUILLON_BUILD (relative paths are
# taken from the current folder), by default build/ in the checkout.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${QUILLON_BUILD:-$top/build}")
bash "$top/tools/deps.sh"
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/bin/gastrova" ]; then
  exec "$build/bin/gastrova" "$@"
fi
exec "$build/bin/quillon" "$@"
