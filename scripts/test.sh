#!/usr/bin/env bash
# Builds and runs every test: the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer) under a virtual display, then a short run of each
# fuzz target. Arguments go to ctest, e.g. `scripts/test.sh -L foundation`.
# FUZZ=0 skips the fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAKKON_SANITIZE=ON -DBRAKKON_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"

run_with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
run_with_display ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"

if [ "${FUZZ:-1}" != 0 ] && [ $# -eq 0 ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRAKKON_TESTS=OFF -DBRAKKON_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  ctest --test-dir build/fuzz --output-on-failure -j "$jobs"
fi
