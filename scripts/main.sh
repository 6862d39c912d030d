#!/usr/bin/env bash
# The main job: builds the tool kit and writes the sample game folder, then runs
# the tools on it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAKKON_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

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
  cp build/release/shapeview/shapeview build/release/rendrv/librendrv.so "$program/"
  show=(scripts/show-model.sh "$program" samplecar.p3d "$game/shapeview.xwd")
  if [ -n "${DISPLAY:-}" ]; then "${show[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${show[@]}"; fi
  build/release/sample/dumppng "$game/shapeview.xwd" "$PWD/sample-shapeview.png"
  echo "shapeview: its window is in $PWD/sample-shapeview.png; last log lines:"
  tail -n 3 "$program/shapeview.log"
else
  echo "shapeview is not built (its input, sound and ambience services are missing)"
fi

# plantforge opens the sample tile street.bfl in a window and
# scripts/edit-vegetation.sh edits it as a user would (xdotool's mouse and keys,
# under a virtual display when there is none): the first set's probability, a
# third set, saved into the tile. The changed tile file is the proof.
if [ -x build/release/plantforge/plantforge ]; then
  editor="$game/Tools/Plantforge"
  cp build/release/plantforge/plantforge build/release/rendrv/librendrv.so "$editor/"
  cp "$game/TrkData/Tiles/street.bfl" "$game/street.bfl.before"
  edit=(scripts/edit-vegetation.sh "$editor" "$game/plantforge.xwd")
  if [ -n "${DISPLAY:-}" ]; then "${edit[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${edit[@]}"; fi
  if cmp -s "$game/street.bfl.before" "$game/TrkData/Tiles/street.bfl"; then
    echo "plantforge saved no change"
    exit 1
  fi
  echo "plantforge: screen saved in $game/plantforge.xwd; the tile file's change:"
  diff "$game/street.bfl.before" "$game/TrkData/Tiles/street.bfl" || true
fi

# stuntforge opens the sample tile minijump.bfl in a window and
# scripts/edit-stunts.sh edits it as a user would (xdotool's mouse and keys, under
# a virtual display when there is none): a third stunt set, its score, a box
# lifted with the mouse, saved. The changed stunt file is the proof.
if [ -x build/release/stuntforge/stuntforge ]; then
  editor="$game/Tools/Stuntforge"
  cp build/release/stuntforge/stuntforge build/release/rendrv/librendrv.so "$editor/"
  cp "$game/TrkData/Tiles/minijump.bst" "$game/minijump.bst.before"
  edit=(scripts/edit-stunts.sh "$editor" "$game/stuntforge.xwd")
  if [ -n "${DISPLAY:-}" ]; then "${edit[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${edit[@]}"; fi
  if cmp -s "$game/minijump.bst.before" "$game/TrkData/Tiles/minijump.bst"; then
    echo "stuntforge saved no change"
    exit 1
  fi
  echo "stuntforge: screen saved in $game/stuntforge.xwd; the stunt file's change:"
  diff "$game/minijump.bst.before" "$game/TrkData/Tiles/minijump.bst" || true
fi

# tileview shows the sample's checkpoint tile gate.bfl (a name below
# TRKDATA/TILES) the same way, with its red checkpoint area and level-of-detail
# panel (the AI links wait for N); its window is left as a PNG beside the sample
# folder.
if [ -x build/release/tileview/tileview ]; then
  cp build/release/tileview/tileview build/release/rendrv/librendrv.so "$program/"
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
