#!/usr/bin/env bash
# The uninstaller's start-up: finding and checking the report, its command line, and reports
# that try to make it delete more than the installation.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
UNINSTALL=$TAV_TEST_BIN/Uninstall.exe
C=$WINEPREFIX/drive_c
WORK=$C/ReportTests
rm -rf "$WORK"; mkdir -p "$WORK/app" "$WORK/elsewhere"
win() { tav_winpath "$1"; }
PROFILE_WIN=$(tav_wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')

report() { # file version install-path [installation-section]
  { printf '[Report]\r\n'
    [ -n "$2" ] && printf 'Report Version=%s\r\n' "$2"
    printf '[Application]\r\nName=Reporttest\r\nInstall Path=%s\r\nData Path=%s\r\nExecutable=%s\\Quillrun.exe\r\n' "$3" "" "$3"
    printf '[Configuration]\r\nShortcut-Menu=true\r\nShortcut-Desktop=0\r\n'
    [ "${4:-yes}" = yes ] && printf '[Installation]\r\nUser Install=1\r\nRegistry Record=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Reporttest\r\nRegistry HIVE=HKEY_CURRENT_USER\r\n'
  } >"$1"
}

# Report versions other than exactly 1.0.0, and an empty report, stop before anything is deleted:
# the window's start says so in a dialog, a silent run in a line and status 1, never a window.
for v in 1.0.1 1.0 1.0.0.0 "" empty; do
  clear_logs
  echo keep >"$WORK/app/file.txt"
  if [ "$v" = empty ]; then : >"$WORK/InstallReport.ini"; else report "$WORK/InstallReport.ini" "$v" "$(win "$WORK/app")"; fi
  run_desktop "$UNINSTALL" -r "$(win "$WORK/InstallReport.ini")"
  expect_log_line "$DIALOG_LOG" "Error|The installer report version is mismatched. Installation cannot continue|OK" "version '$v' is refused"
  clear_logs
  run_console "$UNINSTALL" -silent -r "$(win "$WORK/InstallReport.ini")"
  expect_status 1 "silent, version '$v'"
  expect_out_line "<!> Error: The installer report version is mismatched. Installation cannot continue" "silent, version '$v' says why"
  [ -f "$DIALOG_LOG" ] && fail "silent, version '$v' opened a dialog: $(cat "$DIALOG_LOG")" || pass "silent, version '$v': no dialog"
  [ -f "$WORK/app/file.txt" ] && pass "version '$v': nothing deleted" || fail "version '$v' deleted files"
done

# No report anywhere.
clear_logs
(cd "$WORK/elsewhere" && tav_wine "$UNINSTALL" >/dev/null 2>&1)
expect_log_line "$DIALOG_LOG" "Error|The uninstaller cannot start as there is no install report file avalabile|OK" "no report"
clear_logs
(cd "$WORK/elsewhere" && tav_wine cmd /c "$(win "$UNINSTALL")" -silent >"$SCRATCH/out" 2>/dev/null </dev/null)
STATUS=$?
OUT=$(tr -d '\r' <"$SCRATCH/out")
expect_status 1 "silent, no report"
expect_out_line "<!> Error: The uninstaller cannot start as there is no install report file avalabile" "silent, no report says so"
[ -f "$DIALOG_LOG" ] && fail "silent, no report opened a dialog" || pass "silent, no report: no dialog"

# The working directory's last file containing "InstallReport" is taken; -r as the last
# argument counts as no -r.
report "$WORK/elsewhere/old-InstallReport.ini" 1.0.0 'C:\First'
report "$WORK/elsewhere/zz-InstallReport.ini" 1.0.0 'C:\Second'
clear_logs
(cd "$WORK/elsewhere" && tav_wine "$UNINSTALL" -start -r >/dev/null 2>&1)
expect_log_match "$DIALOG_LOG" '^window\|StartPage=3 .*Report=C:\\ReportTests\\elsewhere\\zz-InstallReport\.ini$' \
  "last matching report in the working directory (made absolute), -r at the end ignored"

# Command line: "/start" is "-start", "-START" is nothing; -closeafterfinish, -keepappdata.
report "$WORK/app/InstallReport.ini" 1.0.0 "$(win "$WORK/app")"
R=$(win "$WORK/app/InstallReport.ini")
declare -A cmd_cases=(
  ["/start"]="StartPage=3 AutoDelete=0 CloseAfterFinish=0 RemoveProgramData=1"
  ["-START"]="StartPage=1 AutoDelete=0 CloseAfterFinish=0 RemoveProgramData=1"
  ["-closeafterfinish -keepappdata"]="StartPage=1 AutoDelete=0 CloseAfterFinish=1 RemoveProgramData=0"
)
for args in "${!cmd_cases[@]}"; do
  clear_logs
  # shellcheck disable=SC2086
  (cd "$WORK/elsewhere" && tav_wine "$UNINSTALL" $args -r "$R" >/dev/null 2>&1)
  expect_log_match "$DIALOG_LOG" "^window\\|${cmd_cases[$args]} " "$args"
done

# -help at a prompt: eighteen pieces (the original eleven with "-log" and "-lang" before the empty
# last one, then the exit statuses an uninstall can end with).
run_console "$UNINSTALL" -help -r "$R"
mapfile -t lines <"$OUT_FILE"
[ "${#lines[@]}" -eq 18 ] && [ "${lines[9]}" = "-r <filename> -> Load installer report" ] &&
  [ "${lines[10]}" = "-log <FILE> -> Append a log of the uninstall to FILE" ] &&
  [ "${lines[11]:0:13}" = "-lang <CODE> " ] &&
  [ "$(printf '%s\n' "${lines[@]:12:5}" | sed 's/ ->.*//' | tr '\n' ' ')" = "0 1 32 1602 1618 " ] &&
  [ -z "${lines[17]}" ] && pass "uninstaller help" || fail "uninstaller help: ${#lines[@]} lines: $OUT"

# Tampered reports: the profile or a drive root as the install folder delete nothing there.
for target in "$PROFILE_WIN" 'C:\'; do
  report "$WORK/app/InstallReport.ini" 1.0.0 "$target"
  before=$(find "$C/users" -maxdepth 3 | wc -l)
  run_console "$UNINSTALL" -silent -r "$R"
  expect_status 1 "report pointing at $target"
  expect_out_line "<!> Error: an error occured" "report pointing at $target fails"
  after=$(find "$C/users" -maxdepth 3 | wc -l)
  [ "$before" = "$after" ] && [ -d "$C/windows" ] && pass "nothing deleted under $target" || fail "files went missing under $target"
done

# Without an "Installation" section the record name is empty: nothing leaves the registry.
tav_wine reg add 'HKCU\SOFTWARE\Reporttest' /v keep /d 1 /f >/dev/null 2>&1
mkdir -p "$WORK/app2"
report "$WORK/app2/InstallReport.ini" 1.0.0 'C:\ReportTests\app2-already-gone' no
run_console "$UNINSTALL" -silent -r "$(win "$WORK/app2/InstallReport.ini")"
expect_status 0 "report without Installation section"
expect_out_line "(!) Successfully uninstalled!" "uninstall without record succeeds"
tav_wine reg query 'HKCU\SOFTWARE\Reporttest' >/dev/null 2>&1 && pass "registry untouched" || fail "a key was removed"
tav_wine reg delete 'HKCU\SOFTWARE\Reporttest' /f >/dev/null 2>&1

# -ad: the executable deletes itself about three seconds after the program ended.
cp "$UNINSTALL" "$WORK/elsewhere/SelfDelete.exe"
report "$WORK/app/InstallReport.ini" 1.0.0 "$(win "$WORK/app")"
(cd "$WORK/elsewhere" && tav_wine "$WORK/elsewhere/SelfDelete.exe" -ad -r "$R" >/dev/null 2>&1)
[ -f "$WORK/elsewhere/SelfDelete.exe" ] && pass "still there right after the end" || fail "deleted too early"
for _ in $(seq 50); do [ -f "$WORK/elsewhere/SelfDelete.exe" ] || break; sleep 0.2; done
[ ! -f "$WORK/elsewhere/SelfDelete.exe" ] && pass "-ad deleted the executable" || fail "-ad left the executable"

rm -rf "$WORK"
finish
