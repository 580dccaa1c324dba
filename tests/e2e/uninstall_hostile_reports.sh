#!/usr/bin/env bash
# Reports and manifests edited to make the uninstaller remove what the installation did not make:
# each case starts from a fresh copy of a prefix with the sample installed, runs the installed
# Uninstall.exe silently from several working folders, and must end with status 1, one line that
# names the refused value, its sentinel in place and nothing of the installation removed (only
# the shortcuts go when the report is sound and the manifest is not).
# A case that breaks its prefix cannot pass the next one by accident: every run has its own copy
# (a drive of hard links to the pristine one, where a deletion removes only the link, and copies
# of its registry files).
source "$(dirname "$0")/lib.sh"
SHARED_PREFIX=$WINEPREFIX
BASE=$SCRATCH/base
# copy_prefix FROM TO: a prefix whose drive shares the files of FROM's and whose registry is its own.
copy_prefix() {
  mkdir -p "$2"
  cp -a "$1"/*.reg "$1"/.update-timestamp "$1"/dosdevices "$2"/
  cp -al "$1"/drive_c "$2"/
}
# A file of the shared drive is never written in place: it is replaced by a new one.
rewrite() { # file: stdin becomes its new content
  cat >"$1.new" && mv -f "$1.new" "$1"
}
copy_prefix "$SHARED_PREFIX" "$BASE"
export WINEPREFIX=$BASE
C=$WINEPREFIX/drive_c
PROFILE_WIN=$(tav_wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
PROFILE_REL=${PROFILE_WIN#C:\\}
PROFILE_REL=${PROFILE_REL//\\//}
LOCAL_REL=$PROFILE_REL/AppData/Local
INSTALL_REL=$LOCAL_REL/TavrenSoftware/Quillfetcher
INSTALL_WIN="$PROFILE_WIN\\AppData\\Local\\TavrenSoftware\\Quillfetcher"
MENU_REL="$PROFILE_REL/AppData/Roaming/Microsoft/Windows/Start Menu"
KEY=$SAMPLE_KEY
OTHER_KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TavOtherApp'
SENTINEL_KEY='HKCU\Software\TavSentinel'

# The pristine state: the sample installed for this user, its data folder, a second
# application's record, and a sentinel wherever a case aims.
rm -rf "$C/$INSTALL_REL" "$C/$LOCAL_REL/TavrenSoftware/Quillfetch"
tav_wine reg delete "$KEY" /f >/dev/null 2>&1
run_console "$TAV_TEST_BIN/QuillfetchSetup.exe" -silent
expect_status 0 "the sample installs"
[ -f "$C/$INSTALL_REL/Uninstall.exe" ] || { fail "no installation to start from"; finish; }
mkdir -p "$C/$LOCAL_REL/TavrenSoftware/Quillfetch" && echo data >"$C/$LOCAL_REL/TavrenSoftware/Quillfetch/notes.txt"
mkdir -p "$C/users/TavOther/Documents"
for f in "windows/system32/tav-sentinel.txt" "Program Files/Common Files/tav-sentinel.txt" \
  "users/TavOther/sentinel.txt" "users/TavOther/Documents/sentinel.txt" "$LOCAL_REL/sentinel.txt" \
  "$MENU_REL/sentinel.lnk" "$INSTALL_REL/users-own.txt"; do
  echo keep >"$C/$f"
done
tav_wine reg add "$OTHER_KEY" /v DisplayName /d Other /f >/dev/null 2>&1
tav_wine reg add "$SENTINEL_KEY" /v keep /d 1 /f >/dev/null 2>&1
tav_wine reg query "$KEY" >/dev/null 2>&1 || fail "the install wrote no record"
WINEPREFIX=$BASE wineserver -k >/dev/null 2>&1  # its registry on disk
( cd "$C" && find "$INSTALL_REL" "$LOCAL_REL/TavrenSoftware/Quillfetch" "$MENU_REL" "$PROFILE_REL/Desktop" \
    windows/system32 "Program Files/Common Files" users/TavOther -mindepth 1 | sort ) >"$SCRATCH/installed"

# Each case: what it changes (report keys, or a manifest edit) and what must survive.
declare -a names edits sentinels
add_case() { names+=("$1"); edits+=("$2"); sentinels+=("$3"); }
add_case "Registry Record=SOFTWARE" "report:Registry Record=SOFTWARE" "key:$SENTINEL_KEY"
add_case "Registry Record=the Uninstall key" 'report:Registry Record=SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall' \
  "key:$OTHER_KEY"
add_case "Registry HIVE=HKEY_USERS" "report:Registry HIVE=HKEY_USERS" "key:$KEY"
add_case "other File Type, Install Path=System32" $'report:File Type=Other\nInstall Path=C:\\windows\\system32' \
  "file:windows/system32/tav-sentinel.txt"
add_case "other File Type, Install Path=Common Files" \
  $'report:File Type=Other\nInstall Path=C:\\Program Files\\Common Files' "file:Program Files/Common Files/tav-sentinel.txt"
add_case "other File Type, Install Path=another user's profile" $'report:File Type=Other\nInstall Path=C:\\users\\TavOther' \
  "file:users/TavOther/sentinel.txt"
add_case "Data Path=another user's folder" 'report:Data Path=C:\users\TavOther\Documents\' \
  "file:users/TavOther/Documents/sentinel.txt"
add_case "Name=..\\sentinel" $'report:Name=..\\sentinel\nShortcut-Menu=1' "file:$MENU_REL/sentinel.lnk"
add_case "a manifest entry outside the folder" 'manifest:file=..\..\sentinel.txt' "file:$LOCAL_REL/sentinel.txt"
add_case "no manifest" "manifest:" "file:$INSTALL_REL/Quillrun.exe"
add_case "a manifest of another application" "manifest-app:Other" "file:$INSTALL_REL/Quillrun.exe"

apply_edit() { # edit
  local kind=${1%%:*} body=${1#*:} report="$CASE/drive_c/$INSTALL_REL/InstallReport.ini"
  local manifest="$CASE/drive_c/$INSTALL_REL/InstallManifest.txt" line
  case $kind in
    report)
      [ -n "$body" ] || return 0
      cp "$report" "$SCRATCH/report"
      while IFS= read -r line; do
        K=${line%%=*} L=$line awk 'BEGIN { FS = "=" } $1 == ENVIRON["K"] { print ENVIRON["L"] "\r"; next } { print }' \
          "$SCRATCH/report" >"$SCRATCH/report.new" && mv "$SCRATCH/report.new" "$SCRATCH/report"
      done <<<"$body"
      rewrite "$report" <"$SCRATCH/report" ;;
    manifest)
      if [ -z "$body" ]; then rm -f "$manifest"; else { cat "$manifest"; printf '%s\r\n' "$body"; } | rewrite "$manifest"; fi ;;
    manifest-app)
      sed "s/^app=.*/app=$body\r/" "$manifest" | rewrite "$manifest" ;;
  esac
}

