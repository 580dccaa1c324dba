#!/usr/bin/env bash
# "Package Info" opens the package sheet; "Copy" puts its whole text on the clipboard and says
# "Copied!". Without an earlier installation and with one.
source "$(dirname "$0")/support/wizard_session.sh"
CLIP=$TAV_TEST_BIN/tools/clipboard.exe

local_win=$(tav_winpath "$LOCAL")
arrow=$'\xF0\x9F\xA2\x82'

expected_sheet() { # install path, custom path allowed, then the earlier installation's lines (if any)
  local path=$1 custom=$2; shift 2
  printf '%s\n' "$arrow Program information" "Program name: Quillfetch" "Complete name: Quillfetcher" "Identity: Quillfetch" \
    "Install path: $path" "Version: 1.2.0.0" "" \
    "$arrow Publisher information" "Publisher: Tavren Software" "Publisher folder: TavrenSoftware" "Help link: https://www.tavrensoftware.com/apps/" \
    "Support link: https://www.tavrensoftware.com/contact/" "Update link: https://www.tavrensoftware.com/apps/" "" \
    "$arrow Executable information" "AppData directory: $local_win\\TavrenSoftware\\Quillfetch\\" \
    "Executable name: Quillrun.exe" "Executable location: ${path%\\}\\Quillrun.exe" "" \
    "$arrow Installation options" "Add uninstaller: true" "Add registry record: true" "" \
    "$arrow Additional options" "Desktop shortcut: true" "Start menu shortcut: true" "Has EULA: true" "$@" "" \
    "$arrow User settings" "Allow shortcuts: true" "Allow custom Path: $custom" "Allow extensions: false" \
    "Allow options: false" "" \
    "$arrow Installation settings" "Install Support: 2" "Install Pick: 2" "" \
    "$arrow Installer Information" "Installer: Tavs Installer" "Version: 1.8.0" "Publisher: Tavren Software" ""
}

copy_sheet() { # what
  wiz_click info
  sheet=$(wiz_wait_window 'Installer Package Information') && pass "$1: the sheet opens" || fail "$1: no sheet"
  wiz_park_pointer
  import -window "$sheet" "$SCRATCH/before.png"
  wiz_click copy
  wiz_park_pointer
  import -window "$sheet" "$SCRATCH/after.png"
  # The Copy button shows "Copied!" with its tick: its part of the sheet changed.
  local changed
  changed=$(compare -metric AE "$SCRATCH/before.png" "$SCRATCH/after.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 50 ] 2>/dev/null && pass "$1: Copy shows its confirmation" || fail "$1: Copy looks the same ($changed)"
  COPIED=$(tav_wine "$CLIP" 2>/dev/null | tr -d '\r')
  wiz_click sheetclose
  # The system takes the closed sheet's window away a little later.
  for _ in $(seq 50); do [ -z "$(wiz_find 'Installer Package Information')" ] && break; sleep 0.1; done
  [ -z "$(wiz_find 'Installer Package Information')" ] && pass "$1: Close closes the sheet" || fail "$1: the sheet stays"
}

tav_wine reg delete "$KEY" /f >/dev/null 2>&1
rm -rf "$INSTALL"
wiz_start "$SETUP"
copy_sheet "first install"
want=$(expected_sheet "" true)
if [ "$COPIED" = "$want" ]; then pass "first install: the clipboard holds the sheet's lines"
else fail "first install: clipboard differs:"$'\n'"$(diff <(echo "$want") <(echo "$COPIED"))"; fi
wiz_stop

# An earlier installation adds its block and fixes the path (no other folder is offered).
TAV_TEST_NO_WINDOW=1 run_desktop "$SETUP" -silent
expect_status 0 "earlier installation"
install_win=$(tav_winpath "$INSTALL")\\
wiz_start "$SETUP"
copy_sheet "update"
want=$(expected_sheet "$install_win" false "" "$arrow Previous installation [UPDATE]" "Install location: $install_win" \
  "Install version: 1.2.0" "Install kind: 2" "Override install: yes")
if [ "$COPIED" = "$want" ]; then pass "update: the clipboard holds the sheet's lines"
else fail "update: clipboard differs:"$'\n'"$(diff <(echo "$want") <(echo "$COPIED"))"; fi
wiz_stop
wineserver -k 2>/dev/null || true
tav_wine reg delete "$KEY" /f >/dev/null 2>&1
rm -rf "$INSTALL" "$LOCAL/../Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk"
finish
