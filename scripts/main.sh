#!/usr/bin/env bash
# The main job: builds the tool kit and writes the sample game folder, then runs
# the tools on it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKON_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

game="$PWD/sample-game"
rm -rf "$game"
build/release/sample/mksample "$game"
echo "Sample game folder: $game"
