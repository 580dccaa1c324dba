#!/usr/bin/env bash
# A failed install leaves the machine as it was: a fresh install onto a drive that fills up, an
# update whose payload is damaged near its end, an update killed halfway and rolled back by the
# next run, and a failed update in the window whose "Delete temporary files" keeps the earlier
# version.
source "$(dirname "$0")/support/wizard_session.sh"
# The silent runs answer any question; the window's run answers its own.
export TAV_TEST_DIALOG_ANSWER=ok TAV_TEST_NO_WINDOW=1
BROKEN=$TAV_TEST_BIN/BrokenupdateSetup.exe
STATE="$LOCAL/TavrenSoftware/Tavren Installer/Installs/Quillfetch"
ASIDE="$STATE/Rollback"
ROLLED='(!) The installation was rolled back: everything it changed is as it was before'
RECOVERED='(!) An unfinished installation was found and rolled back first'

# What killed installs of earlier runs left is not this run's to judge.
rm -rf "$STATE"

# A small drive X: of the test prefix that an install can fill.
DRIVE=$(mktemp -d "${TAV_WINE_ROOT}/e2e-drive-x.XXXXXX")
if ! mount -t tmpfs -o size=1M tmpfs "$DRIVE" 2>"$SCRATCH/mount.err"; then
  echo "FAIL: a small drive could not be mounted (run as root): $(cat "$SCRATCH/mount.err")"; rmdir "$DRIVE"; exit 1
fi
ln -sfn "$DRIVE" "$WINEPREFIX/dosdevices/x:"
cleanup() {
  for p in $(prefix_pids 'Setup\.exe|Quillrun\.exe'); do kill -9 "$p" 2>/dev/null; done
  wiz_stop
  forget
  rm -f "$WINEPREFIX/dosdevices/x:"
  umount "$DRIVE" 2>/dev/null && rmdir "$DRIVE"
  kill ${TAV_XVFB_PID:-} 2>/dev/null || true
}
trap cleanup EXIT

# Everything an install leaves, in one text: the folder's files and folders with their contents'
# sums, the record, the shortcuts with theirs.
snapshot() {
  (cd "$INSTALL" 2>/dev/null && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 md5sum)
  tav_wine reg query "$KEY" 2>/dev/null | tr -d '\r' | grep -v '^HKEY' | sort
  for l in "${LINKS[@]}"; do [ -f "$l" ] && md5sum "$l"; done
}
expect_as_before() { # what
  local after; after=$(snapshot)
  if [ "$after" = "$BEFORE" ]; then pass "$1: folder, record and shortcuts as before"
  else fail "$1: changed:"$'\n'"$(diff <(echo "$BEFORE") <(echo "$after"))"; fi
  [ -z "$(find "$ASIDE" -mindepth 1 2>/dev/null)" ] && pass "$1: nothing kept aside is left" ||
    fail "$1: left in the keep-aside folder: $(find "$ASIDE" -mindepth 1 | head -3)"
}
expect_line_before_failure() { # line what
  local a b
  a=$(grep -nxF -- "$1" <<<"$OUT" | head -1 | cut -d: -f1)
  b=$(grep -nxF -- "(!) Installation has failed" <<<"$OUT" | head -1 | cut -d: -f1)
  if [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]; then pass "$2"; else fail "$2: in:"$'\n'"$OUT"; fi
}
# The earlier version's executable starts: its window appears.
expect_app_starts() {
  tav_wine "$INSTALL/Quillrun.exe" >/dev/null 2>&1 &
  local app=$!
  if wiz_wait_window '^Quillfetcher$' 300 >/dev/null; then pass "the earlier version's executable starts"
  else fail "the earlier version's executable shows no window"; fi
  for p in $(prefix_pids 'Quillrun\.exe'); do kill "$p" 2>/dev/null; done
  wait "$app" 2>/dev/null
}
earlier_version() {
  forget
  run_console "$SETUP" -silent
  expect_status 0 "the earlier version installs"
  cp "$INSTALL/Quillrun.exe" "$SCRATCH/Quillrun.exe"
  BEFORE=$(snapshot)
}

# 0. A drive too full from the start: the installer's check refuses it before anything is written.
head -c 900000 /dev/zero >"$DRIVE/filler" 2>/dev/null
run_console "$SETUP" -silent -installpath 'X:\Quill'
rm -f "$DRIVE/filler"
expect_status 112 "a drive too full from the start"
grep -q '^<!> Error: There is not enough disk space for the installation in X:\\Quill' <<<"$OUT" &&
  pass "the drive's free space is read and found short" || fail "no disk-space refusal in:"$'\n'"$OUT"
[ ! -e "$DRIVE/Quill" ] && pass "nothing written on the full drive" || fail "written on the full drive: $(find "$DRIVE/Quill")"

# 1. A fresh install onto a drive that fills up while it writes (another program's files; the test
# build tells the installer's check of the free space that there is plenty): what it wrote goes,
# the drive is free again.
free_before=$(df -k --output=avail "$DRIVE" | tail -1)
mkdir -p "$DRIVE/Mine" && echo "the user's" >"$DRIVE/Mine/mine.txt"
for target in 'X:\Quill' 'X:\Mine'; do
  forget
  head -c 900000 /dev/zero >"$DRIVE/filler" 2>/dev/null   # leaves less than the package needs
  TAV_TEST_FREE_BYTES=1000000000 run_console "$SETUP" -silent -installpath "$target"
  rm -f "$DRIVE/filler"
  expect_status 1 "$target on a full drive"
  expect_out_line "(!) Installation has failed" "$target: the failure is reported"
  expect_line_before_failure "$ROLLED" "$target: the rollback is told before the failure"
  tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "$target: a record is left" || pass "$target: no record"
  for l in "${LINKS[@]}"; do [ -e "$l" ] && fail "$target: shortcut left: $l"; done
  [ -z "$(find "$ASIDE" -mindepth 1 2>/dev/null)" ] && pass "$target: the temporary folder is clean" ||
    fail "$target: temporary files left"
