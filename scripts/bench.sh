#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all (or those matching $1).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/support/benchbuild.sh
bench_build ""
run_with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
for b in $(find build/bench/bench -type f -perm -u+x -name '*_bench' | sort); do
  case "$(basename "$b")" in *${1:-}*) run_with_display "$b" ;; esac
done
