# editor-session.sh, sourced by the editors' scripted edits: starts an editor
# "-windowed" on a tile, waits for its window and for the page to fade in, and
# gives the edits their mouse and key steps; end_editor waits for the editor to
# end and requires the exit status 1 of an orderly end.
#   start_editor <program> <window title> <tile>

# Positions on the page: its 640 x 480 space is the window's pixels. The editor
# reads the mouse's movements, not its place: a move from the far corner to the
# window's corner first puts its cursor on that corner, then both go together.
move() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.3; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.5; }
# Keys are held for a moment: the editor reads the keyboard's state, not its events.
keys() { for k in "$@"; do xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.15; done; }

start_editor() {
  editor=$1
  ALSOFT_DRIVERS=null "$editor" "$3" -windowed &
  pid=$!
  window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name "$2" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "$(basename "$editor") opened no window"; kill -TERM "$pid"; exit 1; }
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 5 # the page fades in
  move 639 479
  move 0 0
}

end_editor() {
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 1 ] || { echo "$(basename "$editor") ended with $status"; exit 1; }
}
