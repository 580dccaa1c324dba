#!/usr/bin/env bash
# Installing over an earlier installation of the same package: the report the first install
# wrote, the update that finds it through the uninstall record, and the report updated in place.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
export TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=yes

C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
REPORT=$INSTALL/InstallReport.ini
KEY=$SAMPLE_KEY
cleanup() { tav_wine reg delete "$KEY" /f >/dev/null 2>&1; rm -rf "$INSTALL"; }
cleanup
trap cleanup EXIT

# A first install for this user into the default folder.
run_console "$SETUP" -silent
expect_status 0 "first install"
local_win=$(tav_winpath "$LOCAL")
printf '%s\r\n' \
  '[Report]' \
  'File Type=Tavren Software Installer Report' \
  'Installer=Tavren Software Installer' \
  'Version=1.8.0' \
  'Report Version=1.0.0' \
  '[Application]' \
  'Name=Quillfetch' \
  "Install Path=$local_win\\TavrenSoftware\\Quillfetcher\\" \
  "Data Path=$local_win\\TavrenSoftware\\Quillfetch\\" \
  "Executable=$local_win\\TavrenSoftware\\Quillfetcher\\Quillrun.exe" \
  '[Configuration]' \
  'Shortcut-Menu=1' \
  'Shortcut-Desktop=1' \
  'Options=false,false,false' \
  'Extensions=false,false,false' \
  'Language=en' \
  '[Installation]' \
  'Has EULA=1' \
  'User Install=1' \
  'Registry Record=SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Quillfetch' \
  'Registry HIVE=HKEY_CURRENT_USER' >"$SCRATCH/expected.ini"
if cmp -s "$REPORT" "$SCRATCH/expected.ini"; then pass "the report is the documented one, byte for byte"
else fail "report differs:"$'\n'"$(diff <(tr -d '\r' <"$SCRATCH/expected.ini") <(tr -d '\r' <"$REPORT"))"; fi

# The next start finds the installation through its record; the same version asks nothing.
clear_logs
run_desktop "$SETUP"
install_win=$(tav_winpath "$INSTALL")
expect_log_match "$DIALOG_LOG" "^window\\|.* InstallPick=2 InstallPath=${install_win//\\/\\\\}\\\\ .*Title=Quillfetcher - Update to new version\$" \
  "the earlier installation is found with its folder"
expect_no_log_match "$DIALOG_LOG" '^Installed version is newer' "same version: not asked"

# Something newer is recorded: a silent run asks nobody and installs over it only with -force
# (without, it is refused: silent_failures), updating the report in place.
sed -i 's/^Name=Quillfetch\r$/Name=Quillfetch\r\nCustom=kept\r/' "$REPORT"
tav_wine reg add "$KEY" /v DisplayVersion /d 1.3 /f >/dev/null 2>&1
clear_logs
run_console "$SETUP" -silent -force
expect_status 0 "update over a newer version with -force"
expect_no_log_match "$DIALOG_LOG" '^Installed version is newer' "a silent run asks nothing before installing over 1.3"
expect_out_line "(!) Installation successfull" "the update installs"
version=$(tav_wine reg query "$KEY" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '$1=="DisplayVersion" {print $3}')
[ "$version" = "1.2.0" ] && pass "the record carries the package version again" || fail "DisplayVersion '$version'"
grep -q $'^Custom=kept\r$' "$REPORT" && pass "other keys of the report stay" || fail "Custom key lost"
if [ "$(grep -v '^Custom=' "$REPORT")" = "$(cat "$SCRATCH/expected.ini")" ]; then pass "every report key rewritten in place"
else fail "updated report:"$'\n'"$(cat "$REPORT")"; fi
finish
