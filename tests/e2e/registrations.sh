#!/usr/bin/env bash
# What a package asks Windows for besides its files, and its uninstall taking back exactly that.
# All users: `start C:\docs\note.qfx` and `start quillfetchtest:hello` run the application with
# that argument and the machine's PATH ends with its bin folder; after the uninstall neither
# starts it and PATH is as the user left it, edits made in between included. Another
# application's association with the extension, made before, keeps its default and still opens
# the file. This user: the same keys below HKCU\Software\Classes (read back: Wine's shell reads
# only the machine's classes) and the user's PATH. A hand-edited manifest that names another
# application's ProgID, another PATH entry or a key in the other hive removes nothing; an install
# killed after its registrations is rolled back with them; an update adds and takes back the
# difference; a protocol another application registered first is left to it.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/RegistrationsSetup.exe
C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
USER_FOLDER="$LOCAL/TavrenSoftware/Registrations Test App"
MACHINE_FOLDER="$C/Program Files/Registrations"
RECORD='SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Registrations'
USER_ENV='HKCU\Environment'
MACHINE_ENV='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
RECORDED=$SCRATCH/cmdrec.txt
export CMDREC_FILE=$(tav_winpath "$SCRATCH")\\cmdrec.txt
mkdir -p "$C/docs" "$C/other"
echo note >"$C/docs/note.qfx"
cp "$TAV_TEST_BIN/registrations/Cmdrec.exe" "$C/other/Other.exe"

