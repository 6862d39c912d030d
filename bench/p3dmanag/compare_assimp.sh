#!/usr/bin/env bash
# Converts the same 3DS files with meshconv (to P3D) and with `assimp export`
# (to OBJ) and prints the mean wall time of each over N runs. A run that fails
# ends the comparison with the program's name, exit status and last lines of
# error output.
# Usage: bench/p3dmanag/compare_assimp.sh [build folder] [runs, default 20]
# Without a build folder (or with "") the optimised benchmark build build/bench
# is configured and what the comparison runs is built there first.
set -euo pipefail
given=${1:+$(realpath -m -- "$1")}
cd "$(dirname "$0")/../.."
. bench/support/benchrun.sh
bench_check_runs "${2:-20}" "bench/p3dmanag/compare_assimp.sh [build folder] [runs, default 20]"
runs=$BENCH_RUNS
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

timed() {  # label name command...: prints the label and the command's mean wall time over $runs runs
  local label=$1 total=0
  shift
  for _ in $(seq "$runs"); do
    bench_run "$@"
    total=$((total + BENCH_US))
  done
  printf '  %-16s%s ms\n' "$label" "$(echo "scale=2; $total / $runs / 1000" | bc)"
}
to_p3d() { (cd "$program" && "$meshconv" -in "$1" -out "$1" -owrite ${2:-}); }

for model in large fels; do
  echo "$model.3ds ($(stat -c %s "$editor/$model.3ds") bytes), mean of $runs runs:"
  timed meshconv meshconv to_p3d "$model"
  timed "meshconv -sgs" meshconv to_p3d "$model" -sgs
  timed "assimp export" assimp assimp export "$editor/$model.3ds" "$work/$model.obj"
done
