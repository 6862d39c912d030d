#!/usr/bin/env bash
# Builds and runs every test: the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer) under a virtual display, then the optimised fuzz
# build of every target and a short run of each fuzz target. Arguments go to
# ctest, e.g. `scripts/test.sh -L foundation`.
# FUZZ=0 skips the fuzz build and runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAKKON_SANITIZE=ON -DBRAKKON_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"

run_with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
# The tests' scratch folders go to a RAM disk where there is a roomy one (a
# run leaves some 50 MB there): the tests write their sample game folders, each
# file synced to disk as it is saved, and on a disk those syncs took about half
# of the run.
shm_free_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }' || true)
if [ -w /dev/shm ] && [ "${shm_free_kb:-0}" -ge $((1024 * 1024)) ]; then
  TMPDIR=$(mktemp -d /dev/shm/brakkon-tests.XXXXXX)
  # The tests of what permission bits refuse run as the user nobody, who must
  # be able to pass through this folder to their own.
  chmod 0711 "$TMPDIR"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
run_with_display ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"

# The fuzz build is also the optimised configuration that CI proves: every
# target, the test programs included, builds there (only the fuzz targets run).
if [ "${FUZZ:-1}" != 0 ] && [ $# -eq 0 ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRAKKON_TESTS=ON -DBRAKKON_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j "$jobs"
  ctest --test-dir build/fuzz/fuzz --output-on-failure -j "$jobs"
fi
