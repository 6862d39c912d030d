#!/usr/bin/env bash
# edit-stunts.sh <program folder> <screen file>: opens the sample tile
# minijump.bfl in stuntforge "-windowed" and edits it as a user would, with
# xdotool's mouse and keys: adds a stunt set, types its score, lifts its second
# box with Shift and the mouse, saves (answering the overwrite question), saves
# the screen (xwd) and leaves with Escape; stuntforge then ends with 1. Needs a
# display (main.sh starts one with xvfb-run when there is none).
set -euo pipefail
program=$1 screen=$2
ALSOFT_DRIVERS=null "$program/stuntforge" minijump.bfl -windowed &
pid=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name "Stuntforge" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "stuntforge opened no window"; kill -TERM "$pid"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null || true
sleep 5 # the page fades in

# Positions on the page: its 640 x 480 space is the window's pixels. The editor
# reads the mouse's movements, not its place: a move from the far corner to the
# window's corner first puts its cursor on that corner, then both go together.
move() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.3; }
move 639 479
move 0 0
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.5; }
# Keys are held for a moment: the editor reads the keyboard's state, not its events.
keys() { for k in "$@"; do xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.15; done; }
click 553 158                                  # "Add stunt": a copy of the last set
click 590 247                                  # the score field: typing starts
keys End BackSpace BackSpace BackSpace BackSpace 7 5 0 Return
sleep 0.5
keys 2                                         # box 2 is edited
sleep 0.3
move 250 300
xdotool keydown shift mousedown 1
sleep 0.3
move 250 280
move 250 260
xdotool mouseup 1 keyup shift                  # lifted by 2 units
sleep 0.5
click 553 94                                   # "Save stunts": the file exists, so it asks
keys Left Left Return                          # "Yes"
sleep 1
xwd -root -silent -out "$screen"
keys Escape                                    # nothing unsaved: the editor ends
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { echo "stuntforge ended with $status"; exit 1; }
