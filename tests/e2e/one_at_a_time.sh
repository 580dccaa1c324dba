#!/usr/bin/env bash
# One install, update or uninstall of an application at a time: an uninstall started while an
# update of the same application is held ends with 1618 and changes nothing, and the update then
# finishes whole; the same the other way round. And a silent uninstall while the application
# runs: every instance is ended and everything goes; an instance that cannot be ended keeps the
# record and the files, and the uninstall says which process holds them.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/support/packed_app.sh"
export TAV_TEST_NO_WINDOW=1
packed_app Locktest 20
BUSY="<!> Error: Another installation or uninstallation of Locktest is running, so nothing was changed. Try again when it has finished"
RELEASE=$SCRATCH/release

cleanup() { for p in $(prefix_pids "$EXE"); do kill -9 "$p" 2>/dev/null; done; forget_app; }
trap cleanup EXIT

# From a command interpreter, as run_console, with the whole exit status (Wine gives the shell
# only its lowest byte): OUT and STATUS.
run_full_status() { # dir program args...
  local dir=$1 exe=$2; shift 2
  printf '@"%s" %s\r\n@echo exit status %%errorlevel%%\r\n' "$exe" "$*" >"$SCRATCH/run.cmd"
  (cd "$dir" && tav_wine cmd /c "$(tav_winpath "$SCRATCH/run.cmd")" >"$SCRATCH/out" 2>/dev/null </dev/null)
  OUT=$(tr -d '\r' <"$SCRATCH/out" | grep -v '^exit status ')
  STATUS=$(tr -d '\r' <"$SCRATCH/out" | sed -n 's/^exit status //p')
}
uninstall_cmd() { record_value UninstallString | tr -d '"'; }
# Everything an install leaves: files with their sums, the record, the shortcuts.
snapshot() {
  (cd "$INSTALL" 2>/dev/null && find . -type f -print0 | sort -z | xargs -0 md5sum)
  tav_wine reg query "$KEY" 2>/dev/null | tr -d '\r' | grep -v '^HKEY' | sort
  for l in "${LINKS[@]}"; do [ -f "$l" ] && md5sum "$l"; done
}
expect_unchanged() { # what
  local after; after=$(snapshot)
  [ "$after" = "$BEFORE" ] && pass "$1: nothing changed" || fail "$1: changed:"$'\n'"$(diff <(echo "$BEFORE") <(echo "$after") | head)"
}
everything_gone() { # what
  for _ in $(seq 50); do [ -e "$INSTALL" ] || break; sleep 0.2; done
  [ ! -e "$INSTALL" ] && ! record_exists && [ ! -e "${LINKS[0]}" ] && [ ! -e "${LINKS[1]}" ] &&
    pass "$1: folder, record and shortcuts gone" || fail "$1: left: $(ls "$INSTALL" 2>/dev/null | head -3) record $(record_exists && echo stays)"
}

# 1. An update held before its extraction; an uninstall from the list meanwhile.
forget_app
run_console "$SETUP" -silent
expect_status 0 "first install"
UNINSTALL=$(uninstall_cmd)
clear_logs
rm -f "$RELEASE"
(export TAV_TEST_HOLD_BEFORE_STEP=3 TAV_TEST_HOLD_UNTIL=$(tav_winpath "$SCRATCH")\\release
 run_console "$SETUP" -silent; echo "$STATUS" >"$SCRATCH/update.status") &
held=$!
wait_for_hold 3 || fail "the update never reached its hold"
BEFORE=$(snapshot)
run_full_status "$INSTALL" "$UNINSTALL" -silent
[ "$STATUS" = 1618 ] && pass "uninstall during an update: status 1618" || fail "uninstall during an update: status '$STATUS'"
expect_out_line "$BUSY" "uninstall during an update: says why"
expect_unchanged "uninstall during an update"
touch "$RELEASE"
wait "$held"
[ "$(cat "$SCRATCH/update.status")" = 0 ] && pass "the held update then finishes" || fail "the held update: status $(cat "$SCRATCH/update.status")"
[ "$(find "$INSTALL" -type f | wc -l)" = 24 ] && [ -f "$INSTALL/Uninstall.exe" ] && record_exists &&
  pass "the update is whole" || fail "the update is not whole: $(find "$INSTALL" -type f | wc -l) files"

