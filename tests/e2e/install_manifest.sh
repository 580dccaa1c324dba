#!/usr/bin/env bash
# The installer records what it places before placing it; an uninstall that cannot read that
# record deletes nothing of the folder. Options after a quoted folder with a trailing backslash
# are kept.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
rm -rf "$C/Games" "$C/Target" "$C/Quoted"

# An extraction that fails halfway is rolled back: the folder it made goes with its manifest.
mkdir -p "$C/Target"
run_console "$TAV_TEST_BIN/BadcrcSetup.exe" -silent -installpath 'C:\Target\App'
expect_status 1 "an archive with a damaged entry"
[ ! -e "$C/Target/App" ] && pass "nothing of the failed install is left" || fail "left: $(find "$C/Target/App" | head)"
tav_wine reg delete "$KEY\\Badcrc" /f >/dev/null 2>&1

# A folder the user had, its manifest gone: the uninstall deletes nothing of it and says why.
mkdir -p "$C/Games" && echo mine >"$C/Games/save.dat"
run_console "$SETUP" -silent -installpath 'C:\Games'
expect_status 0 "install into an existing folder"
rm -f "$C/Games/InstallManifest.txt"
cp "$TAV_TEST_BIN/Uninstall.exe" "$C/Target/Uninstall.exe"
run_console "$C/Target/Uninstall.exe" -silent -r 'C:\Games\InstallReport.ini'
expect_status 1 "uninstall without the manifest"
expect_out_line '<!> Error: The install manifest could not be read, so nothing of the install folder was deleted: C:\Games\InstallManifest.txt' \
  "says why"
expect_out_line "<!> Error: an error occured" "fails"
[ -f "$C/Games/save.dat" ] && [ -f "$C/Games/Quillrun.exe" ] && [ -f "$C/Games/Uninstall.exe" ] &&
  pass "nothing of the folder was deleted" || fail "left in C:\\Games: $(ls "$C/Games")"

# A quoted folder that ends in a backslash ends at the quote; "-ad" after it still counts.
mkdir -p "$C/Quoted"
printf '@"%s" -installpath "C:\\Quoted\\My App\\" -ad\r\n' "$(tav_winpath "$SETUP")" >"$C/Quoted/run.bat"
clear_logs
(cd "$C/Quoted" && tav_wine cmd /c run.bat >/dev/null 2>&1 </dev/null)
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPath=C:\\Quoted\\My App\\ .* AutoDelete=1 ' \
  "the folder and the option after it"

PROFILE=$(tav_wine winepath -u "$(tav_wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')" 2>/dev/null | tr -d '\r')
rm -rf "$C/Games" "$C/Target" "$C/Quoted" "$PROFILE/Desktop/Quillfetch.lnk" \
  "$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk"
tav_wine reg delete "$KEY\\Quillfetch" /f >/dev/null 2>&1
finish
