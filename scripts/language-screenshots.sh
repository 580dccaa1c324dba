#!/usr/bin/env bash
# Screenshots of the wizard's pages, its package sheet and the uninstaller's pages in other
# languages (default German and Japanese) at 150 % in the light theme, clicked through on a
# virtual display by the names a screen reader hears in that language.
# Usage: scripts/language-screenshots.sh [output folder]   (default: build/screenshots/languages)
#   TAV_SHOT_LANGUAGES picks the languages (codes with a table below; default "de ja"),
#   TAV_SHOT_ROUNDS the rounds (default "light-144").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots/languages}
bin=${TAV_TEST_BIN:-$root/build/windows/test-bin}
for exe in BothtypesSetup BadcrcSetup; do
  [ -f "$bin/$exe.exe" ] || { echo "no $bin/$exe.exe: build the windows preset first" >&2; exit 1; }
done
mkdir -p "$out"
export TAV_WINE_ROOT=$root/build/wine-shots
source "$root/scripts/wine-env.sh"
unset DISPLAY
source "$root/scripts/xvfb.sh"
source "$root/tests/e2e/support/wizard.sh"
source "$root/scripts/shot-settings.sh"
tav_wine_init

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
local_app_data() { tav_wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r'; }

# Per language: the controls' names as the window's texts give them, and its windows' names.
names_de() {
  WIN_CONTROLS+=([next]="button:Weiter" [install]="button:Installieren" [close]="button:Schließen"
    [info]="button:Paketinfo" [thisuser]="button:Nur für diesen Benutzer" [agree]="radio:Ich stimme zu"
    [sheetclose]="button:Schließen" [uninstall]="button:Deinstallieren")
  SHEET='Informationen zum Installationspaket'
}
names_ja() {
  WIN_CONTROLS+=([next]="button:次へ" [install]="button:インストール" [close]="button:閉じる"
    [info]="button:パッケージ情報" [thisuser]="button:このユーザーのみ" [agree]="radio:同意する"
    [sheetclose]="button:閉じる" [uninstall]="button:アンインストール")
  SHEET='インストール パッケージの情報'
}

start() { # exe args...: the window of the program just started (its name holds the application's)
  local exe=$1; shift
  WIZ_EXE=$(basename "$exe")
  tav_wine "$exe" "$@" >/dev/null 2>&1 </dev/null &
  WIZ_PID=$!
  WIN_PLACES=()
  WIZ_WIN=$(win_wait 'Bothtypes|Quillfetch') || { echo "no window of $WIZ_EXE" >&2; return 1; }
  sleep 1.5
}

shot() { wiz_park_pointer; import -window "${3:-$WIZ_WIN}" "$out/$1-$2.png"; echo "$out/$1-$2.png"; }

round() { # language theme dpi
  local tag="$1-$2-$3" sheet
  shot_settings "$2" "$3" light
  for app in Bothtypes Badcrc; do tav_wine reg delete "$uninstall_key\\$app" /f >/dev/null 2>&1 || true; done
  rm -rf "$(tav_wine winepath -u "$(local_app_data)\\TavrenSoftware" 2>/dev/null)"
  start "$bin/BothtypesSetup.exe" -lang "$1"
  shot 1-install-type "$tag"
  win_click "$WIZ_WIN" thisuser
  win_click "$WIZ_WIN" next; sleep 0.5; shot 2-welcome "$tag"
  win_click "$WIZ_WIN" next; sleep 0.5; shot 4-license "$tag"
  win_click "$WIZ_WIN" agree
  win_click "$WIZ_WIN" next; sleep 0.5; shot 5-settings "$tag"
  win_click "$WIZ_WIN" next; sleep 0.5; shot 6-ready "$tag"
  win_click "$WIZ_WIN" info; sleep 1
  sheet=$(win_wait "$SHEET")
  shot sheet "$tag" "$sheet"
  win_click "$sheet" sheetclose
  win_click "$WIZ_WIN" install; sleep 2; shot 7-installing "$tag"
  sleep 4; shot 8-success "$tag"
  win_click "$WIZ_WIN" close
  wiz_wait_exit 10 || wiz_stop

  # The uninstaller of that install speaks its language without being told.
  local folder
  folder=$(tav_wine winepath -u "$(local_app_data)\\TavrenSoftware\\Bothtypes Test App" 2>/dev/null)
  (cd "$folder" && tav_wine Uninstall.exe >/dev/null 2>&1 &)
  WIZ_EXE=uninstaller_temp.exe WIN_PLACES=()
  WIZ_WIN=$(win_wait 'Bothtypes') && sleep 1.5
  shot u1-welcome "$tag"
  win_click "$WIZ_WIN" uninstall; sleep 1; shot u3-uninstall "$tag"
  sleep 4; shot u4-success "$tag"
  win_click "$WIZ_WIN" close
  sleep 2
  tav_wine taskkill /f /im uninstaller_temp.exe >/dev/null 2>&1 || true

  start "$bin/BadcrcSetup.exe" -start -lang "$1"
  sleep 6; shot 9-error "$tag"
  wiz_stop
  wineserver -k 2>/dev/null || true
}

for language in ${TAV_SHOT_LANGUAGES:-de ja}; do
  "names_${language//-/_}"
  for r in ${TAV_SHOT_ROUNDS:-light-144}; do round "$language" "${r%-*}" "${r#*-}"; done
done
shot_settings light 96
