#!/usr/bin/env bash
# Screenshots of the installer's nine wizard pages and its package sheet, in the light and the
# dark theme, at 100 % and 150 % (96 and 144 pixels per inch), and in high contrast (black
# scheme over the light theme) at 100 %, on a virtual display. The window is driven with real
# clicks, as a person would.
# Usage: scripts/wizard-screenshots.sh [output folder]   (default: build/screenshots/wizard)
#   Takes the test build's installers from build/windows/test-bin (build the windows preset first).
#   TAV_SHOT_ROUNDS picks the rounds (default "light-96 dark-96 light-144 dark-144 contrast-96").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots/wizard}
bin=${TAV_TEST_BIN:-$root/build/windows/test-bin}
for exe in BothtypesSetup QuillfetchSetup BadcrcSetup; do
  [ -f "$bin/$exe.exe" ] || { echo "no $bin/$exe.exe: build the windows preset first" >&2; exit 1; }
done
mkdir -p "$out"
export TAV_WINE_ROOT=$root/build/wine-shots
source "$root/scripts/wine-env.sh"
unset DISPLAY
source "$root/scripts/xvfb.sh"
source "$root/tests/e2e/support/wizard.sh"
tav_wine_init

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
local_app_data() { tav_wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r'; }

source "$root/scripts/shot-settings.sh"

# Nothing of an earlier round may make the installers see an earlier installation.
forget_installs() {
  for app in Bothtypes Quillfetch Badcrc; do
    tav_wine reg delete "$uninstall_key\\$app" /f >/dev/null 2>&1 || true
  done
  rm -rf "$(tav_wine winepath -u "$(local_app_data)\\TavrenSoftware" 2>/dev/null)"
}

shot() { wiz_park_pointer; wiz_shot "$out/$1-$2.png"; echo "$out/$1-$2.png"; }

round() { # theme dpi
  local tag="$1-$2" quill
  shot_settings "$1" "$2" light
  forget_installs
  wiz_start "$bin/BothtypesSetup.exe"
  shot 1-install-type "$tag"
  wiz_click thisuser
  wiz_click next; sleep 0.5; shot 2-welcome "$tag"
  wiz_click next; sleep 0.5; shot 4-license "$tag"
  wiz_click agree
  wiz_click next; sleep 0.5; shot 5-settings "$tag"
  wiz_click next; sleep 0.5; shot 6-ready "$tag"
  wiz_click info; sleep 1
  wiz_park_pointer; wiz_shot "$out/sheet-$tag.png" "$(wiz_wait_window 'Installer Package Information')"
  echo "$out/sheet-$tag.png"
  wiz_click sheetclose
  wiz_click install; sleep 2; shot 7-installing "$tag"
  sleep 4; shot 8-success "$tag"
  wiz_click close
  wiz_wait_exit 10 || wiz_stop

  # The application runs: the sample installer stops on its processes page.
  quill="$(local_app_data)\\TavrenSoftware\\Bothtypes Test App\\Quillrun.exe"
  tav_wine "$quill" >/dev/null 2>&1 &
  local app=$!
  sleep 2
  wiz_start "$bin/QuillfetchSetup.exe"
  wiz_click next; sleep 0.5; shot 3-processes "$tag"
  wiz_click terminate
  kill "$app" 2>/dev/null || true
  wiz_stop

  # A corrupt payload fails: the error page.
  wiz_start "$bin/BadcrcSetup.exe" -start
  sleep 6; shot 9-error "$tag"
  wiz_stop
  wineserver -k 2>/dev/null || true
}

for r in ${TAV_SHOT_ROUNDS:-light-96 dark-96 light-144 dark-144 contrast-96}; do
  round "${r%-*}" "${r#*-}"
done
# The prefix keeps its own colours for the next run.
shot_settings light 96
