# Sourced: what the drivers of both programs' windows share. Controls are found in the running
# window by the names a screen reader hears (tests/tools/a11y_find), so a script clicks where the
# control is, at any scale; the windows' own pixels (96 per inch) still serve to crop screenshots.
#
#   win_find PATTERN            ids of visible top-level windows whose name matches
#   win_wait PATTERN [TRIES]    waits (0.1 s a try) for such a window, prints its id
#   win_scale WINDOW WIDTH96    prints "SCALE INSET": dots per inch and frame width of a window
#                               whose client is WIDTH96 wide at 96 per inch
#   win_click WINDOW NAME       clicks the shown control of that short name (table below)
#   win_keys WINDOW KEY...      presses keys (xdotool key names) in that window

# The scripts' short names of the controls they click, as ROLE:NAME queries of the accessible tree.
declare -A WIN_CONTROLS=(
  [next]="button:Next" [install]="button:Install" [close]="button:Close" [previous]="button:Previous"
  [info]="button:Package Info" [alluser]="button:All users installation" [thisuser]="button:Only for this user"
  [terminate]="button:Terminate All" [agree]="radio:Agree" [disagree]="radio:Disagree"
  [path]="edit:Installation path" [desktop]="check:Desktop" [startmenu]="check:Start Menu"
  [run]="button:Open application" [cleanup]="button:Delete temporary files"
  [uninstall]="button:Uninstall" [appdata]="check:Remove leftover program data"
  [copy]="button:Copy" [sheetclose]="button:Close" [titleclose]="caption:Close"
)
# These never move while their window lives (a page's controls move with their page): each
# window is asked for their place once, since every question starts a Windows process. The
# programs' starts empty the cache: the X server gives a new program's window an ended one's id.
WIN_FIXED=" next install close previous info uninstall copy sheetclose titleclose "
declare -A WIN_PLACES=()
A11Y_FIND=${TAV_TEST_BIN:-${TAV_ROOT:-.}/build/windows/test-bin}/tools/a11y_find.exe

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

# Sets WIN_AT to "X Y", the screen centre of the window's shown control NAME. A control that is
# still sliding in or waiting for its page is asked for again for a few seconds.
win_locate() { # window name
  local query=${WIN_CONTROLS[$2]:?unknown control $2} key="$1/$2" title
  WIN_AT=${WIN_PLACES[$key]:-}
  [ -n "$WIN_AT" ] && return 0
  title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
  for _ in $(seq 15); do
    WIN_AT=$(tav_wine "$A11Y_FIND" "$title" "$query" 2>/dev/null </dev/null | tr -d '\r')
    if [[ $WIN_AT =~ ^-?[0-9]+\ -?[0-9]+$ ]]; then
      [[ $WIN_FIXED == *" $2 "* ]] && WIN_PLACES[$key]=$WIN_AT
      return 0
    fi
    sleep 0.2
  done
  WIN_AT=""
  return 1
}

win_click() { # window name
  if ! win_locate "$1" "$2"; then
    local what="no shown control '${WIN_CONTROLS[$2]}' ($2) in the window '$(xdotool getwindowname "$1" 2>/dev/null)'"
    if declare -F fail >/dev/null; then fail "$what"; else echo "$what" >&2; fi
    return 1
  fi
  xdotool mousemove ${WIN_AT} sleep 0.15 click 1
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
