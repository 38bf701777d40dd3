#!/usr/bin/env bash
# Installs what is missing, builds in parallel and runs every test: first the normal
# build, then the sanitizer flavour (clang, ASan + UBSan) with its tests and a short
# run of each fuzz target. QUILLON_QUICK=1 skips the sanitizer flavour.
#
#   tools/test.sh [build-folder]
#
# The build folder (also QUILLON_BUILD) may lie anywhere, relative paths are taken from
# the current folder; it defaults to build/ in the checkout. The sanitizer flavour builds
# next to it, in the same path with "-san" appended (or QUILLON_SAN_BUILD).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${1:-${QUILLON_BUILD:-$top/build}}")
san=$(realpath -m -- "${QUILLON_SAN_BUILD:-$build-san}")
cd "$top"

bash tools/deps.sh || exit 1

jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
status=0

run_suite() {  # name, build dir, extra cmake args...
  local name=$1 dir=$2; shift 2
  mkdir -p "$dir"
  echo "== $name: configure ($dir)"
  cmake -S "$top" -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
  echo "== $name: build"
  cmake --build "$dir" -j "$jobs" || return 1
  echo "== $name: test"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 || return 1
}

run_suite "normal build" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo || status=1

if [ "${QUILLON_QUICK:-0}" != 1 ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  if run_suite "sanitizer build" "$san" -DCMAKE_BUILD_TYPE=Debug -DQUILLON_FUZZ=ON \
       -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++; then
    for f in "$san"/fuzz/*_fuzz; do
      [ -x "$f" ] || continue
      name=$(basename "$f")
      corpus="$top/fuzz/corpus/${name%_fuzz}"
      work=$(mktemp -d)
      [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
      echo "== fuzz: $name"
      if ! "$f" -max_total_time="${QUILLON_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 -print_final_stats=0 \
           -seed=1 -artifact_prefix="$san/" \
           "$work" >"$san/$name.log" 2>&1; then
        tail -n 40 "$san/$name.log"; status=1
      fi
      rm -rf "$work"
    done
  else
    status=1
  fi
fi

if [ $status -eq 0 ]; then echo "== all tests passed"; else echo "== FAILURES (see above)"; fi
exit $status
