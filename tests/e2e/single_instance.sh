#!/usr/bin/env bash
# One installer per executable path; "-force" lets a second one run; copies elsewhere don't block.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
RELEASE=$SCRATCH/release
export TAV_TEST_NO_WINDOW=1

# The first instance waits where its window would be until we let it go.
TAV_TEST_HOLD_UNTIL=$(tav_winpath "$RELEASE") tav_wine "$SETUP" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do grep -q '^window' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
clear_logs

run_desktop "$SETUP"
expect_status 1618 "second instance (another copy of the installer is running)"
expect_log_line "$DIALOG_LOG" "Program is already running|A instance of the installer is already running.|OK" "second instance is refused"
expect_no_log_match "$DIALOG_LOG" '^window' "second instance opens no window"

clear_logs
run_desktop "$SETUP" -force
expect_log_match "$DIALOG_LOG" '^window\|.* ForceMode=1 ' "-force runs a second instance in force mode"
expect_no_log_match "$DIALOG_LOG" 'already running' "-force asks nothing"

clear_logs
mkdir -p "$SCRATCH/copy"
cp "$SETUP" "$SCRATCH/copy/QuillfetchSetup.exe"
run_desktop "$SCRATCH/copy/QuillfetchSetup.exe"
expect_log_match "$DIALOG_LOG" '^window\|.* ForceMode=0 ' "a copy at another path runs alone"

touch "$RELEASE"
wait "$first"

clear_logs
run_desktop "$SETUP" -force
expect_log_match "$DIALOG_LOG" '^window\|.* ForceMode=0 ' "a lone -force does not set force mode"
finish
