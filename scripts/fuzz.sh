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
# The run grows its own corpus and starts from the target's seeds (the sample
# game's files, copied beside the target at configure time); UBSan and ASan
# stop at the first finding and libFuzzer saves the input in build/fuzz/findings.
# Paths are absolute: some readers change the current folder as they go.
out="$PWD/build/fuzz"
mkdir -p "$out/corpus/$1" "$out/findings/$1"
seeds="$PWD/$(dirname "$target")/$1_corpus"
[ -d "$seeds" ] || seeds=""
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export BRAKKON_MESSAGE_BOX=stderr BRAKKON_AUDIO_OUTPUT=manual SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
exec "$target" -max_total_time="${2:-600}" -artifact_prefix="$out/findings/$1/" \
  "$out/corpus/$1" ${seeds:+"$seeds"}
