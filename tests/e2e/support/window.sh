# Sourced: what the drivers of both programs' windows share. The windows are laid out in client
# pixels at 96 per inch; these turn such positions into pointer positions on the X display.
#
#   win_find PATTERN            ids of visible top-level windows whose name matches
#   win_wait PATTERN [TRIES]    waits (0.1 s a try) for such a window, prints its id
#   win_scale WINDOW WIDTH96    prints "SCALE INSET": dots per inch and frame width of a window
#                               whose client is WIDTH96 wide at 96 per inch
#   win_click_at WINDOW X Y SCALE INSET
#   win_keys WINDOW KEY...      presses keys (xdotool key names) in that window

win_find() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

win_wait() {
  local id="" n=${2:-300}
  for _ in $(seq "$n"); do
    id=$(win_find "$1" | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

win_scale() {
  local WIDTH HEIGHT scale s
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  scale=$(( (WIDTH * 96 + $2 / 2) / $2 ))
  # Frames are a few pixels: round to the nearest of the usual steps.
  for s in 96 120 144 168 192; do
    if [ $((scale - s)) -ge -8 ] && [ $((scale - s)) -le 12 ]; then scale=$s; fi
  done
  echo "$scale $(( (WIDTH - $2 * scale / 96) / 2 ))"
}

win_click_at() {
  xdotool mousemove --window "$1" $(( $2 * $4 / 96 + $5 )) $(( $3 * $4 / 96 + $5 )) sleep 0.15 click 1
  sleep 0.4
}

win_keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  shift
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}
