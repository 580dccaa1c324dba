# Sourced by the Wine helpers: one private prefix per build tree, never ~/.wine.
TAV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TAV_WINE_ROOT=${TAV_WINE_ROOT:-$TAV_ROOT/build/wine}
export WINEPREFIX=${WINEPREFIX:-$TAV_WINE_ROOT/prefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# Never offer to install Mono or Gecko (with a display that offer is a modal window), and write no
# menu entries into the home folder: they appear late and outlive the shortcuts a test removes.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
# Wine maps desktop and documents to $HOME: keep them out of the real home.
export HOME=$TAV_WINE_ROOT/home
mkdir -p "$HOME"

tav_wine() {
  if command -v wine64 >/dev/null 2>&1 && [ -x "$(command -v wine64)" ]; then wine64 "$@"; else wine "$@"; fi
}

# Creates the prefix once (serialised between parallel test processes) and keeps one
# wineserver alive while programs keep coming (a minute after the last one ends), so that every
# program start does not pay for a new server. Everything started under the lock gets the
# lock's descriptor closed, or the server would hold it forever.
tav_wine_init() {
  mkdir -p "$TAV_WINE_ROOT"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tav-ready" ]; then
      tav_wine wineboot -i >/dev/null 2>&1 9>&-
      for face in 'Segoe UI' 'Segoe UI Semibold' 'Segoe UI Light'; do
        tav_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'DejaVu Sans' /f \
          >/dev/null 2>&1 9>&-
      done
      touch "$WINEPREFIX/.tav-ready"
    fi
    # Japanese, Chinese and Korean text in the faces the programs use: GDI links them to the CJK
    # face install-deps.sh installs (the programs fall back to it themselves too). Done once,
    # also in a prefix made before this step existed.
    if [ ! -f "$WINEPREFIX/.tav-fonts-1" ]; then
      for face in 'Segoe UI' 'Segoe UI Semibold' 'Segoe UI Bold' 'Segoe UI Light' 'DejaVu Sans' 'Tahoma' \
        'MS Shell Dlg' 'MS Shell Dlg 2'; do
        tav_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
          /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 9>&-
      done
      touch "$WINEPREFIX/.tav-fonts-1"
    fi
    # Returns at once (status 2) when the server already runs.
    wineserver -p60 >/dev/null 2>&1 9>&- || true
    # Start Wine's own services now, detached from the caller's output: started by a test,
    # they would keep the test's output pipe open and the test runner would wait forever.
    tav_wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  ) 9>"$TAV_WINE_ROOT/.lock"
}

# Converts a Unix path to the Windows path Wine gives it.
# Asked again when the answer is empty: under load a winepath start has been seen to fail once.
tav_winpath() {
  local path _
  for _ in 1 2 3; do
    path=$(tav_wine winepath -w "$1" 2>/dev/null | tr -d '\r')
    [ -n "$path" ] && { printf '%s\n' "$path"; return 0; }
    sleep 0.5
  done
  return 1
}

# Gives the caller a virtual display when it has none, so that a test run started on its own
# (ctest without scripts/test.sh) still shows its windows somewhere: one Xvfb per prefix, shared
# by the run's programs and ended with the run's Wine server. Call it after tav_wine_init.
# Without Xvfb nothing happens: the UI tests then fail and say that there is no display.
# The ctest process this shell runs under, if any.
tav_ctest_pid() {
  local p=$$
  while [ "${p:-0}" -gt 1 ]; do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = ctest ] && { echo "$p"; return; }
    p=$(awk '{ print $4 }' "/proc/$p/stat" 2>/dev/null)
  done
}

tav_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null 2>&1 || return 0
  local state="$TAV_WINE_ROOT/display" n pid
  exec 8>"$TAV_WINE_ROOT/.display-lock"
  flock 8
  if [ -f "$state" ] && read -r n pid <"$state" && kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=":$n"
  else
    for n in $(seq 90 140); do
      { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
      # Detached from the caller's output: the test runner waits for every holder of its pipe.
      setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 8>&- &
      pid=$!
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null || continue
      echo "$n $pid" >"$state"
      export DISPLAY=":$n"
      # Under ctest the display lives as long as the test run: tests end and restart the Wine
      # server (to flush the registry, or in prefixes of their own). Otherwise as long as the server.
      local run
      run=$(tav_ctest_pid)
      if [ -n "$run" ]; then
        setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 2; done; kill "$2"' _ "$run" "$pid" \
          </dev/null >/dev/null 2>&1 8>&- &
      else
        setsid bash -c 'wineserver -w; kill "$1"' _ "$pid" </dev/null >/dev/null 2>&1 8>&- &
      fi
      break
    done
  fi
  exec 8>&-
}
