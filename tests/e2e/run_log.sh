#!/usr/bin/env bash
# "-log FILE": what an administrator reads when an install or uninstall went wrong on a machine.
# A silent install, a failed one that rolls back, an all-users install through its elevated
# restart and a silent uninstall through its temporary copy, each into a log file in a folder
# whose name has a blank; both processes of a restart write into the one file.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
LOGS=$C/Install\ Logs
LOGS_WIN='C:\Install Logs'
LOCAL=$(local_appdata)
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
USER_KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
MACHINE_KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
forget() {
  rm -rf "$C/LogTest" "$INSTALL" "$LOGS"
  tav_wine reg delete "$USER_KEY\\Quillfetch" /f >/dev/null 2>&1
  tav_wine reg delete "$USER_KEY\\Badcrc" /f >/dev/null 2>&1
  tav_wine reg delete "$MACHINE_KEY\\Bothtypes" /f >/dev/null 2>&1
}
forget
trap forget EXIT
mkdir -p "$LOGS" "$C/LogTest"

STAMP='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} \[[0-9]+\] '
# The log's lines without their time stamps and process ids, carriage returns dropped.
texts() { sed -E "s/$STAMP//" "$1" | tr -d '\r'; }
expect_text() { # log line what
  if texts "$1" | grep -qxF -- "$2"; then pass "$3"; else fail "$3: expected the line '$2' in:"$'\n'"$(texts "$1")"; fi
}
expect_text_match() { # log regex what
  if texts "$1" | grep -qE -- "$2"; then pass "$3"; else fail "$3: expected a line matching '$2' in:"$'\n'"$(texts "$1")"; fi
}
# The process ids that wrote into the log, in the order of their first line.
writers() { sed -nE 's/^[^[]*\[([0-9]+)\] .*/\1/p' "$1" | awk '!seen[$0]++'; }
# The lines one process wrote.
lines_of() { grep -F "] " "$1" | grep -F " [$2] " | sed -E "s/$STAMP//" | tr -d '\r'; }
expect_steps() { # log first last result what: every step from first to last with that result
  local step
  for step in $(seq "$2" "$3"); do
    expect_text_match "$1" "^step $step [A-Za-z ]+: $4 [0-9]+\.[0-9] ms$" "$5: step $step $4, with its duration"
  done
}

# 1. A silent install: the start, the mode, each step with its duration, the console lines, the end.
LOG=$LOGS/install.log
run_console "$SETUP" -silent -log "$LOGS_WIN\\install.log"
expect_status 0 "silent install with a log"
if grep -qvE "$STAMP" "$LOG"; then fail "every line has a time stamp: $(grep -vE "$STAMP" "$LOG" | head -3)"
else pass "every line has a local time stamp and the process id"; fi
expect_text_match "$LOG" '^Tavren Installer 1\.8\.0 for Quillfetcher 1\.2\.0, started as: .*QuillfetchSetup\.exe.* -silent -log "?C:\\Install Logs\\install\.log"?$' \
  "the first line names the program, its version and the command line"
expect_text "$LOG" "mode: silent; install type: this user; administrator: yes" "mode and install type"
expect_steps "$LOG" 1 5 "done in" "silent install"
expect_text "$LOG" "(!) Beginning instalation" "the console lines are in the log"
expect_text "$LOG" "(!) Installation successfull" "the result line"
expect_text_match "$LOG" '^uninstall record written: HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillfetch$' \
  "the record's key"
expect_text "$LOG" "the installer ends with status 0" "the final status"
if iconv -f UTF-8 -t UTF-8 "$LOG" >/dev/null 2>&1; then pass "the log is UTF-8"; else fail "the log is not UTF-8"; fi

# A second run appends to the same file.
before=$(wc -l <"$LOG")
run_console "$SETUP" -help -log "$LOGS_WIN\\install.log"
[ "$(wc -l <"$LOG")" -gt "$before" ] && [ "$(writers "$LOG" | wc -l)" -eq 2 ] && pass "a second run appends" ||
  fail "the second run did not append: $(texts "$LOG" | tail -3)"

# 2. A failed install (an entry whose data does not match its CRC): the step that failed, the
# error's text, what the rollback did, the status.
LOG=$LOGS/failed.log
run_console "$TAV_TEST_BIN/BadcrcSetup.exe" -silent -installpath 'C:\LogTest\Bad' -log "$LOGS_WIN\\failed.log"
expect_status 1 "failed install with a log"
expect_steps "$LOG" 1 2 "done in" "failed install"
expect_steps "$LOG" 3 3 "failed after" "failed install"
expect_text_match "$LOG" '^<!> Error: The package could not be extracted: .*CRC' "the extraction's error text"
expect_text_match "$LOG" '^rollback of the install recorded in .*\\Tavren Installer\\Installs\\Badcrc\\InstallJournal\.txt$' "the rollback starts"
expect_text_match "$LOG" '^rollback: install folder: C:\\LogTest\\Bad$' "the rollback names the install folder"
expect_text_match "$LOG" '^rollback: install folder removed: C:\\LogTest\\Bad\\$' "the rollback removes the folder it made"
expect_text "$LOG" "(!) The installation was rolled back: everything it changed is as it was before" "the rollback's result"
expect_text "$LOG" "the installation failed" "the install's result"
expect_text "$LOG" "the installer ends with status 1" "the final status"
if texts "$LOG" | grep -q '^step 4 '; then fail "no step runs after the failure"; else pass "no step runs after the failure"; fi

