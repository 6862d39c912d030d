#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all (or those matching $1).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKON_TESTS=OFF -DBRAKKON_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
run_with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
for b in $(find build/bench/bench -type f -perm -u+x -name '*_bench' | sort); do
  case "$(basename "$b")" in *${1:-}*) run_with_display "$b" ;; esac
done
