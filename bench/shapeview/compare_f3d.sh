#!/usr/bin/env bash
# Start-up of the viewer against f3d: the time from starting shapeview on a
# 2,000-triangle textured model to its first presented frame (the driver closes
# the window after it), and `f3d --output` rendering the same model as 3DS into
# a picture; both with Mesa's shader cache off. Prints the mean wall time of each
# over N runs. Needs a display; runs itself under xvfb-run when there is none.
# Usage: bench/shapeview/compare_f3d.sh [build folder, default build/release] [runs, default 10]
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi
build="${1:-build/release}"
runs="${2:-10}"
cmake --build "$build" --target shapeview rendrv meshconv mksample make_bench_3ds >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$("$build/sample/mksample" "$work/game")
editor=$(find "$work/game" -maxdepth 1 -type d -iname editor | head -1)
"$build/bench/p3dmanag/make_bench_3ds" "$editor/bench.3ds" textured
cp "$work/game/Textures/carpaint.tga" "$editor/"
meshconv=$(realpath "$build/meshconv/meshconv")
(cd "$program" && printf 'bench\nbench\n' | "$meshconv" -owrite >/dev/null)
cp "$build/shapeview/shapeview" "$build/rendrv/librendrv.so" "$build/rendrv/librendrv_video.so" "$program/"
export MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null

mean_ms() {  # command...: mean wall time in milliseconds over $runs runs
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1 </dev/null || true; done
  end=$(date +%s%N)
  echo "scale=1; ($end - $start) / $runs / 1000000" | bc
}
viewer() { (cd "$program" && BRAKKON_QUIT_AFTER_FRAMES=1 ./shapeview bench.p3d -windowed); }

echo "2,000-triangle textured model, mean of $runs runs:"
sv=$(mean_ms viewer)
f3=$(mean_ms f3d --output "$work/f3d.png" "$editor/bench.3ds")
echo "  shapeview to first frame  $sv ms"
echo "  f3d --output              $f3 ms"
echo "  ratio                     $(echo "scale=2; $sv / $f3" | bc)"