# 2. The other way round: an uninstall held after the shortcuts; an install meanwhile.
clear_logs
rm -f "$RELEASE"
(cd "$INSTALL" && export TAV_TEST_HOLD_BEFORE_STEP=2 TAV_TEST_HOLD_UNTIL=$(tav_winpath "$SCRATCH")\\release &&
 tav_wine "$UNINSTALL" -silent >/dev/null 2>&1 </dev/null; echo $? >"$SCRATCH/uninstall.status") &
held=$!
wait_for_hold 2 || fail "the uninstall never reached its hold"
BEFORE=$(snapshot)
run_full_status "$(dirname "$SETUP")" "$(tav_winpath "$SETUP")" -silent
[ "$STATUS" = 1618 ] && pass "install during an uninstall: status 1618" || fail "install during an uninstall: status '$STATUS'"
expect_out_line "$BUSY" "install during an uninstall: says why"
expect_unchanged "install during an uninstall"
# The window, started on its installing page: a message says why, and it ends on its failure page.
TAV_TEST_NO_WINDOW=0 run_full_status "$(dirname "$SETUP")" "$(tav_winpath "$SETUP")" -start -closeafterfinish
[ "$STATUS" = 1618 ] && pass "window install during an uninstall: status 1618" || fail "window install during an uninstall: status '$STATUS'"
expect_log_line "$DIALOG_LOG" "Error|${BUSY#<!> Error: }|OK" "window install during an uninstall: a message says why"
expect_unchanged "window install during an uninstall"
touch "$RELEASE"
wait "$held"
[ "$(cat "$SCRATCH/uninstall.status")" = 0 ] && pass "the held uninstall then finishes" || fail "the held uninstall: status $(cat "$SCRATCH/uninstall.status")"
everything_gone "the held uninstall"

# 3. Two instances of the application run: a silent uninstall ends both and removes everything.
run_console "$SETUP" -silent
UNINSTALL=$(uninstall_cmd)
for _ in 1 2; do (cd "$INSTALL" && tav_wine "$EXE" >/dev/null 2>&1 </dev/null) & done
for _ in $(seq 100); do [ "$(prefix_pids "$EXE" | wc -l)" -ge 2 ] && break; sleep 0.1; done
[ "$(prefix_pids "$EXE" | wc -l)" -ge 2 ] || fail "the application did not start twice"
run_full_status "$INSTALL" "$UNINSTALL" -silent
[ "$STATUS" = 0 ] && pass "running application: status 0" || fail "running application: status '$STATUS':"$'\n'"$OUT"
expect_out_line "(!) Successfully uninstalled!" "running application: says so"
[ -z "$(prefix_pids "$EXE")" ] && pass "running application: every instance ended" || fail "running application: an instance still runs"
everything_gone "running application"


# 4. An instance that cannot be ended (the test build's dry run makes the kill a no-op; the
# uninstaller is started from outside the folder, so no relaunch is needed): status 32, a line that
# names the program and the process, the record and the files kept.
run_console "$SETUP" -silent
(cd "$INSTALL" && tav_wine "$EXE" >/dev/null 2>&1 </dev/null) &
for _ in $(seq 100); do [ -n "$(prefix_pids "$EXE")" ] && break; sleep 0.1; done
cp "$INSTALL/Uninstall.exe" "$SCRATCH/Uninstall.exe"
BEFORE=$(snapshot)
TAV_TEST_SHELL_DRYRUN=1 TAV_TEST_SHELL_LOG=$(tav_winpath "$SHELL_LOG") \
  run_console "$SCRATCH/Uninstall.exe" -silent -r "$(tav_winpath "$INSTALL/InstallReport.ini")"
expect_status 32 "application that cannot be ended (the application is in use)"
line=$(grep -E "^<!> Error: The application Locktest is still running \(Locktestrun\.exe, process [0-9]+\) and could not be ended, so nothing was removed$" <<<"$OUT")
[ -n "$line" ] && pass "application that cannot be ended: names the program and the process" || fail "no such line in:"$'\n'"$OUT"
pid=$(sed -n 's/.*process \([0-9]*\).*/\1/p' <<<"$line")
grep -q "taskkill.exe|/PID \"$pid\" /F|" "$SHELL_LOG" 2>/dev/null && pass "application that cannot be ended: Terminate All's kill was tried" ||
  fail "no kill of process $pid in: $(cat "$SHELL_LOG" 2>/dev/null)"
expect_unchanged "application that cannot be ended"
finish
