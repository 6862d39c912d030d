#!/usr/bin/env bash
# edit-vegetation.sh <program folder> <screen file>: opens the sample tile
# street.bfl in plantforge "-windowed" and edits it as a user would, with
# xdotool's mouse and keys: types a new probability for the first set, adds a
# set, saves (answering the overwrite question), saves the screen (xwd) and
# closes the window; plantforge then ends with 1. Needs a display (main.sh
# starts one with xvfb-run when there is none).
set -euo pipefail
program=$1 screen=$2
ALSOFT_DRIVERS=null "$program/plantforge" street.bfl -windowed &
pid=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name "Plantforge" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "plantforge opened no window"; kill -TERM "$pid"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null || true
sleep 5 # the page fades in

# Positions on the page: its 640 x 480 space is the window's pixels. The editor
# reads the mouse's movements, not its place: a move from the far corner to the
# window's corner first puts its cursor on that corner, then both go together.
move() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.3; }
move 639 479
move 0 0
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.5; }
click 580 324                                   # the probability field: typing starts
xdotool key --delay 150 End BackSpace BackSpace BackSpace BackSpace 0 period 7 5 Return
sleep 0.5
click 534 58                                    # "Add set"
click 218 448                                   # "Save tile": the file exists, so it asks
xdotool key --delay 250 Left Left Return        # "Yes"
sleep 1
xwd -root -silent -out "$screen"
kill -TERM "$pid"                               # the window's close: nothing unsaved
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { echo "plantforge ended with $status"; exit 1; }
