#!/usr/bin/env bash
# An earlier installation recorded in the uninstall records: the installer takes its folder and
# hive, asks before putting an older version over a newer one, and restarts elevated for a
# machine-wide record.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
BOTH=$TAV_TEST_BIN/BothtypesSetup.exe
export TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=yes

UNINSTALL='SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
QUILL_KEY="HKCU\\$UNINSTALL\\Quillfetch"
BOTH_USER_KEY="HKCU\\$UNINSTALL\\Bothtypes"
BOTH_MACHINE_KEY="HKLM\\$UNINSTALL\\Bothtypes"
QUESTION='Installed version is newer|The version of this application you are installing is older than the present version on this computer. Continue anyways?|YesNo'
EARLIER=$SCRATCH/earlier
mkdir -p "$EARLIER"
EARLIER_WIN=$(tav_winpath "$EARLIER")

remove_records() {
  for key in "$QUILL_KEY" "$BOTH_USER_KEY" "$BOTH_MACHINE_KEY"; do tav_wine reg delete "$key" /f >/dev/null 2>&1; done
}
# plant KEY VERSION [LOCATION]: an uninstall record as an earlier install left it.
plant() {
  tav_wine reg delete "$1" /f >/dev/null 2>&1
  tav_wine reg add "$1" /v DisplayName /d "earlier" /f >/dev/null 2>&1
  [ -n "$2" ] && tav_wine reg add "$1" /v DisplayVersion /d "$2" /f >/dev/null 2>&1
  [ -n "${3:-}" ] && tav_wine reg add "$1" /v InstallLocation /d "$3" /f >/dev/null 2>&1
}
remove_records
trap remove_records EXIT

# Nothing recorded: a plain first install.
run_desktop "$SETUP"
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPath= .* Title=Quillfetcher$' "no record: no update, no folder"
expect_no_log_match "$DIALOG_LOG" '^Installed version is newer' "no record: no question"

# The installed version against the package's 1.2.0.0: only a newer one asks.
for version in 1.3 1.2.1 1.10.0 2; do
  clear_logs
  plant "$QUILL_KEY" "$version" "$EARLIER_WIN"
  run_desktop "$SETUP"
  expect_log_line "$DIALOG_LOG" "$QUESTION" "installed $version is newer: asked"
  expect_log_match "$DIALOG_LOG" "^window\\|.* InstallPick=2 InstallPath=${EARLIER_WIN//\\/\\\\} .*Title=Quillfetcher - Update to new version\$" \
    "installed $version: updates the earlier folder"
done
for version in 1.2 1.2.0.0 1.1.9 1.2.0 0.9; do
  clear_logs
  plant "$QUILL_KEY" "$version" "$EARLIER_WIN"
  run_desktop "$SETUP"
  expect_no_log_match "$DIALOG_LOG" '^Installed version is newer' "installed $version: not asked"
  expect_log_match "$DIALOG_LOG" '^window\|.*Title=Quillfetcher - Update to new version$' "installed $version: an update"
done

# No ends the program before anything else; Yes (above) goes on.
clear_logs
plant "$QUILL_KEY" 1.3 "$EARLIER_WIN"
TAV_TEST_DIALOG_ANSWER=no run_desktop "$SETUP"
expect_status 1638 "No to the question: an older version refused over a newer one"
expect_log_line "$DIALOG_LOG" "$QUESTION" "asked before ending"
expect_no_log_match "$DIALOG_LOG" '^window' "No ends the program without a window"

# A version text that is no version does not stop the installer; it counts as not newer.
for version in 1.3-beta "v2" "1..3"; do
  clear_logs
  plant "$QUILL_KEY" "$version" "$EARLIER_WIN"
  run_desktop "$SETUP"
  expect_status 0 "installed '$version'"
  expect_no_log_match "$DIALOG_LOG" '^Installed version is newer' "installed '$version': not asked"
  expect_log_match "$DIALOG_LOG" '^window\|.*Title=Quillfetcher - Update to new version$' "installed '$version': goes on as an update"
done

# A record without a version or a folder is still an earlier installation.
clear_logs
plant "$QUILL_KEY" ""
run_desktop "$SETUP"
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPath= .*Title=Quillfetcher - Update to new version$' "bare record: update, default folder"

# "-force" suppresses the question only beside another running instance.
clear_logs
plant "$QUILL_KEY" 1.3 "$EARLIER_WIN"
RELEASE=$SCRATCH/release
TAV_TEST_HOLD_UNTIL=$(tav_winpath "$RELEASE") tav_wine "$SETUP" >/dev/null 2>&1 &
first=$!
for _ in $(seq 200); do grep -q '^window' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
clear_logs
run_desktop "$SETUP" -force
expect_log_match "$DIALOG_LOG" '^window\|.* ForceMode=1 .*Update to new version$' "-force beside a running instance: force mode"
expect_no_log_match "$DIALOG_LOG" '^Installed version is newer' "-force beside a running instance: not asked"
touch "$RELEASE"
wait "$first"
clear_logs
run_desktop "$SETUP" -force
expect_log_line "$DIALOG_LOG" "$QUESTION" "a lone -force is still asked"
expect_log_match "$DIALOG_LOG" '^window\|.* ForceMode=0 ' "a lone -force: no force mode"
remove_records

# A package that allows both types follows the hive of the earlier installation.
clear_logs
plant "$BOTH_USER_KEY" 1.0
run_console "$BOTH" -alluser
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPick=2 .*Update to new version$' "user record: this-user update, -alluser refused"
expect_out_line "(!) Installation does not allow changing install type." "-alluser is refused after a user record"
tav_wine reg delete "$BOTH_USER_KEY" /f >/dev/null 2>&1

clear_logs
plant "$BOTH_MACHINE_KEY" 1.0 "$EARLIER_WIN"
plant "$BOTH_USER_KEY" 1.0
run_desktop "$BOTH" -user
expect_log_match "$DIALOG_LOG" "^window\\|.* InstallPick=1 InstallPath=${EARLIER_WIN//\\/\\\\} .*Update to new version\$" \
  "machine record wins over a user record; administrator: all-users update"
expect_no_log_match "$SHELL_LOG" 'runas' "an administrator is not restarted"

# Without administrator rights a machine-wide record restarts elevated, before the command line is read.
clear_logs
TAV_TEST_NOT_ADMIN=1 TAV_TEST_SHELL_DRYRUN=1 TAV_TEST_SHELL_LOG=$(tav_winpath "$SHELL_LOG") run_desktop "$BOTH" -silent -ad
expect_status 0 "restart for a machine record"
expect_log_line "$SHELL_LOG" "runas|$(tav_winpath "$BOTH")|-alluser -force -lang en -silent -ad||shown" "restarted elevated with -alluser -force first, and the language chosen"
expect_no_log_match "$DIALOG_LOG" '^window' "the old process opens no window"
[ ! -d "$WINEPREFIX/drive_c/Program Files/Bothtypes" ] && pass "the old process installs nothing" || fail "installed before restarting"

remove_records
finish
