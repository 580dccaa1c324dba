#!/usr/bin/env bash
# Folders deeper than 260 characters: an install and an uninstall there leave nothing behind.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
KEY=$SAMPLE_KEY
PROFILE=$(find "$C/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -1)
deep='Deep'
for _ in $(seq 11); do deep+='\Segment-0123456789-abcdefghij'; done
DEEP_UNIX=$C/${deep//\\//}
rm -rf "$C/Deep"; mkdir -p "$DEEP_UNIX"
TARGET="C:\\$deep\\Quillfetch App"
[ "${#TARGET}" -gt 340 ] || fail "the test folder is only ${#TARGET} characters long"

run_console "$SETUP" -silent -installpath "$TARGET"
expect_status 0 "install into a ${#TARGET}-character folder"
expect_out_line "(!) Installation successfull" "the deep install succeeds"
for f in Quillrun.exe Uninstall.exe InstallReport.ini InstallManifest.txt; do
  [ -f "$DEEP_UNIX/Quillfetch App/$f" ] && pass "$f is there" || fail "$f is missing"
done

cp "$TAV_TEST_BIN/Uninstall.exe" "$C/Deep/Uninstall.exe"
run_console "$C/Deep/Uninstall.exe" -silent -r "$TARGET\\InstallReport.ini"
expect_status 0 "uninstall from the deep folder"
expect_out_line "(!) Successfully uninstalled!" "the deep uninstall succeeds"
[ -z "$(ls -A "$DEEP_UNIX")" ] && pass "the install folder is gone" || fail "left: $(ls -A "$DEEP_UNIX")"
tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "record remains" || pass "record gone"
[ ! -e "$PROFILE/Desktop/Quillfetch.lnk" ] && pass "shortcuts gone" || fail "desktop shortcut remains"
rm -rf "$C/Deep" "$PROFILE/AppData/Local/TavrenSoftware/Quillfetch"
finish
