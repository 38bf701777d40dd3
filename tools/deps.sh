#!/usr/bin/env bash
# The one list of Debian packages the project needs. Installs only what is missing.
set -euo pipefail

PACKAGES=(
  # build tools
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, GL context, events, audio; off-screen X for window tests
  libsdl2-dev libgl-dev libglu1-mesa-dev libegl-mesa0 xvfb xauth
  # the desktop opener that web links are handed to
  xdg-utils
  # media and data
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libogg-dev libvorbis-dev
  libboost-dev libcurl4-openssl-dev libtinyxml-dev
  # font tool
  libfreetype-dev fonts-dejavu-core
  # game content: SVG art to PNG, MIDI scores to Ogg through a General MIDI soundfont
  librsvg2-bin fluidsynth timgm6mb-soundfont vorbis-tools
  # the local hiscore service of the client tests
  python3 python3-cryptography
  # reference interpreters for the script-engine benchmark (luajit runs as luajit -joff)
  lua5.1 lua5.4 luajit
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "deps: installing ${#missing[@]} missing package(s): ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "deps: not root and no sudo; install these by hand: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq || echo "deps: apt-get update failed, trying the install anyway"
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "deps: done"
