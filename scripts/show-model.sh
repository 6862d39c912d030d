#!/usr/bin/env bash
# show-model.sh <program folder> <file> <screen file> [<viewer> <window title>]:
# runs the viewer (shapeview on a model unless another is named, e.g. tileview
# on a tile) on the file "-windowed" for a few seconds (OpenAL's null output:
# the machine may have no sound card), saves its window (xwd) and sends SIGTERM,
# which SDL turns into the window's close message; the viewer then shuts down
# normally and ends with 1. Needs a display (main.sh starts one with xvfb-run
# when there is none).
set -euo pipefail
program=$1 model=$2 screen=$3
viewer=${4:-shapeview} title=${5:-"Shapeview - P3D model viewer"}
ALSOFT_DRIVERS=null "$program/$viewer" "$model" -windowed &
pid=$!
sleep 5
xwd -silent -name "$title" -out "$screen"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { echo "$viewer ended with $status"; exit 1; }
