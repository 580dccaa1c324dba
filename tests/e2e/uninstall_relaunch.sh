#!/usr/bin/env bash
# The installed uninstaller continues from a copy in %TEMP%: a silent uninstall's status and
# lines still reach the process the user started, and the copy never stays behind.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
PROFILE=$(dirname "$(dirname "$LOCAL")")
COPY=$PROFILE/Temp/uninstaller_temp.exe
KEY=$SAMPLE_KEY
# Started the way the list of programs starts it: its Windows path, from the install folder.
uninstall_from_install_folder() {
  (cd "$INSTALL" && tav_wine cmd /c "$(tav_winpath "$INSTALL/Uninstall.exe")" "$@" >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  OUT=$(tr -d '\r' <"$SCRATCH/out")
}
copy_goes() { # what: the copy ends and deletes itself a few seconds later
  for _ in $(seq 100); do [ -e "$COPY" ] || break; sleep 0.2; done
  [ ! -e "$COPY" ] && pass "$1: the temporary copy is gone" || fail "$1: the temporary copy stays in %TEMP%"
}

rm -rf "$INSTALL" "$COPY"
run_console "$SETUP" -silent
expect_status 0 "install"

# Another program puts its own file under the copy's name before the copy starts: that file is
# not started (an elevated uninstall would run it with full rights), nothing is removed, and it
# does not stay under the copy's name.
TAV_TEST_REPLACE_COPY=$(tav_winpath "$TAV_DIST/Quillrun.exe") TAV_TEST_NO_WINDOW=1 uninstall_from_install_folder -silent
expect_status 1 "a replaced copy"
grep -qE "^<!> Error: The uninstaller's copy in the temporary folder was changed before it could start: .*uninstaller_temp\.exe$" <<<"$OUT" &&
  pass "a replaced copy: says so" || fail "a replaced copy: no line that says so in:"$'\n'"$OUT"
[ -z "$(prefix_pids 'Quillrun\.exe')" ] && pass "a replaced copy: the other program did not run" ||
  fail "a replaced copy: the program put in its place ran"
[ -f "$INSTALL/Quillrun.exe" ] && tav_wine reg query "$KEY" >/dev/null 2>&1 &&
  pass "a replaced copy: nothing was removed" || fail "a replaced copy: files or the record went missing"
[ ! -e "$COPY" ] && pass "a replaced copy: the file under its name is gone" || fail "a replaced copy: the file stays in %TEMP%"

# A failing uninstall: the first process ends with the copy's status and shows its lines.
rm -f "$INSTALL/InstallManifest.txt"
TAV_TEST_NO_WINDOW=1 uninstall_from_install_folder -silent
expect_status 1 "failing uninstall through the installed Uninstall.exe"
expect_out_line "<!> Error: an error occured" "the copy's error line reaches the first process"
[ -f "$INSTALL/Quillrun.exe" ] && pass "nothing of the folder was deleted" || fail "files went missing"
copy_goes "failed silent uninstall"

# A window start (closed at once) and a help request: the copy deletes itself however it ends.
for args in "" "-help"; do
  # shellcheck disable=SC2086
  TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=ok uninstall_from_install_folder $args
  copy_goes "start with '${args:-no option}'"
done

# A succeeding one, after a reinstall: status 0 at the first process, and everything gone.
run_console "$SETUP" -silent
TAV_TEST_NO_WINDOW=1 uninstall_from_install_folder -silent
expect_status 0 "silent uninstall through the installed Uninstall.exe"
expect_out_line "(!) Successfully uninstalled!" "the copy's result line reaches the first process"
copy_goes "silent uninstall"
[ ! -e "$INSTALL" ] && pass "the install folder, first executable included, is gone" ||
  fail "left in the install folder: $(ls "$INSTALL")"
tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "record remains" || pass "record gone"
rm -rf "$LOCAL/TavrenSoftware/Quillfetch"

# A report named relative to the working folder still counts once the copy runs from %TEMP%.
run_console "$SETUP" -silent
(cd "$INSTALL/.." && tav_wine cmd /c "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent -r 'Quillfetcher\InstallReport.ini' \
  >"$SCRATCH/out" 2>/dev/null </dev/null)
STATUS=$?
OUT=$(tr -d '\r' <"$SCRATCH/out")
expect_status 0 "relative -r through the copy"
expect_out_line "(!) Successfully uninstalled!" "the copy found the relative report"
copy_goes "relative -r"
[ ! -e "$INSTALL" ] && pass "relative -r: the install folder is gone" || fail "relative -r left: $(ls "$INSTALL")"
rm -rf "$LOCAL/TavrenSoftware/Quillfetch"

# An all-users installation uninstalled without rights from its folder: the copy restarts
# elevated, and the elevated copy hands its result to the process the user started (its
# grandparent) and waits for it, so that its Uninstall.exe goes with the folder.
BOTH=$TAV_TEST_BIN/BothtypesSetup.exe
run_console "$BOTH" -alluser -silent
expect_status 0 "all-users install"
ALL=$(tav_wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Bothtypes' /v InstallLocation 2>/dev/null |
  tr -d '\r' | sed -n 's/.*REG_SZ *//p')
ALL_UNIX=$(tav_wine winepath -u "${ALL%\\}" 2>/dev/null | tr -d '\r')
if [ -f "$ALL_UNIX/Uninstall.exe" ]; then
  (cd "$ALL_UNIX" && TAV_TEST_NOT_ADMIN=1 tav_wine cmd /c "$(tav_winpath "$ALL_UNIX/Uninstall.exe")" -silent \
    >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  OUT=$(tr -d '\r' <"$SCRATCH/out")
  expect_status 0 "all-users silent uninstall from the install folder"
  expect_out_line "(!) Restarting as administrator" "the copy restarts elevated"
  copy_goes "all-users silent uninstall"
  [ ! -e "$ALL_UNIX" ] && pass "all-users: the install folder and its Uninstall.exe are gone" ||
    fail "all-users: left in the install folder: $(ls "$ALL_UNIX" | tr '\n' ' ')"
else
  fail "no all-users installation found at '$ALL'"
fi
finish
