#!/usr/bin/env bash
# An update replaces the earlier version: what only the earlier version placed goes, what the
# user added stays, a shortcut the update does not make goes; a killed update puts all of it
# back, and an earlier manifest that names places outside the folder removes nothing at all.
source "$(dirname "$0")/support/wizard_session.sh"
DROP=$TAV_TEST_BIN/DropupdateSetup.exe
BROKEN=$TAV_TEST_BIN/BrokenupdateSetup.exe
STATE="$LOCAL/TavrenSoftware/Tavren Installer/Installs/Quillfetch"
MANIFEST=$INSTALL/InstallManifest.txt
cleanup() {
  for p in $(prefix_pids 'Setup\.exe'); do kill -9 "$p" 2>/dev/null; done
  wiz_stop
  forget
  rm -rf "$LOCAL/TavrenSoftware/victim.txt" "$C/outside.txt"
  kill ${TAV_XVFB_PID:-} 2>/dev/null || true
}
trap cleanup EXIT
rm -rf "$STATE"

silent() { TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=ok run_console "$@"; }
tree() { (cd "$INSTALL" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' '); }
snapshot() {
  (cd "$INSTALL" 2>/dev/null && find . | LC_ALL=C sort && find . -type f -print0 | sort -z | xargs -0 md5sum)
  tav_wine reg query "$KEY" 2>/dev/null | tr -d '\r' | grep -v '^HKEY' | sort
  for l in "${LINKS[@]}"; do [ -f "$l" ] && md5sum "$l"; done
}
earlier_version() {
  forget
  silent "$SETUP" -silent
  expect_status 0 "the earlier version installs"
}
nothing_kept_aside() { # what
  [ -z "$(find "$STATE/Rollback" -mindepth 1 2>/dev/null)" ] && pass "$1: nothing is left kept aside" ||
    fail "$1: left kept aside: $(find "$STATE/Rollback" -mindepth 1 | head -3)"
}

# 1. 1.2 -> 1.3, which drops docs\changes.txt and the data folder and makes no shortcuts; the
# user's own files, at the top and in docs, stay.
earlier_version
echo "the user's" >"$INSTALL/mine.txt"
echo "the user's notes" >"$INSTALL/docs/my-notes.txt"
silent "$DROP" -silent
expect_status 0 "the update"
want='./InstallManifest.txt ./InstallReport.ini ./Quillrun.exe ./Uninstall.exe ./docs ./docs/my-notes.txt ./docs/readme.txt ./docs/whatsnew.txt ./mine.txt '
[ "$(tree)" = "$want" ] && pass "the folder holds exactly 1.3's files and the user's" ||
  fail "the folder after the update:"$'\n'"$(tree)"$'\n'"expected:"$'\n'"$want"
grep -q '^Quillfetcher 1.3' "$INSTALL/docs/readme.txt" && pass "readme.txt is 1.3's" || fail "readme.txt: $(head -1 "$INSTALL/docs/readme.txt")"
listed=$(tr -d '\r' <"$MANIFEST" | grep -E '^(file|folder)=' | LC_ALL=C sort | tr '\n' ' ')
want_listed='file=InstallManifest.txt file=InstallReport.ini file=Quillrun.exe file=Uninstall.exe file=docs\readme.txt file=docs\whatsnew.txt folder=docs '
[ "$listed" = "$want_listed" ] && pass "the manifest lists exactly 1.3's files" || fail "the manifest lists: $listed"
for l in "${LINKS[@]}"; do [ -e "$l" ] && fail "a shortcut 1.3 does not make is left: $l"; done
[ ! -e "${LINKS[0]}" ] && [ ! -e "${LINKS[1]}" ] && pass "the shortcuts 1.3 does not make are gone"
nothing_kept_aside "the update"

# 2. The same update killed before its last step, once it has removed the earlier files and
# shortcuts; the next run (a damaged update, which fails) rolls it back first: 1.2 is back whole.
earlier_version
BEFORE=$(snapshot)
clear_logs
(export TAV_TEST_HOLD_BEFORE_STEP=5 TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=ok
 cd "$TAV_TEST_BIN" && tav_wine DropupdateSetup.exe -silent >/dev/null 2>&1 </dev/null) &
