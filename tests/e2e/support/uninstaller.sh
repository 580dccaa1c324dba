# Sourced: drives the uninstaller's window on the current X display as a person would, with real
# pointer and key events (xdotool). Needs DISPLAY and the Wine helpers (wine-env.sh).
#
#   un_key KEY...             presses keys in the window
#   un_shot FILE              screenshot of the window, the pointer parked in a corner first
#   un_start DIR ARGS...      start DIR\Uninstall.exe from DIR as the list of programs does and
#                             wait for the window (sets UN_WIN); the relaunched copy shows it
#   un_click NAME             click a control by its short name (window.sh)
#   un_wait_closed [SECONDS]  wait until the window and every uninstaller process are gone
#   un_copy_gone [SECONDS]    wait until the temporary copy has deleted itself

UN_SCALE_NUM=${UN_SCALE_NUM:-96}

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
un_find() { win_find "$@"; }

# The scale and the frame, for crops of screenshots: the client is 734 wide at 96 per inch.
un_measure() { read -r UN_SCALE_NUM UN_INSET < <(win_scale "$UN_WIN" 734); }

un_scaled() { echo $(( $1 * UN_SCALE_NUM / 96 )); }

un_key() { win_keys "$UN_WIN" "$@"; }

un_shot() { xdotool mousemove 1 1; sleep 0.3; import -window "$UN_WIN" "$1"; }

un_start() { # dir args...
  local dir=$1; shift
  (cd "$dir" && tav_wine "$(tav_winpath "$dir/Uninstall.exe")" "$@" >/dev/null 2>&1 </dev/null &)
  WIN_PLACES=()
  UN_WIN=$(win_wait ' Uninstaller$') || { echo "the uninstaller window did not appear" >&2; return 1; }
  # The first page slides in and the theme settles.
  sleep 1
  un_measure
}

un_click() { win_click "$UN_WIN" "$1"; }

# The uninstaller processes of this Wine prefix (other prefixes on the machine are not ours).
un_pids() {
  local p
  for p in $(pgrep -f -i 'uninstaller_temp\.exe|Uninstall\.exe'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
un_running() { [ -n "$(un_pids)" ]; }

un_wait_closed() { # seconds
  local n=$(( ${1:-20} * 10 ))
  for _ in $(seq "$n"); do
    if ! un_find ' Uninstaller$' >/dev/null && ! un_running; then return 0; fi
    sleep 0.1
  done
  return 1
}

un_copy_gone() { # seconds
  local copy=$1 n=$(( ${2:-15} * 10 ))
  for _ in $(seq "$n"); do
    [ -e "$copy" ] || return 0
    sleep 0.1
  done
  return 1
}

# Ends whatever uninstaller process a failed test left open.
un_stop() {
  local pids
  pids=$(un_pids)
  [ -n "$pids" ] && kill $pids 2>/dev/null
  return 0
}
