#!/usr/bin/env bash
# A deployment tool starts the installer and the uninstaller with -silent and no console: whatever
# goes wrong, no window appears and nothing waits for a person, the status says what happened and
# the log says why; through the uninstaller's temporary copy as well.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
export TAV_TEST_NO_WINDOW=1
C=$WINEPREFIX/drive_c
RUN_LOG=$SCRATCH/run.log
RUN_LOG_WIN=$(tav_winpath "$RUN_LOG")

# Visible top-level windows on the display whose process runs a program of this prefix with a
# command line matching PATTERN: "window-id pid" lines.
shown_windows() { # pattern
  local w pid
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    pid=$(xdotool getwindowpid "$w" 2>/dev/null) || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qiE -- "$1" && echo "$w $pid"
  done
}

# run_watched EXE ARGS...: run_desktop with nobody to answer: no dialog answer and a real main window,
# so that anything the program shows stays on the display. The program's windows (and those of the
# uninstaller's temporary copy) are listed while it and its copy run; one that appears is recorded
# in SHOWN and its program ended, as nobody would close it. Sets OUT, STATUS and SHOWN.
run_watched() {
  local exe=$1 pattern shown=() bg w pid
  shift
  pattern="$(basename "$exe" | sed 's/[.]/\\./g')|uninstaller_temp\.exe"
  ( unset TAV_TEST_DIALOG_ANSWER TAV_TEST_NO_WINDOW; tav_wine "$exe" "$@" >"$SCRATCH/out" 2>/dev/null </dev/null ) &
  bg=$!
  # Bounded only against a program that hangs without a window, which would fail the case anyway.
  for _ in $(seq 600); do
    while read -r w pid; do
      [ -n "$w" ] || continue
      shown+=("$w $(xdotool getwindowname "$w" 2>/dev/null)")
      kill "$pid" 2>/dev/null
    done < <(shown_windows "$pattern")
    kill -0 "$bg" 2>/dev/null || [ -n "$(prefix_pids 'uninstaller_temp\.exe')" ] || break
    sleep 0.1
  done
  if kill -0 "$bg" 2>/dev/null; then
    shown+=("(still running: ended)")
    for pid in $(prefix_pids "$pattern"); do kill "$pid" 2>/dev/null; done
  fi
  wait "$bg"
  STATUS=$?
  tr -d '\r' <"$SCRATCH/out" >"$OUT_FILE"
  OUT=$(cat "$OUT_FILE")
  SHOWN=$(printf '%s\n' "${shown[@]}" | sort -u)
}

# silent_case WHAT STATUS LOG-REGEX EXE ARGS...: started straight from the shell, no console. No
# window appears on the display, neither the dialog hook nor the main window is reached (the hook
# records every dialog a program would show, the window records itself before it would open), the
# status is the documented one, the log says why.
silent_case() {
  local what=$1 status=$2 why=$3; shift 3
  clear_logs
  rm -f "$RUN_LOG"
  run_watched "$@" -log "$RUN_LOG_WIN"
  expect_status "$status" "$what"
  [ -z "$SHOWN" ] && pass "$what: no window on the display" || fail "$what: windows shown: $SHOWN"
  if [ -s "$DIALOG_LOG" ]; then fail "$what: a dialog or the window was reached:"$'\n'"$(cat "$DIALOG_LOG")"
  else pass "$what: no dialog, no window"; fi
  expect_log_match "$RUN_LOG" "$why" "$what: the log says why"
  expect_log_match "$RUN_LOG" "ends with status $status[[:space:]]*\$" "$what: the log gives the status"
}

