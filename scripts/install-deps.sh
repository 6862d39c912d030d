#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: says nothing and installs nothing when every package is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libgl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth x11-apps xdotool
  libopenal-dev libsndfile1-dev
  libgtk-3-dev
  lib3ds-dev libstb-dev libsquish-dev fonts-dejavu-core
  xfonts-base  # SDL's error box draws its text with the X core fonts
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  assimp-testmodels assimp-utils
  f3d
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >/dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
