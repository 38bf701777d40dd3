#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the bundled assets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash tools/deps.sh
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/gastrova ]; then
  exec build/bin/gastrova "$@"
fi
exec build/bin/quillon "$@"
