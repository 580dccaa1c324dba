#!/usr/bin/env bash
# A deployment tool starts the installer and the uninstaller with -silent and no console: whatever
# goes wrong, nothing waits for a person, the status says what happened and the log says why.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
export TAV_TEST_NO_WINDOW=1
C=$WINEPREFIX/drive_c
RUN_LOG=$SCRATCH/run.log
RUN_LOG_WIN=$(tav_winpath "$RUN_LOG")

# silent_case WHAT STATUS LOG-REGEX EXE ARGS...: started straight from the shell, no console. Neither
# the dialog hook nor the window is reached (the hook records every dialog a program would show, the
# window records itself before it would open), the status is the documented one, the log says why.
silent_case() {
  local what=$1 status=$2 why=$3; shift 3
  clear_logs
  rm -f "$RUN_LOG"
  run_desktop "$@" -log "$RUN_LOG_WIN"
  expect_status "$status" "$what"
  if [ -s "$DIALOG_LOG" ]; then fail "$what: a dialog or the window was reached:"$'\n'"$(cat "$DIALOG_LOG")"
  else pass "$what: no dialog, no window"; fi
  expect_log_match "$RUN_LOG" "$why" "$what: the log says why"
  expect_log_match "$RUN_LOG" "ends with status $status[[:space:]]*\$" "$what: the log gives the status"
}

# An installer whose package data was cut short.
size=$(stat -c %s "$SETUP")
head -c $((size - 1000)) "$SETUP" >"$SCRATCH/Truncated.exe"

# The installer's failures before it changes anything, one row each: what, status, the log's why, arguments.
cases=(
  "-installpath whose parent is missing|2|The provided instalation path is invalid!|-installpath C:\\NoSuchParent\\App"
  "-option that is not a number|2|The provided parameters are invalid!|-option x TRUE"
  "-help|0|Avalabile Parameters:|-help"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what status why args <<<"$row"
  # shellcheck disable=SC2086 # the row's arguments are words
  silent_case "$what" "$status" "$why" "$SETUP" -silent $args
done
silent_case "a damaged installer" 1 '<!> This installer is damaged' "$SCRATCH/Truncated.exe" -silent

# An older version over a newer one: refused with its own status, unless -force says install it.
KEY=$SAMPLE_KEY
tav_wine reg add "$KEY" /v DisplayName /d "newer" /f >/dev/null 2>&1
tav_wine reg add "$KEY" /v DisplayVersion /d "9.0" /f >/dev/null 2>&1
silent_case "an older version over a newer one" 1638 'Installed version is newer: The version of this application' \
  "$SETUP" -silent
[ "$(reg_value "$KEY" DisplayVersion)" = "9.0" ] && pass "the newer version's record is kept" ||
  fail "the record changed: $(reg_value "$KEY" DisplayVersion)"
silent_case "an older version with -force" 0 '-force installs it' "$SETUP" -silent -force
[ "$(reg_value "$KEY" DisplayVersion)" = "1.2.0" ] && pass "-force installed the older version" ||
  fail "after -force the record says $(reg_value "$KEY" DisplayVersion)"

# A second copy of the installer while the first runs (held where its window would be).
RELEASE=$SCRATCH/release
TAV_TEST_HOLD_UNTIL=$(tav_winpath "$RELEASE") tav_wine "$SETUP" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do grep -q '^window' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
silent_case "a second copy of the installer" 1618 'Program is already running' "$SETUP" -silent
touch "$RELEASE"
wait "$first"

# A log that cannot be written: said nowhere a person would have to answer; the install goes on.
clear_logs
run_desktop "$SETUP" -silent -log 'C:\NoSuchFolder\sub\install.log'
expect_status 0 "an unwritable log"
[ ! -s "$DIALOG_LOG" ] && pass "an unwritable log: no dialog, no window" ||
  fail "an unwritable log: reached $(cat "$DIALOG_LOG")"

# The uninstaller: a report that is missing, and one whose application cannot be ended.
INSTALL=$(local_appdata)/TavrenSoftware/Quillfetcher
cp "$INSTALL/Uninstall.exe" "$SCRATCH/Uninstall.exe"
silent_case "the uninstaller without its report" 1 'no install report file' \
  "$SCRATCH/Uninstall.exe" -silent -r 'C:\NoSuchFolder\InstallReport.ini'
(cd "$INSTALL" && tav_wine "$INSTALL/Quillrun.exe" >/dev/null 2>&1 </dev/null) &
for _ in $(seq 100); do [ -n "$(prefix_pids 'Quillrun\.exe')" ] && break; sleep 0.1; done
TAV_TEST_SHELL_DRYRUN=1 TAV_TEST_SHELL_LOG=$(tav_winpath "$SHELL_LOG") \
  silent_case "the uninstaller while the application cannot be ended" 32 'is still running .* and could not be ended' \
  "$SCRATCH/Uninstall.exe" -silent -r "$(tav_winpath "$INSTALL/InstallReport.ini")"
for p in $(prefix_pids 'Quillrun\.exe'); do kill "$p" 2>/dev/null; done
key_exists "$KEY" && pass "the record stays for a retry" || fail "the record is gone"
tav_wine "$INSTALL/Uninstall.exe" -silent >/dev/null 2>&1
wait_for_chain "clean-up"
finish
