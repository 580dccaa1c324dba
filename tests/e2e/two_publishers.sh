#!/usr/bin/env bash
# Two publishers' applications of one short name, each with an identity of its own, install and
# uninstall side by side: each lives in its publisher's folder under its own record, and neither
# run touches the other's folders, record or shortcuts.
source "$(dirname "$0")/lib.sh"

LOCAL=$(local_appdata)
PROFILE=$(dirname "$(dirname "$LOCAL")")
LINKS=("$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Twinpad.lnk" "$PROFILE/Desktop/Twinpad.lnk")
RECORDS='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
A_INSTALL="$LOCAL/AlphaToolsInc/Twinpad Editor" A_DATA=$LOCAL/AlphaToolsInc/Twinpad A_KEY=$RECORDS'\AlphaTwinpad'
B_INSTALL="$LOCAL/Beta.Soft/Twinpad Editor" B_DATA=$LOCAL/Beta.Soft/Twinpad B_KEY=$RECORDS'\BetaTwinpad'
forget() {
  rm -rf "$LOCAL/AlphaToolsInc" "$LOCAL/Beta.Soft" "${LINKS[@]}"
  tav_wine reg delete "$A_KEY" /f >/dev/null 2>&1
  tav_wine reg delete "$B_KEY" /f >/dev/null 2>&1
}
forget

# pack NAME ID PUBLISHER [EXTRA-LINE]: SCRATCH/NAMESetup.exe, whose payload says whose it is.
pack() {
  local pkg=$SCRATCH/pkg-$1
  mkdir -p "$pkg/payload"
  cp "$TAV_DIST/Quillrun.exe" "$pkg/payload/Twinrun.exe"
  echo "$1" >"$pkg/payload/whose.txt"
  printf 'APP_NAME=Twinpad\nAPP_FULL_NAME=Twinpad Editor\nAPP_ID=%s\nPUBLISHER=%s\n%s\nVERSION=1.0\nEXECUTABLE=Twinrun.exe\nHAS_EULA=OFF\n' \
    "$2" "$3" "${4:-}" >"$pkg/package.ini"
  "$TAV_BUILD/host-packer/pack/tavpack" "$pkg" -o "$SCRATCH/$1Setup.exe" --stub "$TAV_TEST_BIN/packer/Setup.exe" \
    --uninstaller "$TAV_TEST_BIN/Uninstall.exe" >"$SCRATCH/pack.out" 2>&1 || { fail "packing $1: $(cat "$SCRATCH/pack.out")"; finish; }
}
pack Alpha AlphaTwinpad "Alpha Tools, Inc."
pack Beta BetaTwinpad "Beta Soft" "PUBLISHER_FOLDER=Beta.Soft"
# Another publisher's package of Alpha's identity, as two packages of one APP_NAME without an
# APP_ID are; and Alpha's own next version after the publisher renamed itself.
pack Gamma AlphaTwinpad "Gamma Works"
pack Renamed AlphaTwinpad "Alpha Tools GmbH" "PUBLISHER_FOLDER=AlphaToolsInc"

no_record() { ! tav_wine reg query "$1" >/dev/null 2>&1; }
links_sum() { md5sum "${LINKS[@]}" 2>/dev/null; }
# state WHO: what of WHO's installation there is, as one line to compare before and after.
state() {
  local install data key
  [ "$1" = A ] && install=$A_INSTALL data=$A_DATA key=$A_KEY || install=$B_INSTALL data=$B_DATA key=$B_KEY
  echo "files: $( (cd "$install" 2>/dev/null && find . -type f | sort | xargs -r md5sum) | md5sum)" \
    "data: $(ls "$data" 2>/dev/null)" "record: $(reg_value "$key" InstallLocation)|$(reg_value "$key" DisplayName)"
}

run_console "$SCRATCH/AlphaSetup.exe" -silent
expect_status 0 "Alpha's install"
[ "$(cat "$A_INSTALL/whose.txt" 2>/dev/null)" = Alpha ] && pass "Alpha's default folder lies in its publisher's folder" ||
  fail "Alpha is not in $A_INSTALL: $(ls "$LOCAL")"
[ "$(reg_value "$A_KEY" InstallLocation)" = "$(tav_winpath "$A_INSTALL")\\" ] && pass "Alpha's record is its identity's" ||
  fail "Alpha's record: $(tav_wine reg query "$A_KEY" 2>&1 | tr -d '\r')"
[ "$(reg_value "$A_KEY" PublisherFolder)" = AlphaToolsInc ] && pass "the record names the publisher's folder" ||
  fail "the record's PublisherFolder: $(reg_value "$A_KEY" PublisherFolder)"
[ -f "${LINKS[0]}" ] && [ -f "${LINKS[1]}" ] && pass "Alpha's shortcuts" || fail "Alpha made no shortcuts"
mkdir -p "$A_DATA" && echo settings >"$A_DATA/settings.ini"
A_LINKS=$(links_sum) A_STATE=$(state A)

run_console "$SCRATCH/GammaSetup.exe" -silent
expect_status 1 "another publisher's package of Alpha's identity"
expect_out_line "<!> Error: Another publisher's application (Alpha Tools, Inc.) is installed under the name AlphaTwinpad, so Twinpad Editor cannot be installed beside it. Nothing was installed." \
  "it names the publisher whose application is there"
[ "$(links_sum)" = "$A_LINKS" ] && [ "$(state A)" = "$A_STATE" ] && [ ! -e "$LOCAL/GammaWorks" ] &&
  pass "Alpha's files, data, record and shortcuts are as they were" || fail "Gamma changed Alpha: $(state A); $(ls "$LOCAL")"

