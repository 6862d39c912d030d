#!/usr/bin/env bash
# edit-vegetation.sh <program folder> <screen file>: opens the sample tile
# street.bfl in plantforge "-windowed" and edits it as a user would, with
# xdotool's mouse and keys: types a new probability for the first set, adds a
# set, saves (answering the overwrite question), saves its window (xwd) and
# closes it; plantforge then ends with 1. Needs a display (main.sh
# starts one with xvfb-run when there is none).
set -euo pipefail
program=$1 screen=$2
source "$(dirname "$0")/editor-session.sh"
start_editor "$program/plantforge" "Plantforge" street.bfl
click 580 324                                   # the probability field: typing starts
keys End BackSpace BackSpace BackSpace BackSpace 0 period 7 5 Return
sleep 0.5
click 534 32                                    # "Add set"
click 218 448                                   # "Save tile": the file exists, so it asks
keys Left Left Return                           # "Yes"
sleep 1
xwd -silent -id "$window" -out "$screen"         # the window: the tile, the new set's area and plant
kill -TERM "$pid"                               # the window's close: nothing unsaved
end_editor
