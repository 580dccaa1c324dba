# Sourced: drives the installer's wizard window on the current X display as a person would,
# with real pointer and key events (xdotool). Needs DISPLAY and the Wine helpers (wine-env.sh).
#
#   wiz_start EXE ARGS...     start the installer, wait for its window (sets WIZ_PID, WIZ_WIN)
#   wiz_click NAME            click a control by its short name (window.sh), the sheet's too
#   wiz_key KEY...            press keys in the wizard window (xdotool key names)
#   wiz_type TEXT             type text into the focused control
#   wiz_shot FILE             screenshot of the wizard window
#   wiz_dialog TITLE          wait for a message box with that title (sets WIZ_DIALOG)
#   wiz_answer KEY            press a key in that message box (Return for its default button)
#   wiz_wait_exit [SECONDS]   wait for the installer process to end (sets WIZ_STATUS)

# The package sheet's controls among the short names of window.sh (the rest are the wizard's).
WIZ_SHEET_CONTROLS=" copy sheetclose "

WIZ_SCALE_NUM=${WIZ_SCALE_NUM:-96}

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
wiz_find() { win_find "$@"; }
wiz_wait_window() { win_wait "$@"; }

wiz_start() {
  local exe=$1; shift
  WIZ_EXE=$(basename "$exe")
  tav_wine "$exe" "$@" >/dev/null 2>&1 </dev/null &
  WIZ_PID=$!
  WIN_PLACES=()
  WIZ_WIN=$(wiz_wait_window ' Installer') || { echo "the wizard window did not appear" >&2; return 1; }
  # The first page slides in and the theme settles.
  sleep 1
  wiz_measure "$WIZ_WIN"
}

# The scale and the frame, for crops of screenshots: the client is 734 wide at 96 per inch.
wiz_measure() { # window
  read -r WIZ_SCALE_NUM WIZ_INSET < <(win_scale "$1" 734)
}

wiz_scaled() { echo $(( $1 * WIZ_SCALE_NUM / 96 )); }

wiz_click() {
  if [[ $WIZ_SHEET_CONTROLS == *" $1 "* ]]; then
    local sheet
    sheet=$(wiz_wait_window 'Installer Package Information') || { echo "no package sheet" >&2; return 1; }
    win_click "$sheet" "$1"
    return
  fi
  win_click "$WIZ_WIN" "$1"
}

wiz_key() { win_keys "$WIZ_WIN" "$@"; }

wiz_type() { xdotool type --delay 30 -- "$1"; sleep 0.3; }

# Moves the pointer into a corner, so that no hover or tooltip shows in a screenshot.
wiz_park_pointer() { xdotool mousemove 1 1; sleep 0.3; }

wiz_shot() { # file [window]
  import -window "${2:-$WIZ_WIN}" "$1"
}

# The message dialog draws its title inside and leaves its window's caption empty: it is the
# visible window without a name that is not the wizard, once the dialog log names the title.
wiz_dialog() { # title [tries]
  local id n=${2:-100}
  WIZ_DIALOG=""
  for _ in $(seq "$n"); do
    if [ -f "${DIALOG_LOG:-}" ] && tail -1 "$DIALOG_LOG" | grep -qF "$1|"; then
      for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
        [ "$id" != "${WIZ_WIN:-}" ] && WIZ_DIALOG=$id
      done
      [ -n "$WIZ_DIALOG" ] && return 0
    fi
    sleep 0.1
  done
  return 1
}

wiz_answer() { # key
  xdotool windowfocus --sync "$WIZ_DIALOG" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
  # The system takes a closed box's window away a little later; until then it still covers
  # the wizard and would take the next click.
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^$' 2>/dev/null | grep -qx "$WIZ_DIALOG" || break
    sleep 0.1
  done
  sleep 0.3
}

wiz_wait_exit() { # seconds
  local n=$(( ${1:-20} * 10 ))
  for _ in $(seq "$n"); do
    kill -0 "$WIZ_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$WIZ_PID" 2>/dev/null; then WIZ_STATUS=running; return 1; fi
  wait "$WIZ_PID"
  WIZ_STATUS=$?
}

# Ends the installer if a test left it open (the Windows process too, or the next start of the
# same executable would meet it as "already running").
wiz_stop() {
  if [ -n "${WIZ_PID:-}" ] && kill -0 "$WIZ_PID" 2>/dev/null; then
    kill "$WIZ_PID" 2>/dev/null || true
    wait "$WIZ_PID" 2>/dev/null || true
  fi
  [ -n "${WIZ_EXE:-}" ] && tav_wine taskkill /f /im "$WIZ_EXE" >/dev/null 2>&1 || true
}