path_of() { reg_value "$1" Path; }
set_path() { tav_wine reg add "$1" /v Path /t REG_EXPAND_SZ /d "$2" /f >/dev/null 2>&1; }
MACHINE_PATH=$(path_of "$MACHINE_ENV")
USER_PATH_SET=0
tav_wine reg query "$USER_ENV" /v Path >/dev/null 2>&1 && USER_PATH_SET=1
USER_PATH=$(path_of "$USER_ENV")
default_of() { tav_wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'; }

forget() {
  for p in $(prefix_pids 'RegistrationsSetup\.exe|uninstaller_temp\.exe'); do kill -9 "$p" 2>/dev/null; done
  for hive in HKCU HKLM; do
    for key in .qfx Registrations.qfx quillfetchtest quillfetchtest2 Other.qfx; do tav_wine reg delete "$hive\\Software\\Classes\\$key" /f >/dev/null 2>&1; done
    tav_wine reg delete "$hive\\$RECORD" /f >/dev/null 2>&1
  done
  set_path "$MACHINE_ENV" "$MACHINE_PATH"
  if [ $USER_PATH_SET = 1 ]; then set_path "$USER_ENV" "$USER_PATH"; else tav_wine reg delete "$USER_ENV" /v Path /f >/dev/null 2>&1; fi
  rm -rf "$USER_FOLDER" "$MACHINE_FOLDER" "$LOCAL/TavrenSoftware/Registrations" \
    "$LOCAL/TavrenSoftware/Tavren Installer/Installs/Registrations" "$C/ProgramData/Tavren Installer/Installs/Registrations"
  for p in $(prefix_pids 'RegistrationsupdateSetup\.exe'); do kill -9 "$p" 2>/dev/null; done
}
forget
trap 'forget; rm -rf "$C/docs" "$C/other"' EXIT

install() { run_console "$SETUP" -silent "$2"; expect_status 0 "$1: the install"; }
uninstall() { local what=$1 folder=$2; shift 2; run_console "$folder/Uninstall.exe" -silent "$@"; wait_for_chain "$what"; }

# opens WHAT TARGET EXPECTED-LINE: `start /wait TARGET` records EXPECTED-LINE (empty: records nothing).
opens() {
  rm -f "$RECORDED"
  (cd "$C" && tav_wine start /wait "$2" >/dev/null 2>&1 </dev/null)
  local got=
  [ -f "$RECORDED" ] && got=$(tr -d '\r' <"$RECORDED")
  if [ "$got" = "$3" ]; then pass "$1"; else fail "$1: expected the command line '${3:-nothing}', got '${got:-nothing}'"; fi
}
manifest_lists() { tr -d '\r' <"$1/InstallManifest.txt" | grep -qxF -- "$2"; }
registrations_gone() { # what classes-root
  for key in .qfx Registrations.qfx quillfetchtest; do
    key_exists "$2\\$key" 2>/dev/null && fail "$1 left $2\\$key" || pass "$1 removed $2\\$key"
  done
}

# 1. All users, nothing of the extension before: the ProgID opens the file, the protocol starts
#    the application, the machine's PATH gains bin; the user edits PATH before the uninstall.
WFOLDER=$(tav_winpath "$MACHINE_FOLDER")
OURS="\"$WFOLDER\\Cmdrec.exe\""
BIN="$WFOLDER\\bin"
CLASSES='HKLM\Software\Classes'
install "an all-users install" -alluser
opens "a .qfx file opens in the application" 'C:\docs\note.qfx' "$OURS \"C:\\docs\\note.qfx\""
opens "the link protocol starts the application" 'quillfetchtest:hello' "$OURS \"quillfetchtest:hello\""
[ "$(path_of "$MACHINE_ENV")" = "$MACHINE_PATH;$BIN" ] && pass "the machine's PATH gains the bin folder at its end" ||
  fail "the machine's PATH after the install: '$(path_of "$MACHINE_ENV")'"
manifest_lists "$MACHINE_FOLDER" "file-type=HKEY_LOCAL_MACHINE|.qfx|Registrations.qfx" &&
  manifest_lists "$MACHINE_FOLDER" "protocol=HKEY_LOCAL_MACHINE|quillfetchtest" &&
  manifest_lists "$MACHINE_FOLDER" "path=HKEY_LOCAL_MACHINE|$BIN" &&
  pass "the manifest lists the file type, the protocol and the PATH entry" || fail "the manifest: $(cat "$MACHINE_FOLDER/InstallManifest.txt")"
set_path "$MACHINE_ENV" "C:\\First;$MACHINE_PATH;$BIN;C:\\Later"
uninstall "the all-users uninstall" "$MACHINE_FOLDER"
expect_status 0 "the all-users uninstall"
[ "$(path_of "$MACHINE_ENV")" = "C:\\First;$MACHINE_PATH;C:\\Later" ] && pass "PATH loses exactly its entry, the user's edits stay" ||
  fail "the machine's PATH after the uninstall: '$(path_of "$MACHINE_ENV")'"
opens "a .qfx file no longer opens in the application" 'C:\docs\note.qfx' ""
opens "the link protocol no longer starts the application" 'quillfetchtest:hello' ""
registrations_gone "the all-users uninstall" "$CLASSES"
set_path "$MACHINE_ENV" "$MACHINE_PATH"

# 2. Another application's association, made before: its default stays, the install only adds itself.
tav_wine reg add "$CLASSES\\.qfx" /ve /d Other.qfx /f >/dev/null 2>&1
tav_wine reg add "$CLASSES\\Other.qfx\\shell\\open\\command" /ve /d '"C:\other\Other.exe" "%1"' /f >/dev/null 2>&1
install "an install beside another application" -alluser
[ "$(default_of "$CLASSES\\.qfx")" = Other.qfx ] && pass "the other application keeps the extension's default" ||
  fail "the extension's default: '$(default_of "$CLASSES\\.qfx")'"
tav_wine reg query "$CLASSES\\.qfx\\OpenWithProgids" /v Registrations.qfx >/dev/null 2>&1 &&
  pass "the install adds its ProgID to OpenWithProgids" || fail "no Registrations.qfx in OpenWithProgids"
opens "the other application still opens the file" 'C:\docs\note.qfx' '"C:\other\Other.exe" "C:\docs\note.qfx"'
uninstall "the uninstall beside another application" "$MACHINE_FOLDER"
expect_status 0 "the uninstall beside another application"
opens "after the uninstall the other application still opens the file" 'C:\docs\note.qfx' '"C:\other\Other.exe" "C:\docs\note.qfx"'
tav_wine reg query "$CLASSES\\.qfx\\OpenWithProgids" /v Registrations.qfx >/dev/null 2>&1 &&
  fail "the uninstall left its OpenWithProgids entry" || pass "the uninstall removes only its OpenWithProgids entry"
tav_wine reg delete "$CLASSES\\.qfx" /f >/dev/null 2>&1

# 3. This user: the same keys in the user's classes, and the user's PATH.
WFOLDER=$(tav_winpath "$USER_FOLDER")
OURS="\"$WFOLDER\\Cmdrec.exe\""
BIN="$WFOLDER\\bin"
CLASSES='HKCU\Software\Classes'
set_path "$USER_ENV" 'C:\Tools'
install "a this-user install" -user
while IFS='|' read -r key value expected; do
  [ -n "$key" ] || continue
  if [ "$value" = '-' ]; then got=$(default_of "$CLASSES\\$key"); else got=$(reg_value "$CLASSES\\$key" "$value"); fi
  [ "$got" = "${expected//@/$WFOLDER}" ] && pass "$key ${value/-/(default)}: $got" ||
    fail "$key ${value/-/(default)}: expected '${expected//@/$WFOLDER}', got '$got'"
done <<'CASES'
.qfx|-|Registrations.qfx
Registrations.qfx|-|Quillfetch document
Registrations.qfx\shell\open\command|-|"@\Cmdrec.exe" "%1"
Registrations.qfx\DefaultIcon|-|@\Cmdrec.exe,0
quillfetchtest\shell\open\command|-|"@\Cmdrec.exe" "%1"
CASES
tav_wine reg query "$CLASSES\\.qfx\\OpenWithProgids" /v Registrations.qfx >/dev/null 2>&1 &&
  tav_wine reg query "$CLASSES\\quillfetchtest" /v 'URL Protocol' >/dev/null 2>&1 &&
  pass "the extension's OpenWithProgids entry and the URL Protocol value" || fail "no OpenWithProgids entry or URL Protocol value"
[ "$(path_of "$USER_ENV")" = "C:\\Tools;$BIN" ] && pass "the user's PATH gains the bin folder" || fail "the user's PATH: '$(path_of "$USER_ENV")'"
tav_wine reg query "$USER_ENV" /v Path 2>/dev/null | grep -q REG_EXPAND_SZ && pass "PATH is an expandable string" ||
  fail "PATH is no REG_EXPAND_SZ"

# 4. A hand-edited manifest naming what is not the application's own removes nothing.
cp "$USER_FOLDER/InstallManifest.txt" "$SCRATCH/manifest"
while IFS='|' read -r what line; do
  [ -n "$what" ] || continue
  line=${line//¦/|}
  cp "$SCRATCH/manifest" "$USER_FOLDER/InstallManifest.txt"
  printf '%s\r\n' "$line" >>"$USER_FOLDER/InstallManifest.txt"
  uninstall "a manifest naming $what" "$USER_FOLDER"
  expect_status 1 "a manifest naming $what"
  expect_out_line "<!> Error: The install manifest was refused, so nothing was removed: $line" "a manifest naming $what is refused"
  [ -f "$USER_FOLDER/Cmdrec.exe" ] && key_exists "$CLASSES\\Registrations.qfx" && [ "$(path_of "$USER_ENV")" = "C:\\Tools;$BIN" ] &&
    pass "a manifest naming $what removes nothing" || fail "a manifest naming $what removed something"
done <<'CASES'
another ProgID|file-type=HKEY_CURRENT_USER¦.txt¦txtfile
another PATH entry|path=HKEY_CURRENT_USER¦C:\windows\system32
the other hive|protocol=HKEY_LOCAL_MACHINE¦quillfetchtest
an unreadable line|path=C:\windows
CASES
cp "$SCRATCH/manifest" "$USER_FOLDER/InstallManifest.txt"
set_path "$USER_ENV" "C:\\First;C:\\Tools;$BIN;%USERPROFILE%\\bin"
uninstall "the this-user uninstall" "$USER_FOLDER"
expect_status 0 "the this-user uninstall"
[ "$(path_of "$USER_ENV")" = 'C:\First;C:\Tools;%USERPROFILE%\bin' ] && pass "the user's PATH loses exactly its entry" ||
  fail "the user's PATH after the uninstall: '$(path_of "$USER_ENV")'"
registrations_gone "the this-user uninstall" "$CLASSES"

# 5. An update keeps what both versions register, adds what is new and takes back what the new one no longer asks for.
set_path "$USER_ENV" 'C:\Tools'
install "the earlier version" -user
run_console "$TAV_TEST_BIN/RegistrationsupdateSetup.exe" -silent -user
expect_status 0 "the update"
key_exists "$CLASSES\\quillfetchtest" 2>/dev/null && fail "the update left the protocol it no longer registers" ||
  pass "the update takes back the protocol it no longer registers"
[ "$(default_of "$CLASSES\\quillfetchtest2\\shell\\open\\command")" = "$OURS \"%1\"" ] && pass "the update registers its new protocol" ||
  fail "the new protocol's command: '$(default_of "$CLASSES\\quillfetchtest2\\shell\\open\\command")'"
[ "$(default_of "$CLASSES\\.qfx")" = Registrations.qfx ] && key_exists "$CLASSES\\Registrations.qfx" &&
  pass "the file type both versions register stays" || fail "the update lost the file type"
[ "$(path_of "$USER_ENV")" = 'C:\Tools' ] && pass "the update takes its PATH entry back" || fail "PATH after the update: '$(path_of "$USER_ENV")'"
[ "$(tr -d '\r' <"$USER_FOLDER/InstallManifest.txt" | grep -E '^(file-type|protocol|path)=')" = \
  "file-type=HKEY_CURRENT_USER|.qfx|Registrations.qfx"$'\n'"protocol=HKEY_CURRENT_USER|quillfetchtest2" ] &&
  pass "the updated manifest lists what this version registered" || fail "the updated manifest: $(cat "$USER_FOLDER/InstallManifest.txt")"
uninstall "the uninstall after the update" "$USER_FOLDER"
expect_status 0 "the uninstall after the update"
registrations_gone "the uninstall after the update" "$CLASSES"
key_exists "$CLASSES\\quillfetchtest2" 2>/dev/null && fail "the uninstall left the new protocol" || pass "the uninstall removes the new protocol"

# 6. A protocol another application registered first stays that application's, through install and uninstall.
tav_wine reg add "$CLASSES\\quillfetchtest\\shell\\open\\command" /ve /d '"C:\other\Other.exe" "%1"' /f >/dev/null 2>&1
install "an install beside another application's protocol" -user
expect_out_line "(!) The link protocol quillfetchtest belongs to another application and is left to it" \
  "the install says it leaves the other application's protocol"
manifest_lists "$USER_FOLDER" "protocol=HKEY_CURRENT_USER|quillfetchtest" && fail "the manifest lists the other application's protocol" ||
  pass "the manifest does not list the other application's protocol"
uninstall "the uninstall beside another application's protocol" "$USER_FOLDER"
expect_status 0 "the uninstall beside another application's protocol"
[ "$(default_of "$CLASSES\\quillfetchtest\\shell\\open\\command")" = '"C:\other\Other.exe" "%1"' ] &&
  pass "the other application's protocol is as it was" ||
  fail "the other application's protocol: '$(default_of "$CLASSES\\quillfetchtest\\shell\\open\\command")'"
tav_wine reg delete "$CLASSES\\quillfetchtest" /f >/dev/null 2>&1

# 7. An install killed after its registrations were made is rolled back with them by the uninstall.
set_path "$USER_ENV" 'C:\Tools'
clear_logs
(export TAV_TEST_HOLD_BEFORE_STEP=5; cd "$TAV_TEST_BIN" && tav_wine RegistrationsSetup.exe -silent -user >/dev/null 2>&1 </dev/null) &
held=$!
for _ in $(seq 600); do grep -qxF 'hold|5' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
grep -qxF 'hold|5' "$DIALOG_LOG" 2>/dev/null || fail "the install never reached step 5"
key_exists "$CLASSES\\quillfetchtest" && pass "the held install has registered its protocol" || fail "the held install registered nothing"
for p in $(prefix_pids 'RegistrationsSetup\.exe'); do kill -9 "$p"; done
wait "$held" 2>/dev/null
LOG=$SCRATCH/uninstall.log
uninstall "the uninstall after a killed install" "$USER_FOLDER" -log "$(tav_winpath "$SCRATCH")\\uninstall.log"
expect_log_match "$LOG" 'rollback: registration taken back: protocol=HKEY_CURRENT_USER\|quillfetchtest' "the rollback takes the protocol back"
[ "$(path_of "$USER_ENV")" = 'C:\Tools' ] && pass "PATH is as before the killed install" || fail "PATH after the killed install: '$(path_of "$USER_ENV")'"
registrations_gone "the rollback of a killed install" "$CLASSES"
finish
