# Sourced after support/wizard.sh: drives the uninstaller's window on the current X display as a
# person would, with the wizard's pointer and key helpers (the two windows share a client width).
#
#   un_start DIR ARGS...      start DIR\Uninstall.exe from DIR as the list of programs does and
#                             wait for the window (sets WIZ_WIN); the relaunched copy shows it
#   un_click NAME             click a control by its name in the table below
#   un_wait_closed [SECONDS]  wait until the window and every uninstaller process are gone
#   un_copy_gone [SECONDS]    wait until the temporary copy has deleted itself

# Centres of the window's controls in client pixels at 96 per inch.
declare -A UN_AT=(
  [uninstall]="656 427" [close]="656 427" [appdata]="300 277" [terminate]="471 344"
)

un_start() { # dir args...
  local dir=$1; shift
  (cd "$dir" && tav_wine "$(tav_winpath "$dir/Uninstall.exe")" "$@" >/dev/null 2>&1 </dev/null &)
  WIZ_WIN=$(wiz_wait_window ' Uninstaller$') || { echo "the uninstaller window did not appear" >&2; return 1; }
  # The first page slides in and the theme settles.
  sleep 1
  wiz_measure "$WIZ_WIN"
}

un_click() {
  local at=${UN_AT[$1]:?unknown control $1}
  wiz_click_at "$WIZ_WIN" ${at}
}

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
    if ! wiz_find ' Uninstaller$' >/dev/null && ! un_running; then return 0; fi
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
