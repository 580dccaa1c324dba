#!/usr/bin/env bash
# An all-users installation in a folder every user can write (C:\Games\App): an ordinary user's
# InstallJournal.txt there never reaches the machine-wide record, neither through an update that
# succeeds nor through the rollback of one that fails; an update killed halfway leaves nothing
# behind once the application is uninstalled or installed again; and a state folder somebody
# else made in ProgramData is refused while it holds anything.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=yes
BOTH=$TAV_TEST_BIN/BothtypesSetup.exe
BROKEN=$TAV_TEST_BIN/BrokenbothSetup.exe
C=$WINEPREFIX/drive_c
APP=$C/Games/App
APP_WIN='C:\Games\App'
KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Bothtypes'
STATE_ROOT="$C/ProgramData/Tavren Installer"
STATE="$STATE_ROOT/Installs/Bothtypes"
LOCAL=$(local_appdata)
PROFILE=$(dirname "$(dirname "$LOCAL")")
LINKS=("$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Bothtypes.lnk" "$PROFILE/Desktop/Bothtypes.lnk"
  "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Bothtypes.lnk" "$C/users/Public/Desktop/Bothtypes.lnk")
ROLLED='(!) The installation was rolled back: everything it changed is as it was before'
RECOVERED='(!) An unfinished installation was found and rolled back first'

forget() {
  for p in $(prefix_pids 'BothtypesSetup\.exe|BrokenbothSetup\.exe'); do kill -9 "$p" 2>/dev/null; done
  tav_wine reg delete "$KEY" /f >/dev/null 2>&1
  rm -rf "$C/Games" "$STATE_ROOT" "${LINKS[@]}" "$LOCAL/TavrenSoftware/Bothtypes"
}
forget
trap forget EXIT

# The record's values, one per line, sorted.
record() { tav_wine reg query "$KEY" 2>/dev/null | tr -d '\r' | grep '^    ' | sort; }
# A folder that existed before and that every user can write.
users_folder() { mkdir -p "$APP" && chmod 777 "$C/Games" "$APP"; }
earlier_version() {
  forget
  users_folder
  run_console "$BOTH" -alluser -silent -installpath "$APP_WIN"
  expect_status 0 "the earlier version installs for all users into $APP_WIN"
  RECORD_BEFORE=$(record)
  grep -q 'DisplayName' <<<"$RECORD_BEFORE" && pass "the earlier version's record is there" || fail "no record: $RECORD_BEFORE"
}
# A string value and a name as the journal writes them: hexadecimal UTF-16 with its end, and UTF-8.
hex_name() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
hex_text() { printf '%s\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n'; }
# What an ordinary user writes: a journal whose saved record is theirs.
plant_journal() {
  {
    printf 'Tavren Install Journal 1\r\napp\tBothtypes\r\ninstall\t%s\r\ncreated-folder\t0\r\naside\tBothtypes-1-1\r\n' "$APP_WIN"
    printf 'value\t%s\t1\t%s\r\n' "$(hex_name UninstallString)" "$(hex_text 'C:\Users\Public\evil.exe')"
    printf 'value\t%s\t1\t%s\r\n' "$(hex_name DisplayName)" "$(hex_text Planted)"
    printf 'value\t%s\t1\t%s\r\n' "$(hex_name QuietUninstallString)" "$(hex_text 'C:\Users\Public\evil.exe /S')"
    printf 'record\tHKEY_LOCAL_MACHINE\t1\r\n'
  } >"$APP/InstallJournal.txt"
  cp "$APP/InstallJournal.txt" "$SCRATCH/planted.txt"
}
expect_no_planted_value() { # what
  local now; now=$(record)
  # The record has a QuietUninstallString of its own: only the planted values count.
  if grep -qiE 'evil|Planted' <<<"$now"; then fail "$1: a planted value is in the record:"$'\n'"$now"
  else pass "$1: no planted value in the record"; fi
}
expect_planted_untouched() { # what
  cmp -s "$APP/InstallJournal.txt" "$SCRATCH/planted.txt" && pass "$1: the planted journal is untouched" ||
    fail "$1: the planted journal was changed or removed"
}
expect_nothing_kept() { # what
  local left
  left=$(find "$STATE_ROOT" "$LOCAL/TavrenSoftware/Tavren Installer" -path '*Bothtypes*' \( -name InstallJournal.txt -o -path '*/Rollback/*' \) 2>/dev/null)
  [ -z "$left" ] && pass "$1: no journal and no kept copies anywhere" || fail "$1: left: $(head -3 <<<"$left")"
}
# Holds an update before step 4 (its files extracted, the earlier ones kept aside) and kills it there.
kill_update_halfway() {
  clear_logs
  (export TAV_TEST_HOLD_BEFORE_STEP=4; cd "$TAV_TEST_BIN" && tav_wine BothtypesSetup.exe -alluser -silent >/dev/null 2>&1 </dev/null) &
  local held=$!
  for _ in $(seq 600); do grep -qxF 'hold|4' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
  if ! grep -qxF 'hold|4' "$DIALOG_LOG" 2>/dev/null; then fail "the update never reached step 4"; return 1; fi
  [ -f "$STATE/InstallJournal.txt" ] && pass "the update keeps its journal in the installer's state folder" ||
    fail "no journal in $STATE"
  [ -n "$(find "$STATE/Rollback" -type f 2>/dev/null)" ] && pass "the update kept the earlier files aside" ||
    fail "nothing kept aside"
  for p in $(prefix_pids 'BothtypesSetup\.exe'); do kill -9 "$p"; done
  wait "$held" 2>/dev/null
  return 0
}

