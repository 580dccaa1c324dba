#!/usr/bin/env bash
# Screenshots of the uninstaller's five pages, in the light and the dark theme, at 100 % and
# 150 % (96 and 144 pixels per inch), and in high contrast (black scheme) at 100 %, on a
# virtual display. The sample is installed for real and
# the window is driven with real clicks, as a person would.
# Usage: scripts/uninstaller-screenshots.sh [output folder]   (default: build/screenshots/uninstaller)
#   TAV_SHOT_ROUNDS picks the rounds (default "light-96 dark-96 light-144 dark-144 contrast-96").
#   Takes the test build's sample installer from build/windows/test-bin (build the windows preset first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots/uninstaller}
bin=${TAV_TEST_BIN:-$root/build/windows/test-bin}
[ -f "$bin/QuillfetchSetup.exe" ] || { echo "no $bin/QuillfetchSetup.exe: build the windows preset first" >&2; exit 1; }
mkdir -p "$out"
export TAV_WINE_ROOT=$root/build/wine-shots
source "$root/scripts/wine-env.sh"
unset DISPLAY
source "$root/scripts/xvfb.sh"
source "$root/tests/e2e/support/uninstaller.sh"
tav_wine_init
# Wine lacks "timeout", which the uninstaller's self-removal runs.
[ -f "$WINEPREFIX/drive_c/windows/system32/timeout.exe" ] || cp "$bin/tools/timeout.exe" "$WINEPREFIX/drive_c/windows/system32/"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillfetch'
local_app_data() { tav_winpath "$(tav_wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"; }
unix_path() { tav_wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }

source "$root/scripts/shot-settings.sh"

install_sample() {
  local base
  base=$(unix_path "$(tav_wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')\\TavrenSoftware")
  rm -rf "$base"
  tav_wine reg delete "$key" /f >/dev/null 2>&1 || true
  tav_wine "$bin/QuillfetchSetup.exe" -silent >/dev/null 2>&1
  INSTALL=$base/Quillfetcher
  mkdir -p "$base/Quillfetch" && echo "user data" >"$base/Quillfetch/notes.txt"
}

shot() { un_shot "$out/$1-$2.png"; echo "$out/$1-$2.png"; }

round() { # theme dpi
  local tag="$1-$2" app
  shot_settings "$1" "$2"
  install_sample
  # The application runs, so the Uninstall button stops on the Processes page first.
  tav_wine "$(tav_winpath "$INSTALL/Quillrun.exe")" >/dev/null 2>&1 &
  app=$!
  sleep 2
  un_start "$INSTALL"
  shot 1-welcome "$tag"
  un_click uninstall; sleep 1; shot 2-processes "$tag"
  un_click terminate
  wait "$app" 2>/dev/null || true
  un_click uninstall; sleep 1.4; shot 3-uninstall "$tag"
  sleep 3; shot 4-success "$tag"
  un_click close
  un_wait_closed 20 || un_stop

  # A report that names a protected folder: the Fail page.
  install_sample
  sed -i "s|^Install Path=.*|Install Path=C:\\\\windows|" "$INSTALL/InstallReport.ini"
  un_start "$INSTALL"
  un_click uninstall; sleep 5; shot 5-fail "$tag"
  un_click close
  un_wait_closed 20 || un_stop
  wineserver -k 2>/dev/null || true
}

for r in ${TAV_SHOT_ROUNDS:-light-96 dark-96 light-144 dark-144 contrast-96}; do
  round "${r%-*}" "${r#*-}"
done
# The prefix keeps its own colours for the next run.
shot_settings light 96