held=$!
for _ in $(seq 600); do grep -qxF 'hold|5' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
if grep -qxF 'hold|5' "$DIALOG_LOG" 2>/dev/null; then
  # The earlier version's folders go only once an update is committed.
  [ ! -e "$INSTALL/docs/changes.txt" ] && [ ! -e "$INSTALL/data/defaults.ini" ] && [ ! -e "${LINKS[1]}" ] &&
    pass "the held update had removed the earlier files and shortcuts" || fail "the held update removed nothing: $(tree)"
  for p in $(prefix_pids 'DropupdateSetup\.exe'); do kill -9 "$p"; done
  wait "$held" 2>/dev/null
  silent "$BROKEN" -silent
  expect_status 1 "the damaged update after the killed one"
  expect_out_line "(!) An unfinished installation was found and rolled back first" "the killed update is rolled back first"
  after=$(snapshot)
  [ "$after" = "$BEFORE" ] && pass "1.2's files, record and shortcuts are back as they were" ||
    fail "after the rollback:"$'\n'"$(diff <(echo "$BEFORE") <(echo "$after"))"
  nothing_kept_aside "the rollback"
else
  fail "the update never reached its last step"
fi

# 3. A hand-edited earlier manifest that names a place outside the folder: nothing it lists is
# removed, not even what 1.3 dropped, and nothing outside is touched.
for entry in '..\victim.txt' 'docs\..\..\victim.txt' 'C:\outside.txt' '\\?\C:\outside.txt' 'docs/../../victim.txt'; do
  earlier_version
  echo "not the installer's" >"$LOCAL/TavrenSoftware/victim.txt"
  echo "not the installer's" >"$C/outside.txt"
  printf 'file=%s\r\n' "$entry" >>"$MANIFEST"
  silent "$DROP" -silent
  expect_status 0 "$entry: the update still installs"
  [ -f "$LOCAL/TavrenSoftware/victim.txt" ] && [ -f "$C/outside.txt" ] && pass "$entry: nothing outside the folder is removed" ||
    fail "$entry: a file outside the folder is gone"
  [ -f "$INSTALL/docs/changes.txt" ] && [ -f "$INSTALL/data/defaults.ini" ] && pass "$entry: nothing the manifest lists is removed" ||
    fail "$entry: the refused manifest still removed: $(tree)"
  grep -q '^(!) Nothing of the earlier version was removed, as its install manifest cannot be trusted: ' <<<"$OUT" &&
    pass "$entry: the console says why" || fail "$entry: no line about the manifest in:"$'\n'"$OUT"
done

# 4. An update through the wizard with the desktop shortcut unchecked: that one goes, the Start
# menu's stays.
earlier_version
for l in "${LINKS[@]}"; do [ -f "$l" ] || fail "the earlier version made no shortcut $l"; done
clear_logs
if wiz_start "$SETUP"; then
  wiz_click next          # welcome -> licence
  wiz_click agree
  wiz_click next          # licence -> settings
  wiz_click desktop       # unchecked
  wiz_shot "$TAV_BUILD/update-desktop-unchecked.png"
  wiz_click next          # settings -> ready
  wiz_click install
  for _ in $(seq 300); do [ ! -e "${LINKS[1]}" ] && [ ! -e "$STATE/InstallJournal.txt" ] && break; sleep 0.1; done
  sleep 2
  [ ! -e "${LINKS[1]}" ] && pass "the unchecked desktop shortcut is gone" || fail "the unchecked desktop shortcut is left"
  [ -f "${LINKS[0]}" ] && pass "the Start menu's shortcut stays" || fail "the Start menu's shortcut is gone"
  [ ! -e "$STATE/InstallJournal.txt" ] && pass "the update finished" || fail "the update did not finish"
  nothing_kept_aside "the wizard's update"
  wiz_stop
else
  fail "the wizard did not open: $(cat "$DIALOG_LOG" 2>/dev/null)"
fi
finish
