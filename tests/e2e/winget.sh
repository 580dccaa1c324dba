#!/usr/bin/env bash
# The packer's winget manifest, read back with a YAML reader and used as winget uses it: the
# values are the package's and the installer's, each scope's switches (tokens replaced) install
# into that folder and write that log, and an invalid folder, a full drive and an application that
# cannot be ended end with the statuses the manifest names for them. Values with YAML's special characters come back as they were written.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
TAVPACK=$TAV_BUILD/host-packer/pack/tavpack
STUB=$TAV_TEST_BIN/packer/Setup.exe
UNINSTALLER=$TAV_TEST_BIN/Uninstall.exe
READER=$(dirname "$0")/support/winget_manifest.py
if ! python3 -c 'import yaml' 2>/dev/null; then
  fail "python3 cannot import yaml (python3-yaml, scripts/install-deps.sh)"
  finish
fi
reader_checks() { # output of the reader's check
  echo "$1"
  FAILURES=$((FAILURES + $(grep -c '^FAIL' <<<"$1")))
  grep -q '^ok' <<<"$1" || fail "the manifest reader checked nothing"
}

# The sample under a name of its own (the prefix is shared with other scripts), for both scopes.
PKG=$SCRATCH/package
cp -r "$TAV_BUILD/packages/Quillfetch/release" "$PKG"
sed -i -e 's/^APP_NAME=.*/APP_NAME=Wingetquill/' -e 's/^APP_FULL_NAME=.*/APP_FULL_NAME=Winget Quill/' \
  -e 's/^INSTALL_SUPPORT=.*/INSTALL_SUPPORT=Both/' -e 's/^VERSION=.*/VERSION=1.4.2/' "$PKG/package.ini"
ID=TavrenSoftware.Wingetquill
SETUP=$SCRATCH/WingetquillSetup.exe
MANIFEST=$SCRATCH/manifest
URL=https://downloads.example.com/quill/WingetquillSetup.exe
pack() { # package output manifest url
  "$TAVPACK" "$1" -o "$2" --stub "$STUB" --uninstaller "$UNINSTALLER" --winget "$3" --url "$4" >"$SCRATCH/pack.out" 2>&1
  STATUS=$?
}

pack "$PKG" "$SETUP" "$MANIFEST" "$URL"
expect_status 0 "packing with --winget"
grep -qxF "Wrote the winget manifest $ID 1.4.2 into $MANIFEST" "$SCRATCH/pack.out" && pass "names the manifest" ||
  fail "manifest not named: $(cat "$SCRATCH/pack.out")"
reader_checks "$(python3 "$READER" check "$MANIFEST" "$ID" 1.4.2 "$SETUP" "$URL" \
  "PackageName=Winget Quill" "Publisher=Tavren Software" \
  "ShortDescription=Quillfetcher, the sample application of Tavren Installer" \
  "PackageUrl=https://www.tavrensoftware.com/apps/" "PublisherSupportUrl=https://www.tavrensoftware.com/contact/" \
  "PublisherUrl=https://www.tavrensoftware.com/" \
  "ARP.DisplayName=Winget Quill" "ARP.Publisher=Tavren Software" 2>&1)"

# Refused before anything is written: a download address winget would not take.
pack "$PKG" "$SCRATCH/Plain.exe" "$SCRATCH/plain" "http://downloads.example.com/Plain.exe"
expect_status 2 "an http:// address"
grep -q "is not an https:// address" "$SCRATCH/pack.out" && pass "says why" || fail "no reason: $(cat "$SCRATCH/pack.out")"
[ ! -e "$SCRATCH/Plain.exe" ] && [ ! -e "$SCRATCH/plain" ] && pass "nothing written" || fail "written despite the refusal"

# What a YAML reader would take for a comment, a key, an alias or a list stays the text it was.
ODD=$SCRATCH/odd
cp -r "$PKG" "$ODD"
PUBLISHER='&Odd: Soft #1 "q" \y'
DESCRIPTION="- [a: b] # {c} 'd' *e !f |g"
grep -v -e '^PUBLISHER=' -e '^SHORT_DESCRIPTION=' "$PKG/package.ini" >"$ODD/package.ini"
printf 'PUBLISHER=%s\nSHORT_DESCRIPTION=%s\n' "$PUBLISHER" "$DESCRIPTION" >>"$ODD/package.ini"
pack "$ODD" "$SCRATCH/OddSetup.exe" "$SCRATCH/oddmanifest" "$URL"
expect_status 0 "packing odd values"
ODD_ID='&OddSoft#1qy.Wingetquill'
reader_checks "$(python3 "$READER" check "$SCRATCH/oddmanifest" "$ODD_ID" 1.4.2 "$SCRATCH/OddSetup.exe" "$URL" \
  "Publisher=$PUBLISHER" "ShortDescription=$DESCRIPTION" "ARP.Publisher=$PUBLISHER" 2>&1)"