done
[ ! -e "$DRIVE/Quill" ] && pass "a folder the install made is gone" || fail "left: $(find "$DRIVE/Quill")"
[ "$(ls -A "$DRIVE/Mine")" = "mine.txt" ] && [ "$(cat "$DRIVE/Mine/mine.txt")" = "the user's" ] &&
  pass "a folder the user had keeps only what it had" || fail "X:\\Mine holds: $(ls -A "$DRIVE/Mine")"
rm -rf "$DRIVE/Mine"
free_after=$(df -k --output=avail "$DRIVE" | tail -1)
[ "$free_after" -ge "$free_before" ] && pass "the drive is as free as before" || fail "free $free_before KB, now $free_after KB"

# 2. An update whose payload is damaged near its end: the earlier version is back, byte for byte.
earlier_version
run_console "$BROKEN" -silent
expect_status 1 "the damaged update"
grep -q '^<!> Error: The package could not be extracted' <<<"$OUT" && pass "it fails in Extract" || fail "no Extract error: $OUT"
expect_line_before_failure "$ROLLED" "the update's rollback is told before the failure"
expect_as_before "the damaged update"
cmp -s "$INSTALL/Quillrun.exe" "$SCRATCH/Quillrun.exe" && pass "the executable is the earlier one" || fail "Quillrun.exe differs"
expect_app_starts

# 3. An update killed once it has replaced everything (before its last step): the next run finds
# its journal and rolls it back before it starts.
earlier_version
tav_wine reg add "$KEY" /v DisplayVersion /d 1.1.0 /f >/dev/null 2>&1   # an earlier version's record
echo "edited by the earlier version" >>"$INSTALL/docs/readme.txt"
sed -i 's/^Name=Quillfetch\r$/Name=Quillfetch\r\nCustom=kept\r/' "$INSTALL/InstallReport.ini"
BEFORE=$(snapshot)
clear_logs
(export TAV_TEST_HOLD_BEFORE_STEP=5; cd "$TAV_TEST_BIN" && tav_wine QuillfetchSetup.exe -silent >/dev/null 2>&1 </dev/null) &
held=$!
for _ in $(seq 600); do grep -qxF 'hold|5' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
if grep -qxF 'hold|5' "$DIALOG_LOG" 2>/dev/null; then
  [ -f "$STATE/InstallJournal.txt" ] && pass "the running install keeps a journal in the installer's state folder" || fail "no journal"
  [ ! -e "$INSTALL/InstallJournal.txt" ] && pass "none in the install folder" || fail "a journal in the install folder"
  [ "$(snapshot)" != "$BEFORE" ] && pass "the killed update had changed things" || fail "the update changed nothing"
  for p in $(prefix_pids 'QuillfetchSetup\.exe'); do kill -9 "$p"; done
  wait "$held" 2>/dev/null
  run_console "$BROKEN" -silent
  expect_out_line "$RECOVERED" "the next run rolls the killed update back first"
  recovered=$(grep -nxF "$RECOVERED" <<<"$OUT" | cut -d: -f1)
  error=$(grep -n '^<!> Error' <<<"$OUT" | head -1 | cut -d: -f1)
  [ -n "$recovered" ] && [ -n "$error" ] && [ "$recovered" -lt "$error" ] && pass "before the new install does anything" ||
    fail "not before the new install: $OUT"
  expect_as_before "the killed update"
  expect_app_starts
else
  fail "the install never reached its last step"
fi

# 4. The same damaged update in the window: rolled back before the error page, whose "Delete
# temporary files" leaves the earlier version as it is.
earlier_version
unset TAV_TEST_NO_WINDOW
export TAV_TEST_DIALOG_ANSWER=none
clear_logs
if wiz_start "$BROKEN" -start; then
  for _ in $(seq 100); do [ -f "$STATE/InstallJournal.txt" ] && break; sleep 0.1; done
  for _ in $(seq 100); do [ -f "$STATE/InstallJournal.txt" ] || break; sleep 0.1; done
  sleep 1
  expect_as_before "the update failed in the window"
  wiz_shot "$TAV_BUILD/rollback-error-page.png"
  wiz_click cleanup
  if wiz_dialog "Are you sure?"; then wiz_answer Return; else fail "no cleanup question"; fi
  expect_log_line "$DIALOG_LOG" "Are you sure?|Are you sure you want to delete all the temporary files|YesNo" "cleanup asks as before"
  expect_as_before "after Delete temporary files"
  wiz_key Escape
  if wiz_wait_exit 10; then
    pass "the window closes"
    [ "$WIZ_STATUS" = 1 ] && pass "the failed update's window ends with status 1" \
      || fail "the failed update's window ended with status $WIZ_STATUS"
  else
    fail "the window is still open"
  fi
else
  fail "the window did not open"
fi
finish
