#!/usr/bin/env bash
# The uninstall record as the system's list of programs and package managers read it, after a
# this-user and an all-users install of a version with a build number; its quiet command, run as
# written, removes everything. An all-users install's shortcuts lie in the common Start menu and
# on the public desktop, where every user's profile sees them, and the uninstall removes those two
# files and nothing else of those folders; a this-user report that names those folders is refused.
# An update of an all-users install made before then takes its shortcuts from the installing user's
# own folders once it has succeeded.
# (The quoted UninstallString with a planted program on its way: install_folders.sh.)
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/FourpartSetup.exe
C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
PROFILE=$(dirname "$(dirname "$LOCAL")")
UNINSTALL_KEY='SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Fourpart'
USER_LINKS=("$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Fourpart.lnk" "$PROFILE/Desktop/Fourpart.lnk")
COMMON_MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs"
PUBLIC_DESKTOP="$C/users/Public/Desktop"
COMMON_LINKS=("$COMMON_MENU/Fourpart.lnk" "$PUBLIC_DESKTOP/Fourpart.lnk")
# What else lies in the common folders: other applications' shortcuts and a file of the user's.
NEIGHBOURS=("$COMMON_MENU/Fourpart Other.lnk" "$COMMON_MENU/Fourpart/keep.txt" "$PUBLIC_DESKTOP/Fourpart.txt"
  "$PUBLIC_DESKTOP/Other.lnk")

forget() {
  for p in $(prefix_pids 'FourpartSetup\.exe'); do kill -9 "$p" 2>/dev/null; done
  tav_wine reg delete "HKCU\\$UNINSTALL_KEY" /f >/dev/null 2>&1
  tav_wine reg delete "HKLM\\$UNINSTALL_KEY" /f >/dev/null 2>&1
  rm -rf "$LOCAL/TavrenSoftware/Fourpart Test App" "$LOCAL/TavrenSoftware/Fourpart" "$C/Program Files/Fourpart Test App" "$C/Program Files/Fourpart" \
    "${USER_LINKS[@]}" "${COMMON_LINKS[@]}" "${NEIGHBOURS[@]}" "$COMMON_MENU/Fourpart" \
    "$C/ProgramData/Tavren Installer/Installs/Fourpart"
}
forget
trap forget EXIT

# The folders every user shares, listed with each file's checksum.
common_folders() { (cd "$C" && find "ProgramData/Microsoft/Windows/Start Menu/Programs" "users/Public/Desktop" -type f -exec md5sum {} + | sort); }

# check_record KEY WHAT: the values a package manager reads. Sets FOLDER (the install folder, Unix).
check_record() {
  local key=$1 what=$2 location uninstall quiet date_now
  location=$(reg_value "$key" InstallLocation)
  location=${location%\\}
  FOLDER=$(tav_wine winepath -u "$location" 2>/dev/null | tr -d '\r')
  uninstall="\"$location\\Uninstall.exe\""
  declare -A want=(
    [DisplayVersion]="1.2.0.7" [VersionMajor]="0x1" [VersionMinor]="0x2"
    [UninstallString]="$uninstall" [QuietUninstallString]="$uninstall -silent"
  )
  for name in "${!want[@]}"; do
    got=$(reg_value "$key" "$name")
    [ "$got" = "${want[$name]}" ] && pass "$what: $name $got" || fail "$what: $name: expected '${want[$name]}', got '$got'"
  done
  tav_wine reg query "$key" /v VersionMajor 2>/dev/null | grep -q 'REG_DWORD' && tav_wine reg query "$key" /v VersionMinor 2>/dev/null | grep -q 'REG_DWORD' &&
    pass "$what: the version parts are numbers" || fail "$what: VersionMajor/VersionMinor are no REG_DWORD"
  # The day of the install (the local one): today, or yesterday when the run crossed midnight.
  got=$(reg_value "$key" InstallDate)
  date_now=$(date +%Y%m%d)
  [ "$got" = "$date_now" ] || [ "$got" = "$(date -d yesterday +%Y%m%d)" ] && pass "$what: InstallDate $got" ||
    fail "$what: InstallDate '$got', today is $date_now"
}

