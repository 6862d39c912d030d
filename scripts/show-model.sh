#!/usr/bin/env bash
# show-model.sh <program folder> <model> <screen file>: runs shapeview on the
# model "-windowed" for a few seconds (OpenAL's null output: the machine may
# have no sound card), saves its window (xwd) and sends SIGTERM, which SDL turns
# into the window's close message; the viewer then shuts down normally and ends
# with 1. Needs a display (main.sh starts one with xvfb-run when there is none).
set -euo pipefail
program=$1 model=$2 screen=$3
ALSOFT_DRIVERS=null "$program/shapeview" "$model" -windowed &
pid=$!
sleep 5
xwd -silent -name "Shapeview - P3D model viewer" -out "$screen"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { echo "shapeview ended with $status"; exit 1; }
