#!/usr/bin/env bash
# An all-users install without administrator rights restarts elevated before anything else.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/BothtypesSetup.exe
export TAV_TEST_NO_WINDOW=1 TAV_TEST_NOT_ADMIN=1 TAV_TEST_SHELL_DRYRUN=1
export TAV_TEST_SHELL_LOG=$(tav_winpath "$SHELL_LOG")
exe_win=$(tav_winpath "$SETUP")

run_console "$SETUP" -alluser -silent -ad
expect_status 0 "restart"
expect_out_line "(!) Restarting as administrator" "restart is announced"
expect_log_line "$SHELL_LOG" "runas|$exe_win|-alluser -force -lang en -alluser -silent -ad||shown" "restarted through runas with -alluser -force first, and the language chosen"
expect_no_log_match "$DIALOG_LOG" '^window' "the old process opens no window"
if grep -q "Beginning instalation" <<<"$OUT"; then fail "the old process must not install"; else pass "the old process does not install"; fi

# A declined prompt: the silent run installed nothing and must say so.
clear_logs
TAV_TEST_SHELL_DRYRUN=declined run_console "$SETUP" -alluser -silent
expect_status 1602 "a declined elevation: cancelled by the user"
expect_out_line "<!> Error: The restart as administrator was refused or failed, so nothing was done" \
  "a declined elevation is reported"
expect_log_line "$SHELL_LOG" "runas|$exe_win|-alluser -force -lang en -alluser -silent||shown" "the restart was asked for"

clear_logs
run_console "$SETUP" -user
expect_no_log_match "$SHELL_LOG" 'runas' "-user needs no rights"
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPick=2 ' "-user picks this-user"

clear_logs
TAV_TEST_NOT_ADMIN=0 run_console "$SETUP" -alluser
expect_no_log_match "$SHELL_LOG" 'runas' "an administrator is not restarted"
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPick=1 ' "-alluser picks all-users"
finish
