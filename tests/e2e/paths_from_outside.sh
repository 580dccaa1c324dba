#!/usr/bin/env bash
# Folders from the command line and from a report are taken in their absolute form: a relative
# -installpath is refused, a variable in it is expanded before anything is written, and a report
# whose folder is not absolute deletes nothing.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
C=$WINEPREFIX/drive_c
WORK=$C/PathWork
KEY=$SAMPLE_KEY
LOCAL_WIN=$(tav_wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
LOCAL=$(tav_wine winepath -u "$LOCAL_WIN" 2>/dev/null | tr -d '\r')
PROFILE=$(dirname "$(dirname "$LOCAL")")
rm -rf "$WORK" "$LOCAL/Quill2"; mkdir -p "$WORK"
tav_wine reg delete "$KEY" /f >/dev/null 2>&1
cp "$TAV_TEST_BIN/QuillfetchSetup.exe" "$WORK/"

# A relative folder would land wherever the installer runs: an invalid command line.
mkdir -p "$WORK/sub"
run_console "$WORK/QuillfetchSetup.exe" -silent -installpath 'sub\App'
expect_status 2 "relative -installpath"
expect_out_line "(!) Attention: The installation path provided is invalid!" "relative -installpath is refused"
[ -z "$(ls -A "$WORK/sub")" ] && pass "nothing made in the working folder" || fail "a folder appeared in the working folder"
tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "a record was written" || pass "no record"

# A variable given literally (no command interpreter expanded it) is expanded before use.
cd "$WORK" && run_desktop "$WORK/QuillfetchSetup.exe" -silent -installpath '%LOCALAPPDATA%\Quill2'; cd - >/dev/null
expect_status 0 "-installpath with a variable"
[ -f "$LOCAL/Quill2/Quillrun.exe" ] && pass "installed into the expanded folder" || fail "not in $LOCAL/Quill2"
[ -z "$(find "$WORK" -name '%*')" ] && pass "no folder named after the variable" || fail "a '%' folder was made"
[ "$(reg_value "$KEY" InstallLocation)" = "$LOCAL_WIN\\Quill2" ] && pass "record holds the absolute folder" ||
  fail "InstallLocation '$(reg_value "$KEY" InstallLocation)'"
[ "$(reg_value "$KEY" UninstallString)" = "\"$LOCAL_WIN\\Quill2\\Uninstall.exe\"" ] && [ "$(reg_value "$KEY" DisplayIcon)" = "$LOCAL_WIN\\Quill2\\Quillrun.exe" ] &&
  pass "uninstall command and icon are absolute" || fail "UninstallString '$(reg_value "$KEY" UninstallString)', DisplayIcon '$(reg_value "$KEY" DisplayIcon)'"
grep -qF "Install Path=$LOCAL_WIN\\Quill2" "$LOCAL/Quill2/InstallReport.ini" && pass "report holds the absolute folder" ||
  fail "report: $(grep 'Install Path' "$LOCAL/Quill2/InstallReport.ini")"

# A report whose folder is not absolute deletes nothing, even run from where it would resolve.
sed 's/^Install Path=.*/Install Path=Quill2/' "$LOCAL/Quill2/InstallReport.ini" >"$WORK/Relative.ini"
cp "$TAV_TEST_BIN/Uninstall.exe" "$LOCAL/Uninstall.exe"
run_console "$LOCAL/Uninstall.exe" -silent -r "$(tav_winpath "$WORK/Relative.ini")"
expect_status 1 "report with a relative Install Path"
expect_out_line "<!> Error: The install report was refused, so nothing was removed: Install Path=Quill2" "says why"
expect_out_line "<!> Error: an error occured" "relative Install Path fails"
[ -f "$LOCAL/Quill2/Quillrun.exe" ] && pass "the installation stays" || fail "files were deleted"
tav_wine reg query "$KEY" >/dev/null 2>&1 && pass "the record stays" || fail "the record was removed"

# An empty Install Path names no folder: skipped, and the data folder still goes.
mkdir -p "$LOCAL/TavrenSoftware/Emptypath" && echo x >"$LOCAL/TavrenSoftware/Emptypath/notes.txt"
printf '[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Emptypath\r\nInstall Path=\r\nData Path=%s\r\n[Installation]\r\nUser Install=1\r\n' \
  "$LOCAL_WIN\\TavrenSoftware\\Emptypath\\" >"$WORK/Empty.ini"
run_console "$LOCAL/Uninstall.exe" -silent -r "$(tav_winpath "$WORK/Empty.ini")"
expect_status 0 "report with an empty Install Path"
expect_out_line "(!) Successfully uninstalled!" "empty Install Path succeeds"
[ ! -e "$LOCAL/TavrenSoftware/Emptypath" ] && pass "the data folder went" || fail "the data folder stays"

rm -rf "$WORK" "$LOCAL/Quill2" "$LOCAL/Uninstall.exe" "$PROFILE/Desktop/Quillfetch.lnk" \
  "$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk"
tav_wine reg delete "$KEY" /f >/dev/null 2>&1
finish