run_console "$SCRATCH/BetaSetup.exe" -silent
expect_status 0 "Beta's install beside Alpha's"
grep -q 'Update' <<<"$OUT" && fail "Beta took Alpha's installation for its own: $OUT" || pass "Beta is a new installation"
[ "$(cat "$B_INSTALL/whose.txt" 2>/dev/null)" = Beta ] && pass "Beta's folder is its own publisher's" || fail "Beta is not in $B_INSTALL"
[ "$(reg_value "$B_KEY" InstallLocation)" = "$(tav_winpath "$B_INSTALL")\\" ] && pass "Beta's record" || fail "Beta has no record of its own"
expect_out_line "(!) The shortcut $(tav_winpath "${LINKS[0]}") belongs to another application and is kept" \
  "Beta keeps Alpha's Start menu shortcut and says so"
[ "$(links_sum)" = "$A_LINKS" ] && pass "Alpha's shortcuts are as they were" || fail "Beta changed Alpha's shortcuts"
[ "$(state A)" = "$A_STATE" ] && pass "Alpha's files, data and record are as they were" || fail "Alpha changed: $(state A)"
REPORT=$(tr -d '\r' <"$B_INSTALL/InstallReport.ini")
grep -qxF 'Shortcut-Menu=0' <<<"$REPORT" && grep -qxF 'Id=BetaTwinpad' <<<"$REPORT" &&
  grep -qxF 'Publisher Folder=Beta.Soft' <<<"$REPORT" && pass "Beta's report: no shortcuts, its identity and folder" ||
  fail "Beta's report: $REPORT"
# Beta updated over itself: the shortcuts it does not make are Alpha's, and stay.
run_console "$SCRATCH/BetaSetup.exe" -silent
expect_status 0 "Beta's update beside Alpha's"
[ "$(links_sum)" = "$A_LINKS" ] && pass "Beta's update keeps Alpha's shortcuts" || fail "Beta's update changed Alpha's shortcuts"
mkdir -p "$B_DATA" && echo settings >"$B_DATA/settings.ini"

run_console "$B_INSTALL/Uninstall.exe" -silent
wait_for_chain "Beta's uninstall"
expect_status 0 "Beta's uninstall"
[ ! -e "$B_INSTALL" ] && [ ! -e "$B_DATA" ] && no_record "$B_KEY" && pass "Beta is gone: folder, data and record" ||
  fail "Beta left: $(ls -R "$LOCAL/Beta.Soft" 2>&1) $(reg_value "$B_KEY" InstallLocation)"
[ "$(links_sum)" = "$A_LINKS" ] && [ "$(state A)" = "$A_STATE" ] && pass "Beta's uninstall left all of Alpha" ||
  fail "Beta's uninstall changed Alpha: $(state A)"

# Alpha's shortcuts deleted by the user: Beta makes its own, and Alpha's uninstall, whose report
# still names shortcuts, leaves Beta's.
rm -f "${LINKS[@]}"
run_console "$SCRATCH/BetaSetup.exe" -silent
expect_status 0 "Beta's install again"
[ -f "${LINKS[0]}" ] && [ -f "${LINKS[1]}" ] && pass "Beta makes the shortcuts nobody else has" || fail "Beta made no shortcuts"
B_LINKS=$(links_sum) B_STATE=$(state B)
run_console "$A_INSTALL/Uninstall.exe" -silent
wait_for_chain "Alpha's uninstall"
expect_status 0 "Alpha's uninstall"
[ ! -e "$A_INSTALL" ] && [ ! -e "$A_DATA" ] && no_record "$A_KEY" && pass "Alpha is gone: folder, data and record" ||
  fail "Alpha left: $(ls -R "$LOCAL/AlphaToolsInc" 2>&1)"
[ "$(links_sum)" = "$B_LINKS" ] && pass "Alpha's uninstall keeps Beta's shortcuts" || fail "Alpha's uninstall removed Beta's shortcuts"
[ "$(state B)" = "$B_STATE" ] && pass "Alpha's uninstall left Beta's files and record" || fail "Beta changed: $(state B)"
run_console "$B_INSTALL/Uninstall.exe" -silent
wait_for_chain "Beta's last uninstall"
[ ! -e "${LINKS[0]}" ] && [ ! -e "${LINKS[1]}" ] && [ ! -e "$B_INSTALL" ] && pass "Beta's own uninstall removes its shortcuts" ||
  fail "Beta's uninstall left: $(ls "${LINKS[@]}" "$B_INSTALL" 2>&1)"

# A publisher that renamed itself and kept its folder updates its own installation.
run_console "$SCRATCH/AlphaSetup.exe" -silent
run_console "$SCRATCH/RenamedSetup.exe" -silent
expect_status 0 "the renamed publisher's next version"
[ "$(cat "$A_INSTALL/whose.txt" 2>/dev/null)" = Renamed ] && [ "$(reg_value "$A_KEY" Publisher)" = "Alpha Tools GmbH" ] &&
  pass "it updated Alpha's installation in place" || fail "after the update: $(ls "$LOCAL") $(reg_value "$A_KEY" Publisher)"
run_console "$A_INSTALL/Uninstall.exe" -silent
wait_for_chain "the renamed publisher's uninstall"
[ ! -e "$LOCAL/AlphaToolsInc" ] && pass "the publisher's folder goes with its last installation" ||
  fail "left in the publisher's folder: $(ls -R "$LOCAL/AlphaToolsInc" 2>&1)"

forget
finish
