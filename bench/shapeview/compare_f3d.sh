#!/usr/bin/env bash
# Start-up of the viewer against f3d: the time from starting shapeview on a
# 2,000-triangle textured model to its first presented frame (the driver closes
# the window after it), and `f3d --output` rendering the same model as 3DS into
# a picture; both with Mesa's shader cache off. Prints the mean wall time of each
# over N runs, the two taking turns. Needs a display; runs itself under xvfb-run
# when there is none. A run that fails ends the comparison with the program's
# name, exit status and last lines of error output.
# Usage: bench/shapeview/compare_f3d.sh [build folder] [runs, default 10]
# Without a build folder (or with "") the optimised benchmark build build/bench
# is configured and what the comparison runs is built there first.
set -euo pipefail
self=$(realpath -- "$0")
given=${1:+$(realpath -m -- "$1")}
cd "$(dirname "$0")/../.."
. bench/support/benchrun.sh
bench_check_runs "${2:-10}" "bench/shapeview/compare_f3d.sh [build folder] [runs, default 10]"
runs=$BENCH_RUNS
. bench/support/benchbuild.sh
bench_build "$given" shapeview rendrv rendrv_video meshconv mksample make_bench_3ds >&2
build=$BENCH_BUILD
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$self" "$build" "$runs"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$("$build/sample/mksample" "$work/game")
editor=$(find "$work/game" -maxdepth 1 -type d -iname editor | head -1)
"$build/bench/p3dmanag/make_bench_3ds" "$editor/bench.3ds" textured
cp "$work/game/Textures/carpaint.tga" "$editor/"
meshconv=$(realpath "$build/meshconv/meshconv")
(cd "$program" && printf 'bench\nbench\n' | "$meshconv" -owrite >/dev/null)
cp "$build/shapeview/shapeview" "$build/rendrv/librendrv.so" "$build/rendrv/librendrv_video.so" "$program/"
# A fatal error of shapeview goes to its error output, not to a box that would
# wait for a click.
export MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null BRAKKON_MESSAGE_BOX=stderr

# shapeview, like the game's programs, ends an orderly run with exit status 1
# (a fatal error ends it with 255).
viewer() {
  local status=0
  (cd "$program" && BRAKKON_QUIT_AFTER_FRAMES=1 ./shapeview bench.p3d -windowed) || status=$?
  return $((status == 1 ? 0 : status))
}

# The two programs take turns, so that a change in the machine's load falls on
# both alike.
sv=0 f3=0
for _ in $(seq "$runs"); do
  bench_run "shapeview on display $DISPLAY" viewer
  sv=$((sv + BENCH_US))
  bench_run "f3d on display $DISPLAY" f3d --output "$work/f3d.png" "$editor/bench.3ds"
  f3=$((f3 + BENCH_US))
done
echo "2,000-triangle textured model, mean of $runs alternated runs:"
echo "  shapeview to first frame  $(echo "scale=1; $sv / $runs / 1000" | bc) ms"
echo "  f3d --output              $(echo "scale=1; $f3 / $runs / 1000" | bc) ms"
echo "  ratio                     $(echo "scale=2; $sv / $f3" | bc)"