# run_quiet KEY WHAT: the record's QuietUninstallString, split as a shell would: the quoted program, then its arguments.
run_quiet() {
  local quiet program args
  quiet=$(reg_value "$1" QuietUninstallString)
  if [[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
    program=${BASH_REMATCH[1]}
    read -r -a args <<<"${BASH_REMATCH[2]}"
    tav_wine "$program" "${args[@]}" >/dev/null 2>&1 </dev/null
    STATUS=$?
    expect_status 0 "$2: the quiet uninstall as written"
    wait_for_chain "$2"
  else
    fail "$2: QuietUninstallString is no quoted program and its arguments: '$quiet'"
  fi
}

# A this-user install: the record in the user's hive, the shortcuts in the user's own folders.
run_console "$SETUP" -user -silent
expect_status 0 "this-user install"
check_record "HKCU\\$UNINSTALL_KEY" "this-user record"
USER_FOLDER=$FOLDER
for l in "${USER_LINKS[@]}"; do [ -f "$l" ] && pass "this-user shortcut $(basename "$(dirname "$l")")" || fail "no shortcut $l"; done
for l in "${COMMON_LINKS[@]}"; do [ ! -e "$l" ] && pass "no shared shortcut of a this-user install" || fail "$l made"; done
grep -q 'Shortcut-Place' "$USER_FOLDER/InstallReport.ini" && fail "a this-user report names a shortcut place" ||
  pass "a this-user report is as before"

# Its report made to send the uninstaller to the shared folders: refused, nothing removed.
mkdir -p "$PUBLIC_DESKTOP"
echo "another user's" >"$PUBLIC_DESKTOP/Fourpart.lnk"
cp "$USER_FOLDER/InstallReport.ini" "$SCRATCH/report.ini"
sed -i 's/^Shortcut-Desktop=1\r$/Shortcut-Desktop=1\r\nShortcut-Place=All Users\r/' "$USER_FOLDER/InstallReport.ini"
grep -q '^Shortcut-Place=All Users' "$USER_FOLDER/InstallReport.ini" || fail "the report could not be changed"
run_console "$USER_FOLDER/Uninstall.exe" -silent
wait_for_chain "refused report"
grep -qF "Shortcut-Place=All Users" <<<"$OUT" && pass "a this-user report naming the shared folders is refused" ||
  fail "the report was not refused:"$'\n'"$OUT"
[ -f "$PUBLIC_DESKTOP/Fourpart.lnk" ] && [ -f "${USER_LINKS[1]}" ] && [ -d "$USER_FOLDER" ] &&
  pass "nothing was removed" || fail "the refused report removed something"
rm -f "$PUBLIC_DESKTOP/Fourpart.lnk"
cp "$SCRATCH/report.ini" "$USER_FOLDER/InstallReport.ini"

run_quiet "HKCU\\$UNINSTALL_KEY" "this-user"
[ ! -e "$USER_FOLDER" ] && ! key_exists "HKCU\\$UNINSTALL_KEY" && [ ! -e "${USER_LINKS[0]}" ] && [ ! -e "${USER_LINKS[1]}" ] &&
  pass "this-user: folder, record and shortcuts gone" || fail "this-user: something stayed: $(ls -d "$USER_FOLDER" "${USER_LINKS[@]}" 2>&1)"

# An all-users install (Wine's user is an administrator: no restart needed).
for f in "${NEIGHBOURS[@]}"; do mkdir -p "$(dirname "$f")" && echo "not the installer's" >"$f"; done
common_folders >"$SCRATCH/before"
run_console "$SETUP" -alluser -silent
expect_status 0 "all-users install"
check_record "HKLM\\$UNINSTALL_KEY" "all-users record"
ALL_FOLDER=$FOLDER
key_exists "HKCU\\$UNINSTALL_KEY" && fail "an all-users install wrote a this-user record" || pass "no this-user record"
for l in "${COMMON_LINKS[@]}"; do
  [ -f "$l" ] && grep -aq 'Quillrun.exe' "$l" && pass "shared shortcut $(basename "$(dirname "$l")")" || fail "no shared shortcut $l"
done
for l in "${USER_LINKS[@]}"; do [ ! -e "$l" ] && pass "no shortcut in the installing user's own folder" || fail "$l made"; done
# Every profile's view: the public desktop and the common Start menu lie outside any user's profile.
tav_wine cmd /c echo '%PUBLIC%^|%ALLUSERSPROFILE%' 2>/dev/null | tr -d '\r' >"$SCRATCH/shared"
grep -qix 'C:\\users\\Public|C:\\ProgramData' "$SCRATCH/shared" && pass "the shared folders are the system's for every user" ||
  fail "the system names other shared folders: $(cat "$SCRATCH/shared")"
grep -q '^Shortcut-Place=All Users' "$ALL_FOLDER/InstallReport.ini" && pass "the report says where the shortcuts are" ||
  fail "the all-users report names no shortcut place"

# Another user's view, as far as Wine goes (one Windows user per prefix, whose profile variables
# Wine sets itself): the machine's own names of the two folders, which every user's shell reads,
# use no variable of a user's profile, and they hold the shortcuts.
SHELL_FOLDERS='HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer'
i=0
for name in "Common Programs" "Common Desktop"; do
  raw=$(reg_value "$SHELL_FOLDERS\User Shell Folders" "$name")
  where=$(reg_value "$SHELL_FOLDERS\Shell Folders" "$name")
  [ -n "$raw" ] && ! grep -qiE '%(USERPROFILE|APPDATA|LOCALAPPDATA|USERNAME|HOMEPATH)%' <<<"$raw" &&
    pass "$name ($raw) is the same for every user" || fail "$name is a user's own: '$raw'"
  [ -f "$(tav_wine winepath -u "$where" 2>/dev/null)/Fourpart.lnk" ] && [ "$(tav_wine winepath -u "$where\Fourpart.lnk" 2>/dev/null)" -ef "${COMMON_LINKS[$i]}" ] &&
    pass "$name holds the shortcut" || fail "no Fourpart.lnk in $name ($where)"
  i=$((i + 1))
done

# An all-users installation made before its shortcuts went to the common folders: its report names
# no place, and its shortcuts lie in the installing user's own folders. A failed update leaves
# them; a complete one takes them, and nothing else of the user's folders.
sed -i '/^Shortcut-Place=/d' "$ALL_FOLDER/InstallReport.ini"
USER_NEIGHBOURS=("$(dirname "${USER_LINKS[0]}")/Fourpart Other.lnk" "$(dirname "${USER_LINKS[1]}")/Fourpart.txt")
for i in 0 1; do
  mkdir -p "$(dirname "${USER_LINKS[$i]}")"
  mv "${COMMON_LINKS[$i]}" "${USER_LINKS[$i]}"
  echo "the user's own" >"${USER_NEIGHBOURS[$i]}"
done
TAV_TEST_FREE_BYTES=1 run_console "$SETUP" -silent
expect_status 112 "an update refused for want of disk space"
[ -f "${USER_LINKS[0]}" ] && [ -f "${USER_LINKS[1]}" ] && pass "a failed update keeps the earlier shortcuts" ||
  fail "a failed update took the earlier shortcuts"
run_console "$SETUP" -silent
expect_status 0 "the update of an all-users install with the earlier shortcuts"
for i in 0 1; do
  [ ! -e "${USER_LINKS[$i]}" ] && [ -f "${COMMON_LINKS[$i]}" ] && pass "the update moved the shortcut $(basename "$(dirname "${USER_LINKS[$i]}")") to the shared folder" ||
    fail "after the update: ${USER_LINKS[$i]} $( [ -e "${USER_LINKS[$i]}" ] && echo stayed || echo went), ${COMMON_LINKS[$i]} $( [ -e "${COMMON_LINKS[$i]}" ] && echo made || echo missing)"
  [ "$(cat "${USER_NEIGHBOURS[$i]}" 2>/dev/null)" = "the user's own" ] && pass "the user's other file beside it stays" ||
    fail "${USER_NEIGHBOURS[$i]} was touched"
done
rm -f "${USER_NEIGHBOURS[@]}"

run_quiet "HKLM\\$UNINSTALL_KEY" "all-users"
[ ! -e "$ALL_FOLDER" ] && ! key_exists "HKLM\\$UNINSTALL_KEY" && pass "all-users: folder and record gone" ||
  fail "all-users: something stayed"
for l in "${COMMON_LINKS[@]}"; do [ ! -e "$l" ] && pass "shared shortcut removed" || fail "$l stayed"; done
common_folders >"$SCRATCH/after"
cmp -s "$SCRATCH/before" "$SCRATCH/after" && pass "nothing else of the shared folders was touched" ||
  fail "the shared folders changed: $(diff "$SCRATCH/before" "$SCRATCH/after")"

finish