check_untouched() { # what sentinel edit-kind
  local kind=${2%%:*} target=${2#*:}
  if [ "$kind" = key ]; then
    key_exists "$target" && pass "$1: $target stays" || fail "$1: $target was deleted"
  else
    [ -f "$CASE/drive_c/$target" ] && pass "$1: $target stays" || fail "$1: $target was deleted"
  fi
  ( cd "$CASE/drive_c" && find "$INSTALL_REL" "$LOCAL_REL/TavrenSoftware/Quillfetch" "$MENU_REL" "$PROFILE_REL/Desktop" \
      windows/system32 "Program Files/Common Files" users/TavOther -mindepth 1 | sort ) >"$SCRATCH/now"
  if [ -f "$CASE/drive_c/$INSTALL_REL/InstallManifest.txt" ]; then cp "$SCRATCH/installed" "$SCRATCH/expected"
  else grep -v 'InstallManifest.txt$' "$SCRATCH/installed" >"$SCRATCH/expected"; fi
  # A sound report with a bad manifest removes the shortcuts it names, and nothing of the folder.
  if [ "$3" = manifest ]; then
    grep -v 'Quillfetch.lnk$' "$SCRATCH/expected" >"$SCRATCH/expected.new" && mv "$SCRATCH/expected.new" "$SCRATCH/expected"
    grep -v 'Quillfetch.lnk$' "$SCRATCH/now" >"$SCRATCH/now.new" && mv "$SCRATCH/now.new" "$SCRATCH/now"
  fi
  if cmp -s "$SCRATCH/expected" "$SCRATCH/now"; then pass "$1: nothing removed"
  else fail "$1 removed:"$'\n'"$(diff "$SCRATCH/expected" "$SCRATCH/now" | head -8)"; fi
  for k in "$KEY" "$OTHER_KEY" "$SENTINEL_KEY"; do
    key_exists "$k" || fail "$1: $k was deleted"
  done
}

# run_case NAME EDIT WORKING-FOLDER: from a fresh copy of the pristine prefix.
run_case() {
  CASE=$SCRATCH/case
  rm -rf "$CASE"
  copy_prefix "$BASE" "$CASE"
  export WINEPREFIX=$CASE
  apply_edit "$2"
  local cwd=$CASE/drive_c/$3
  (cd "$cwd" && tav_wine cmd /c "$INSTALL_WIN\\Uninstall.exe" -silent -r "$INSTALL_WIN\\InstallReport.ini" \
    -log 'C:\case-run.log' >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  OUT=$(tr -d '\r' <"$SCRATCH/out")
  # A terminal that shows nothing: the run's log says what each process decided about its console.
  [ -n "$OUT" ] || echo "no console output; the run's log:"$'\n'"$(tr -d '\r' <"$CASE/drive_c/case-run.log" 2>/dev/null)"
}

declare -A cwds=([drive root]="" [install folder]="$INSTALL_REL" [profile]="$PROFILE_REL")
for i in "${!names[@]}"; do
  for where in "${!cwds[@]}"; do
    what="${names[$i]} (from the $where)"
    run_case "${names[$i]}" "${edits[$i]}" "${cwds[$where]}"
    expect_status 1 "$what"
    expect_out_line "<!> Error: an error occured" "$what fails"
    if grep -q '^<!> Error: The install \(report was refused\|manifest\)' <<<"$OUT"; then pass "$what says why"
    else fail "$what: no line that says why in:"$'\n'"$OUT"; fi
    kind=${edits[$i]%%:*}
    check_untouched "$what" "${sentinels[$i]}" "${kind%-app}"
    wineserver -k >/dev/null 2>&1
  done
done

# The same copy with the report as written uninstalls: the cases above were refused, not lost.
run_case "unchanged" "report:" ""
expect_status 0 "the unchanged report uninstalls"
[ ! -e "$CASE/drive_c/$INSTALL_REL/Quillrun.exe" ] && pass "the unchanged report removes the installation" ||
  fail "the unchanged report left the installation"
[ -f "$CASE/drive_c/$INSTALL_REL/users-own.txt" ] && pass "a file the installation did not place stays" ||
  fail "a file the installation did not place was deleted"
tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "the unchanged report left the record" || pass "record removed"
tav_wine reg query "$OTHER_KEY" >/dev/null 2>&1 && pass "the other application's record stays" ||
  fail "the other application's record was deleted"
wineserver -k >/dev/null 2>&1
WINEPREFIX=$BASE wineserver -k >/dev/null 2>&1
finish
