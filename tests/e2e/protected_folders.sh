#!/usr/bin/env bash
# A report whose folders spell a protected folder, in any form and started from any working
# folder, deletes nothing: "<!> Error: an error occured" and status 1 every time.
# Runs in a prefix of its own, thrown away afterwards, so that a fault here cannot take other
# tests' files with it: its drive is made of hard links to the shared prefix's files (a deletion
# removes only the link), its registry is a copy.
source "$(dirname "$0")/lib.sh"
SHARED_PREFIX=$WINEPREFIX
export WINEPREFIX=$SCRATCH/prefix
mkdir -p "$WINEPREFIX"
cp -a "$SHARED_PREFIX"/*.reg "$SHARED_PREFIX"/.update-timestamp "$SHARED_PREFIX"/dosdevices "$WINEPREFIX"/
cp -al "$SHARED_PREFIX"/drive_c "$WINEPREFIX"/
C=$WINEPREFIX/drive_c
TOOLS=$C/tools
WORK=$C/Work
mkdir -p "$TOOLS" "$WORK"
cp "$TAV_TEST_BIN/Uninstall.exe" "$TOOLS/Uninstall.exe"
PROFILE_WIN=$(tav_wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
PROFILE=$(tav_wine winepath -u "$PROFILE_WIN" 2>/dev/null | tr -d '\r')
SHORT_PF=$(tav_wine winepath -s 'C:\Program Files' 2>/dev/null | tr -d '\r')
[ -d "$PROFILE" ] && [ -n "$SHORT_PF" ] || { fail "no profile ($PROFILE) or short name ($SHORT_PF)"; finish; }
for d in "$C" "$WORK" "$PROFILE" "$TOOLS" "$PROFILE/AppData/Local"; do echo keep >"$d/canary.txt"; done

report() { # install-path data-path
  printf '[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=Protectedtest\r\nInstall Path=%s\r\n' "$1"
  printf 'Data Path=%s\r\nExecutable=%s\\Quillrun.exe\r\n[Configuration]\r\nShortcut-Menu=0\r\n' "$2" "$1"
  printf 'Shortcut-Desktop=0\r\n[Installation]\r\nUser Install=1\r\nRegistry Record=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Protectedtest\r\n'
  printf 'Registry HIVE=HKEY_CURRENT_USER\r\n'
}
listing() { find "$C" -mindepth 1 2>/dev/null | sort; }

# Forms whose meaning a working folder could change run from each of four; the rest from one.
root_spellings=('C:\' 'c:/' '\\?\C:\' 'C:' 'C:.' 'c:tools\..' 'C:\..\..' '.')
spellings=(
  'C:\.' 'C:\Windows\..' 'C:\Windows' 'C:\windows\system32\..' 'C:\Windows.' 'C:\Windows\.\' 'C:\Windows. . .'
  '\\?\C:\WINDOWS' 'C:\Program Files' "$SHORT_PF" "$SHORT_PF\\" 'C:\users' 'C:\ProgramData' '%USERPROFILE%'
  "$PROFILE_WIN\\Desktop\\.." "${PROFILE_WIN//\\//}" '%APPDATA%' '%LOCALAPPDATA%' '%TEMP%' "$PROFILE_WIN\\Documents"
  "$PROFILE_WIN\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"
)
declare -A cwds=([drive root]=$C [ordinary folder]=$WORK [profile]=$PROFILE [install folder]=$TOOLS)

report 'C:\' '' >"$TOOLS/InstallReport.ini"
listing >"$SCRATCH/before"
check_case() { # what
  expect_status 1 "$1"
  expect_out_line "<!> Error: an error occured" "$1 fails"
  listing >"$SCRATCH/after"
  if cmp -s "$SCRATCH/before" "$SCRATCH/after"; then pass "$1: nothing deleted"
  else
    fail "$1 changed the drive:"$'\n'"$(diff "$SCRATCH/before" "$SCRATCH/after" | head -8)"
    cp "$SCRATCH/after" "$SCRATCH/before"
  fi
}
run_from() { # folder
  local try
  for try in 1 2 3; do
    (cd "$1" && tav_wine cmd /c 'C:\tools\Uninstall.exe' -silent -r 'C:\tools\InstallReport.ini' \
      >"$SCRATCH/out" 2>/dev/null </dev/null)
    STATUS=$?
    OUT=$(tr -d '\r' <"$SCRATCH/out")
    # 49 with no output is cmd's 9009: under heavy load Wine's cmd now and then does not find the
    # program it was asked to start. The uninstaller never ran, so nothing is judged: start again.
    [ "$STATUS" = 49 ] && [ -z "$OUT" ] || return 0
    echo "note: the uninstaller did not start (cmd status 9009), try $try" >&2
    sleep 1
  done
}

for where in "${!cwds[@]}"; do
  for s in "${root_spellings[@]}"; do
    report "$s" '' >"$TOOLS/InstallReport.ini"
    run_from "${cwds[$where]}"
    check_case "Install Path '$s' from the $where"
  done
done
for s in "${spellings[@]}"; do
  report "$s" '' >"$TOOLS/InstallReport.ini"
  run_from "$WORK"
  check_case "Install Path '$s'"
done
# The data folder takes the same road.
for s in 'C:\' 'C:' '%USERPROFILE%' '%LOCALAPPDATA%'; do
  report '' "$s" >"$TOOLS/InstallReport.ini"
  run_from "$C"
  check_case "Data Path '$s'"
done

WINEDEBUG=-all wineserver -k >/dev/null 2>&1
finish