# The watch sees what a person would: -help from the desktop without -silent shows its dialog.
run_watched "$SETUP" -help
[ -n "$SHOWN" ] && pass "the window list sees the help dialog of a run that is not silent" ||
  fail "the window list saw nothing of the help dialog: the no-window checks below would prove nothing"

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
run_watched "$SETUP" -silent -log 'C:\NoSuchFolder\sub\install.log'
expect_status 0 "an unwritable log"
[ -z "$SHOWN" ] && pass "an unwritable log: no window on the display" || fail "an unwritable log: windows shown: $SHOWN"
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
# The same through the record's QuietUninstallString, run as a package manager runs it: the
# uninstaller continues from its temporary copy, and the status the copy ends with is the one the
# caller of the first process reads.
(cd "$INSTALL" && tav_wine "$INSTALL/Quillrun.exe" >/dev/null 2>&1 </dev/null) &
for _ in $(seq 100); do [ -n "$(prefix_pids 'Quillrun\.exe')" ] && break; sleep 0.1; done
quiet=$(reg_value "$KEY" QuietUninstallString)
if [[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
  read -r -a quiet_args <<<"${BASH_REMATCH[2]}"
  TAV_TEST_SHELL_DRYRUN=taskkill run_watched "$(tav_wine winepath -u "${BASH_REMATCH[1]}" 2>/dev/null)" "${quiet_args[@]}"
  expect_status 32 "QuietUninstallString while the application cannot be ended"
  [ -z "$SHOWN" ] && pass "the quiet uninstall showed no window" || fail "the quiet uninstall showed: $SHOWN"
  key_exists "$KEY" && [ -f "$INSTALL/Quillrun.exe" ] && [ -f "$INSTALL/Uninstall.exe" ] &&
    pass "the quiet uninstall removed nothing" || fail "the quiet uninstall removed something"
else
  fail "QuietUninstallString is no quoted program and its arguments: '$quiet'"
fi
for p in $(prefix_pids 'Quillrun\.exe'); do kill "$p" 2>/dev/null; done

# A temporary copy the system will not start (a policy that forbids programs in the temporary
# folder): nothing is uninstalled, and that is no success.
TAV_TEST_SHELL_DRYRUN=refused silent_case "the uninstaller whose copy cannot start" 1 "copy in the temporary folder could not be started" \
  "$INSTALL/Uninstall.exe" -silent
key_exists "$KEY" && [ -f "$INSTALL/Quillrun.exe" ] && pass "the copy that could not start removed nothing" ||
  fail "something was removed although the copy never ran"
tav_wine "$INSTALL/Uninstall.exe" -silent >/dev/null 2>&1
wait_for_chain "clean-up"

# The installer over an installation whose application runs: a silent install ends it first, and
# when it cannot be ended (its kill left out) installs nothing and ends with its own status.
tav_wine "$SETUP" -silent >/dev/null 2>&1 </dev/null
(cd "$INSTALL" && tav_wine "$INSTALL/Quillrun.exe" >/dev/null 2>&1 </dev/null) &
for _ in $(seq 100); do [ -n "$(prefix_pids 'Quillrun\.exe')" ] && break; sleep 0.1; done
touch -d '2020-01-01' "$INSTALL/Quillrun.exe"
TAV_TEST_SHELL_DRYRUN=taskkill silent_case "the installer while the application cannot be ended" 32 \
  'is running from .* \(Quillrun\.exe, process [0-9]+\) and could not be ended, so nothing was installed' "$SETUP" -silent
[ "$(stat -c %Y "$INSTALL/Quillrun.exe")" = "$(date -d 2020-01-01 +%s)" ] && pass "the running application's files were not replaced" ||
  fail "Quillrun.exe was replaced although the application ran"
silent_case "the installer ends the running application" 0 'ending the running application: Quillrun\.exe' "$SETUP" -silent
[ -z "$(prefix_pids 'Quillrun\.exe')" ] && pass "the running application was ended" || fail "the application still runs"
[ "$(stat -c %Y "$INSTALL/Quillrun.exe")" != "$(date -d 2020-01-01 +%s)" ] && pass "and its files were replaced" ||
  fail "Quillrun.exe was not replaced"
for p in $(prefix_pids 'Quillrun\.exe'); do kill "$p" 2>/dev/null; done
tav_wine "$INSTALL/Uninstall.exe" -silent >/dev/null 2>&1
wait_for_chain "clean-up"

# Not enough disk space (the test build's free space of the drive): refused before anything is
# written, with its own status; exactly the space the log says the install needs is enough, and
# it is at least what the install then places.
mkdir -p "$C/Disk Test"
TARGET='C:\Disk Test\Quill'
TAV_TEST_FREE_BYTES=1 silent_case "not enough disk space" 112 'not enough disk space for the installation in C:\\Disk Test\\Quill: it needs' \
  "$SETUP" -silent -installpath "$TARGET"
[ ! -e "$C/Disk Test/Quill" ] && ! key_exists "$KEY" && pass "not enough disk space: nothing written" ||
  fail "not enough disk space: the folder or the record was made"
needed=$(sed -n 's/.*disk space: \([0-9]*\) bytes needed.*/\1/p' "$RUN_LOG" | tail -1)
if [ -n "$needed" ]; then
  TAV_TEST_FREE_BYTES=$((needed - 1)) silent_case "one byte short of the space needed" 112 'not enough disk space' \
    "$SETUP" -silent -installpath "$TARGET"
  TAV_TEST_FREE_BYTES=$needed silent_case "the space needed, exactly" 0 'Installation successfull' "$SETUP" -silent -installpath "$TARGET"
  placed=$(find "$C/Disk Test/Quill" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  [ "$placed" -gt 0 ] && [ "$needed" -ge "$placed" ] && pass "the space needed ($needed) covers what was placed ($placed)" ||
    fail "the space needed ($needed) is less than what was placed ($placed)"
  tav_wine "$C/Disk Test/Quill/Uninstall.exe" -silent >/dev/null 2>&1
  wait_for_chain "disk test clean-up"
else
  fail "the log does not say how much space the install needs"
fi
# The window on a drive too full: it says so in a dialog, over its error page, and ends with the same status.
clear_logs
TAV_TEST_FREE_BYTES=1 TAV_TEST_NO_WINDOW='' run_desktop "$SETUP" -start -closeafterfinish -installpath "$TARGET"
expect_status 112 "the window on a drive too full"
expect_log_match "$DIALOG_LOG" '^Not enough disk space\|There is not enough disk space for the installation in .*\|OK$' \
  "the window says why in a dialog"
[ ! -e "$C/Disk Test/Quill" ] && pass "the window wrote nothing on the full drive" || fail "the window made the folder"
rm -rf "$C/Disk Test"
finish
