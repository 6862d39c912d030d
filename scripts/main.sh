#!/usr/bin/env bash
# The main job: builds the tool kit and writes the sample game folder, then runs
# the tools on it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKON_TESTS=OFF >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs.
cmake --build build/release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

game="$PWD/sample-game"
rm -rf "$game"
program=$(build/release/sample/mksample "$game")
echo "Sample game folder: $game"

# meshconv converts the sample's 3DS car into a P3D model in the EDITOR folder;
# it starts two levels below the game root and reads the file names it asks
# for from standard input.
kit="$PWD"
(cd "$program" && printf 'samplecar\nsamplecar\n' | "$kit/build/release/meshconv/meshconv" -sgs -owrite)

# shapeview shows the converted car in a window: the program and the render
# driver are copied into the program folder (two levels below the root) and
# scripts/show-model.sh runs the viewer for a few seconds, under a virtual
# display when there is none, saves its window and closes it; the window is
# left as a PNG beside the sample folder.
if [ -x build/release/shapeview/shapeview ]; then
  cp build/release/shapeview/shapeview build/release/rendrv/librendrv.so build/release/rendrv/librendrv_video.so "$program/"
  show=(scripts/show-model.sh "$program" samplecar.p3d "$game/shapeview.xwd")
  if [ -n "${DISPLAY:-}" ]; then "${show[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${show[@]}"; fi
  build/release/sample/dumppng "$game/shapeview.xwd" "$PWD/sample-shapeview.png"
  echo "shapeview: its window is in $PWD/sample-shapeview.png; last log lines:"
  tail -n 3 "$program/shapeview.log"
else
  echo "shapeview is not built (its input, sound and ambience services are missing)"
fi

# An editor edits a sample file in a window as a user would: the script drives
# xdotool's mouse and keys (under a virtual display when there is none) and the
# changed file is the proof. run_editor <program> <folder> <script> <edited file>
run_editor() {
  local name=$1 editor="$game/Tools/$2" script=$3 file="$game/TrkData/Tiles/$4"
  [ -x "build/release/$name/$name" ] || return 0
  cp "build/release/$name/$name" build/release/rendrv/librendrv.so build/release/rendrv/librendrv_video.so "$editor/"
  cp "$file" "$game/$4.before"
  local edit=("$script" "$editor" "$game/$name.xwd")
  if [ -n "${DISPLAY:-}" ]; then "${edit[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${edit[@]}"; fi
  if cmp -s "$game/$4.before" "$file"; then
    echo "$name saved no change"
    exit 1
  fi
  echo "$name: screen saved in $game/$name.xwd; the changed file:"
  diff "$game/$4.before" "$file" || true
}

# plantforge opens the sample tile street.bfl: the first set's probability, a
# third set, saved into the tile; its window, with the new set's area and the
# swaying shrub in the middle of the tile, is left as a PNG beside the sample
# folder.
run_editor plantforge Plantforge scripts/edit-vegetation.sh street.bfl
if [ -f "$game/plantforge.xwd" ]; then
  build/release/sample/dumppng "$game/plantforge.xwd" "$PWD/sample-plantforge.png"
  echo "plantforge: its window is in $PWD/sample-plantforge.png"
fi

# stuntforge opens the sample tile minijump.bfl: a third stunt set, its score, a
# box lifted with the mouse, saved into minijump.bst; its window, with the set
# slider and its number "3/3" at the top, is left as a PNG beside the sample
# folder.
run_editor stuntforge Stuntforge scripts/edit-stunts.sh minijump.bst
if [ -f "$game/stuntforge.xwd" ]; then
  build/release/sample/dumppng "$game/stuntforge.xwd" "$PWD/sample-stuntforge.png"
  echo "stuntforge: its window is in $PWD/sample-stuntforge.png"
fi

# tileview shows the sample's checkpoint tile gate.bfl (a name below
# TRKDATA/TILES) the same way, with its red checkpoint area and level-of-detail
# panel (the AI links wait for N); its window is left as a PNG beside the sample
# folder.
if [ -x build/release/tileview/tileview ]; then
  cp build/release/tileview/tileview build/release/rendrv/librendrv.so build/release/rendrv/librendrv_video.so "$program/"
  show=(scripts/show-model.sh "$program" gate.bfl "$game/tileview.xwd" tileview TileView)
  if [ -n "${DISPLAY:-}" ]; then "${show[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${show[@]}"; fi
  build/release/sample/dumppng "$game/tileview.xwd" "$PWD/sample-tileview.png"
  echo "tileview: its window is in $PWD/sample-tileview.png; last log lines:"
  tail -n 3 "$program/tileview.log"
else
  echo "tileview is not built (its input, sound and ambience services are missing)"
fi

# The modeller filter plug-in, loaded by its small test host, imports the car
# into the host's scene and exports it again. The host's folder (settings file
# and filters/p3d.cfg naming the game folder) lives in the build folder.
host="$PWD/build/release/zmodeler-host"
mkdir -p "$host/filters" "$host/config/brakkon-modkit"
printf '[paths]\nzmodeler = %s\n' "$host" >"$host/config/brakkon-modkit/settings.ini"
{ printf '%s' "$game"; head -c $((260 - ${#game})) /dev/zero; } >"$host/filters/p3d.cfg"
XDG_CONFIG_HOME="$host/config" build/release/modelfilter/zmtesthost build/release/modelfilter/libmodelfilter.so \
  roundtrip "$game/Editor/samplecar.p3d" "$game/Editor/samplecar-filter.p3d"
