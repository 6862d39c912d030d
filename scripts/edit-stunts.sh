#!/usr/bin/env bash
# edit-stunts.sh <program folder> <screen file>: opens the sample tile
# minijump.bfl in stuntforge "-windowed" and edits it as a user would, with
# xdotool's mouse and keys: adds a stunt set, types its score, lifts its second
# box with Shift and the mouse, saves (answering the overwrite question), saves
# its window (xwd) and leaves with Escape; stuntforge then ends with 1. Needs a
# display (main.sh starts one with xvfb-run when there is none).
set -euo pipefail
program=$1 screen=$2
source "$(dirname "$0")/editor-session.sh"
start_editor "$program/stuntforge" "Stuntforge" minijump.bfl
click 553 132                                  # "Add stunt": a copy of the last set
click 590 221                                  # the score field: typing starts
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
xwd -silent -id "$window" -out "$screen"         # the window: the tile, its boxes and the page
keys Escape                                    # nothing unsaved: the editor ends
end_editor