# winget's run of each scope: its switches with the tokens replaced, no console.
C=$WINEPREFIX/drive_c
mkdir -p "$C/Winget Test" "$C/Winget Logs"
KEY_USER='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wingetquill'
KEY_MACHINE='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wingetquill'
for scope in user machine; do
  FOLDER="Quill $scope"
  KEY=$KEY_USER
  [ "$scope" = machine ] && KEY=$KEY_MACHINE
  mapfile -d '' ARGS < <(python3 "$READER" args "$MANIFEST" "$ID" "$scope" "C:\\Winget Test\\$FOLDER" "C:\\Winget Logs\\$scope.log")
  run_desktop "$SETUP" "${ARGS[@]}"
  expect_status 0 "$scope: winget's silent install (${ARGS[*]})"
  [ -f "$C/Winget Test/$FOLDER/Quillrun.exe" ] && [ -f "$C/Winget Test/$FOLDER/Uninstall.exe" ] &&
    pass "$scope: installed into the InstallLocation folder" || fail "$scope: nothing in C:\\Winget Test\\$FOLDER"
  expect_log_match "$C/Winget Logs/$scope.log" 'Installation successfull' "$scope: the Log file says how it went"
  [ "$(reg_value "$KEY" InstallLocation)" = "C:\\Winget Test\\$FOLDER" ] && pass "$scope: the record in its scope's hive" ||
    fail "$scope: no record under $KEY with that folder"
  # What winget matches the installed program by is what the installer wrote.
  [ "$(reg_value "$KEY" DisplayVersion)" = 1.4.2 ] && [ "$(reg_value "$KEY" DisplayName)" = "Winget Quill" ] &&
    [ "$(reg_value "$KEY" Publisher)" = "Tavren Software" ] && pass "$scope: the record's values are the manifest's" ||
    fail "$scope: the record's DisplayVersion/DisplayName/Publisher differ from the manifest's"
  run_desktop "$C/Winget Test/$FOLDER/Uninstall.exe" -silent
  wait_for_chain "$scope"
  [ ! -e "$C/Winget Test/$FOLDER" ] && ! key_exists "$KEY" && pass "$scope: removed again" || fail "$scope: left behind"
done

# A folder whose parent is missing: the status the manifest calls invalidParameter.
WANT=$(python3 "$READER" code "$MANIFEST" "$ID" invalidParameter)
mapfile -d '' ARGS < <(python3 "$READER" args "$MANIFEST" "$ID" user 'C:\Winget Missing\Sub\App' 'C:\Winget Logs\bad.log')
run_desktop "$SETUP" "${ARGS[@]}"
expect_status "$WANT" "an InstallLocation without its parent: invalidParameter"
[ ! -e "$C/Winget Missing" ] && ! key_exists "$KEY_USER" && pass "nothing installed" || fail "installed despite the invalid folder"

# A drive without the space the package needs (the test build's free space): the status the
# manifest calls diskFull, and nothing installed.
mkdir -p "$C/Winget Test"
WANT=$(python3 "$READER" code "$MANIFEST" "$ID" diskFull)
mapfile -d '' ARGS < <(python3 "$READER" args "$MANIFEST" "$ID" user 'C:\Winget Test\Full' 'C:\Winget Logs\full.log')
TAV_TEST_FREE_BYTES=4096 run_desktop "$SETUP" "${ARGS[@]}"
expect_status "$WANT" "a drive too full for the package: diskFull"
[ ! -e "$C/Winget Test/Full" ] && ! key_exists "$KEY_USER" && pass "nothing installed on the full drive" ||
  fail "installed despite the full drive"

# An update while the application runs from its folder and cannot be ended (its kill left out):
# the status the manifest calls packageInUse.
WANT=$(python3 "$READER" code "$MANIFEST" "$ID" packageInUse)
mapfile -d '' ARGS < <(python3 "$READER" args "$MANIFEST" "$ID" user 'C:\Winget Test\Busy' 'C:\Winget Logs\busy.log')
run_desktop "$SETUP" "${ARGS[@]}"
expect_status 0 "the installation the update goes over"
(cd "$C/Winget Test/Busy" && tav_wine "$C/Winget Test/Busy/Quillrun.exe" >/dev/null 2>&1 </dev/null) &
for _ in $(seq 100); do [ -n "$(prefix_pids 'Quillrun\.exe')" ] && break; sleep 0.1; done
TAV_TEST_SHELL_DRYRUN=taskkill run_desktop "$SETUP" "${ARGS[@]}"
expect_status "$WANT" "an update while the application cannot be ended: packageInUse"
for p in $(prefix_pids 'Quillrun\.exe'); do kill "$p" 2>/dev/null; done
run_desktop "$C/Winget Test/Busy/Uninstall.exe" -silent
wait_for_chain "busy"
rm -rf "$C/Winget Test" "$C/Winget Logs"
finish
