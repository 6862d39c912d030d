#!/usr/bin/env bash
# Converts the same 3DS files with meshconv (to P3D) and with `assimp export`
# (to OBJ) and prints the mean wall time of each over N runs.
# Usage: bench/p3dmanag/compare_assimp.sh [build folder] [runs, default 20]
# Without a build folder (or with "") the optimised benchmark build build/bench
# is configured and what the comparison runs is built there first.
set -euo pipefail
given=${1:+$(realpath -m -- "$1")}
runs="${2:-20}"
cd "$(dirname "$0")/../.."
. bench/support/benchbuild.sh
bench_build "$given" meshconv mksample make_bench_3ds >&2
build=$BENCH_BUILD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$("$build/sample/mksample" "$work/game")
editor=$(find "$work/game" -maxdepth 1 -type d -iname editor | head -1)
"$build/bench/p3dmanag/make_bench_3ds" "$editor/large.3ds"
cp /usr/share/assimp/models/3DS/fels.3ds "$editor/fels.3ds"
meshconv="$build/meshconv/meshconv"

mean_ms() {  # command...: mean wall time in milliseconds over $runs runs
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1 </dev/null; done
  end=$(date +%s%N)
  echo "scale=2; ($end - $start) / $runs / 1000000" | bc
}
to_p3d() { (cd "$program" && "$meshconv" -in "$1" -out "$1" -owrite ${2:-}); }

for model in large fels; do
  echo "$model.3ds ($(stat -c %s "$editor/$model.3ds") bytes), mean of $runs runs:"
  echo "  meshconv        $(mean_ms to_p3d "$model") ms"
  echo "  meshconv -sgs   $(mean_ms to_p3d "$model" -sgs) ms"
  echo "  assimp export   $(mean_ms assimp export "$editor/$model.3ds" "$work/$model.obj") ms"
done
