#!/usr/bin/env bash
# Long fuzz run: scripts/fuzz.sh <target> [seconds]  (default 600 s).
# Without a target, lists the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAKKON_TESTS=OFF -DBRAKKON_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target fuzz_targets
if [ $# -eq 0 ]; then
  ctest --test-dir build/fuzz -N | sed -n 's/^ *Test *#[0-9]*: //p'
  exit 0
fi
target=$(find build/fuzz -type f -name "$1" -perm -u+x | head -1)
[ -n "$target" ] || { echo "no fuzz target named $1" >&2; exit 1; }
mkdir -p "build/fuzz/corpus/$1"
exec "$target" -max_total_time="${2:-600}" "build/fuzz/corpus/$1"