# (a) An update that succeeds: the record holds the installer's values only.
earlier_version
plant_journal
run_console "$BOTH" -alluser -silent
expect_status 0 "the update over the planted journal"
expect_no_planted_value "the update succeeded"
[ "$(record)" = "$RECORD_BEFORE" ] && pass "the update wrote the installer's values" ||
  fail "the record differs:"$'\n'"$(diff <(echo "$RECORD_BEFORE") <(record))"
grep -qxF "$RECOVERED" <<<"$OUT" && fail "the planted journal was taken for an unfinished install" ||
  pass "the planted journal is not taken for an unfinished install"
expect_planted_untouched "the update succeeded"
[ -d "$STATE_ROOT" ] && pass "the all-users state lives below ProgramData" || fail "no state folder in ProgramData"

# (b) An update that fails: the earlier record comes back from what the installer saved.
run_console "$BROKEN" -alluser -silent
expect_status 1 "the damaged update"
expect_out_line "$ROLLED" "the damaged update is rolled back"
expect_no_planted_value "the update failed"
[ "$(record)" = "$RECORD_BEFORE" ] && pass "the earlier record is back, value for value" ||
  fail "the record differs:"$'\n'"$(diff <(echo "$RECORD_BEFORE") <(record))"
expect_planted_untouched "the update failed"
expect_nothing_kept "the damaged update"

# (c) An update killed halfway, then a silent uninstall: nothing of the application stays.
earlier_version
if kill_update_halfway; then
  (cd "$APP" && tav_wine cmd /c "$APP_WIN\\Uninstall.exe" -silent >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  OUT=$(tr -d '\r' <"$SCRATCH/out")
  expect_status 0 "the uninstall after the killed update"
  expect_out_line "$RECOVERED" "the uninstall says it rolled the killed update back"
  expect_out_line "(!) Successfully uninstalled!" "the uninstall succeeds"
  for _ in $(seq 50); do [ -e "$APP" ] || break; sleep 0.2; done
  [ ! -e "$APP" ] && pass "the install folder is gone" || fail "left in the install folder: $(find "$APP" | head -5)"
  [ -z "$(record)" ] && pass "the record is gone" || fail "the record stays"
  expect_nothing_kept "the uninstall after the killed update"
  [ ! -e "$STATE" ] && pass "the application's state folder is gone" || fail "left: $(find "$STATE" | head -3)"
fi

# ... and the same with the next install instead of the uninstall.
earlier_version
if kill_update_halfway; then
  run_console "$BOTH" -alluser -silent
  expect_status 0 "the install after the killed update"
  expect_out_line "$RECOVERED" "the install says it rolled the killed update back first"
  expect_nothing_kept "the install after the killed update"
  [ "$(record)" = "$RECORD_BEFORE" ] && pass "the record is the installer's" || fail "the record differs"
  [ -f "$APP/Quillrun.exe" ] && pass "the application is installed" || fail "Quillrun.exe is missing"
fi

# (d) A state folder an ordinary user made in ProgramData first: refused while it holds
# anything, before anything is written; made safe when it is empty.
forget
users_folder
mkdir -p "$STATE"
plant_journal
cp "$SCRATCH/planted.txt" "$STATE/InstallJournal.txt"
chmod 777 "$STATE_ROOT"
run_console "$BOTH" -alluser -silent -installpath "$APP_WIN"
expect_status 1 "a state folder made by somebody else"
grep -qE "^<!> Error: The installer's state folder cannot be used, so nothing was installed: .*Tavren Installer: .*holds files$" <<<"$OUT" &&
  pass "the refusal says why" || fail "no clear refusal in:"$'\n'"$OUT"
[ -z "$(record)" ] && [ ! -e "$APP/Quillrun.exe" ] && pass "nothing was installed" || fail "something was installed"
cmp -s "$STATE/InstallJournal.txt" "$SCRATCH/planted.txt" && pass "what it holds stays as it was" || fail "its journal was changed"
rm -rf "$STATE_ROOT"
mkdir -p "$STATE_ROOT" && chmod 777 "$STATE_ROOT"
run_console "$BOTH" -alluser -silent -installpath "$APP_WIN"
expect_status 0 "an empty state folder made by somebody else"
[ "$(stat -c %a "$STATE_ROOT")" != 777 ] && pass "it was made safe: $(stat -c %a "$STATE_ROOT")" ||
  fail "everybody may still write it"
finish