# An install folder that is a file: the path and the Windows error code with its text.
printf x >"$C/LogTest/file"
LOG=$LOGS/folder.log
run_console "$SETUP" -silent -installpath 'C:\LogTest\file' -log "$LOGS_WIN\\folder.log"
expect_status 1 "install into a file"
# A file in the way stops the folder's creation itself, before any journal is tried.
expect_text_match "$LOG" '^<!> Error: The install folder could not be created: C:\\LogTest\\file$' "the failure names the path"
expect_text_match "$LOG" '^Windows error [1-9][0-9]*: .+' "the failure's Windows error code and text"

# 3. An all-users install without administrator rights: the elevated restart gets the log's
# path and writes into the same file; the first process tells the status the restart ended with.
LOG=$LOGS/elevated.log
TAV_TEST_NOT_ADMIN=once run_console "$TAV_TEST_BIN/BothtypesSetup.exe" -alluser -silent -installpath 'C:\LogTest\All' \
  -log "$LOGS_WIN\\elevated.log"
expect_status 0 "all-users install through the elevated restart"
mapfile -t pids < <(writers "$LOG")
if [ "${#pids[@]}" -eq 2 ]; then
  pass "both processes write into the one log"
  first=$(lines_of "$LOG" "${pids[0]}") second=$(lines_of "$LOG" "${pids[1]}")
  grep -qxF "mode: silent; install type: all users; administrator: no" <<<"$first" &&
    grep -qxF "(!) Restarting as administrator" <<<"$first" &&
    grep -qE '^restarting elevated: .*BothtypesSetup\.exe -alluser -force -lang en -alluser -silent -installpath C:\\LogTest\\All -log "C:\\Install Logs\\elevated\.log"$' <<<"$first" &&
    grep -qxF "the elevated process ended with status 0" <<<"$first" &&
    grep -qxF "the installer ends with status 0" <<<"$first" &&
    pass "the first process: its mode, the restart with the log's path, the restart's status" ||
    fail "the first process wrote:"$'\n'"$first"
  grep -qxF "mode: silent; install type: all users; administrator: yes" <<<"$second" &&
    [ "$(grep -cE '^step [1-5] [A-Za-z]+: done in' <<<"$second")" -eq 5 ] &&
    grep -qxF "(!) Installation successfull" <<<"$second" &&
    grep -qxF "the installer ends with status 0" <<<"$second" &&
    pass "the elevated process: its mode, every step, its status" || fail "the elevated process wrote:"$'\n'"$second"
else
  fail "expected two processes in the log, got ${#pids[@]}:"$'\n'"$(cat "$LOG" 2>/dev/null)"
fi

# 4. A silent uninstall started from the install folder: the process started and its temporary
# copy write into the one file.
LOG=$LOGS/uninstall.log
run_console "$SETUP" -silent
(cd "$INSTALL" && tav_wine "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent -log "$LOGS_WIN\\uninstall.log" \
  >/dev/null 2>&1 </dev/null)
STATUS=$?
expect_status 0 "silent uninstall with a log"
mapfile -t pids < <(writers "$LOG")
if [ "${#pids[@]}" -eq 2 ]; then
  pass "the uninstaller and its copy write into the one log"
  first=$(lines_of "$LOG" "${pids[0]}") second=$(lines_of "$LOG" "${pids[1]}")
  grep -qE '^continuing from a copy: .*uninstaller_temp\.exe -ad -r ".*InstallReport\.ini" -silent -log "C:\\Install Logs\\uninstall\.log"$' <<<"$first" &&
    grep -qxF "the uninstaller ends with status 0" <<<"$first" &&
    pass "the process started: the copy's command line with the log's path, its status" ||
    fail "the process started wrote:"$'\n'"$first"
  grep -qE '^Tavren Uninstaller 1\.8\.0, started as: .*uninstaller_temp\.exe' <<<"$second" &&
    grep -qxF "mode: silent; install type: this user; administrator: yes" <<<"$second" &&
    [ "$(grep -cE '^step [1-3] [A-Za-z ]+: done in' <<<"$second")" -eq 3 ] &&
    grep -qE "^the manifest's entries removed from the install folder: " <<<"$second" &&
    grep -qE '^uninstall record removed: HKEY_CURRENT_USER\\SOFTWARE\\' <<<"$second" &&
    grep -qxF "(!) Successfully uninstalled!" <<<"$second" &&
    grep -qxF "the uninstaller ends with status 0" <<<"$second" &&
    pass "the copy: its mode, every step and what it removed, its status" || fail "the copy wrote:"$'\n'"$second"
else
  fail "expected two processes in the log, got ${#pids[@]}:"$'\n'"$(cat "$LOG" 2>/dev/null)"
fi
for _ in $(seq 150); do [ -n "$(prefix_pids 'uninstaller_temp\.exe')" ] || break; sleep 0.2; done

# A log that cannot be written is said once and never stops the run; "-log" takes its value, so
# a value that looks like an option is not one.
clear_logs
run_console "$SETUP" -log -start
expect_out_line "<!> Error: The log file cannot be written: -start (not an absolute path)" "a relative path is reported"
expect_log_match "$DIALOG_LOG" '^window\|StartPage=2 ' "the value of -log is not taken for -start"
clear_logs
run_desktop "$SETUP" -log 'C:\LogTest\missing\folder\x.log'
expect_log_match "$DIALOG_LOG" '^Error\|The log file cannot be written: C:\\LogTest\\missing\\folder\\x\.log \(.+\)\|OK$' \
  "from the desktop, a dialog says so"
expect_log_match "$DIALOG_LOG" '^window\|' "and the window opens all the same"
clear_logs
run_desktop "$TAV_TEST_BIN/BadcrcSetup.exe" -silent -installpath 'C:\LogTest\Quiet' -log 'relative.log'
expect_status 1 "a silent run goes on without its log"
expect_no_log_match "$DIALOG_LOG" '^Error\|The log file' "a silent run shows no dialog"
finish
