#!/usr/bin/env bash
# A silent install of the sample package, as a user or a deployment script runs it.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
export TAV_TEST_NO_WINDOW=1

C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
KEY=$SAMPLE_KEY

run_console "$SETUP" -silent
expect_status 0 "silent install"
expect_out_line "(!) Beginning instalation" "begins"
expect_out_line "(!) Installation type: silent" "silent"
expect_out_line "(!) Installation successfull" "reports success"

for f in Quillrun.exe docs/readme.txt docs/changes.txt data/defaults.ini Uninstall.exe InstallReport.ini InstallManifest.txt; do
  [ -f "$INSTALL/$f" ] && pass "installed $f" || fail "missing $INSTALL/$f"
done
python3 "$(dirname "$0")/support/pe_info.py" part "$SETUP" UNIN "$SCRATCH/packed-uninstaller.exe"
cmp -s "$INSTALL/Uninstall.exe" "$SCRATCH/packed-uninstaller.exe" && pass "Uninstall.exe is the embedded uninstaller" || fail "Uninstall.exe differs"
[ "$(tail -c 64 "$INSTALL/Uninstall.exe" | head -c 8)" = TavPack1 ] && pass "the uninstaller ends with its package block" ||
  fail "the uninstaller carries no package block"
[ ! -e "$LOCAL/TavrenSoftware/Tavren Installer/Temp/program.zip" ] && pass "the archive file is gone" || fail "program.zip left"

# Shortcuts point at the installed executable.
# (Wine links the desktop folder to $HOME.)
PROFILE=$(dirname "$(dirname "$LOCAL")")
for link in "$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk" "$PROFILE/Desktop/Quillfetch.lnk"; do
  if [ -f "$link" ] && grep -aq 'Quillrun.exe' "$link"; then pass "shortcut $(basename "$(dirname "$link")")/Quillfetch.lnk"
  else fail "shortcut missing or wrong: '$link'"; fi
done

# The uninstall record.
install_win=$(tav_winpath "$INSTALL")
declare -A want=(
  [DisplayName]="Quillfetcher" [DisplayVersion]="1.2.0" [Publisher]="Tavren Software"
  [InstallLocation]="$install_win\\" [DisplayIcon]="$install_win\\Quillrun.exe"
  [UninstallString]="\"$install_win\\Uninstall.exe\"" [NoModify]="0x1" [NoRepair]="0x1"
  [URLInfoAbout]="https://www.tavrensoftware.com/apps/" [HelpLink]="https://www.tavrensoftware.com/contact/"
  [URLUpdateInfo]="https://www.tavrensoftware.com/apps/"
)
for name in "${!want[@]}"; do
  got=$(reg_value "$KEY" "$name")
  [ "$got" = "${want[$name]}" ] && pass "record $name" || fail "record $name: expected '${want[$name]}', got '$got'"
done
size=$(reg_value "$KEY" EstimatedSize)
[ -n "$size" ] && [ $((size)) -gt 0 ] && pass "record EstimatedSize $size" || fail "EstimatedSize '$size'"

# A second install replaces the files and rewrites the record in place.
echo "changed" >"$INSTALL/docs/readme.txt"
tav_wine reg add "$KEY" /v DisplayName /d "Tampered" /f >/dev/null 2>&1
run_console "$SETUP" -silent
expect_status 0 "second install"
grep -q "Quillfetcher fetches" "$INSTALL/docs/readme.txt" && pass "files replaced" || fail "readme not replaced"
[ "$(reg_value "$KEY" DisplayName)" = "Quillfetcher" ] && pass "record rewritten" || fail "record not rewritten"

# -installpath into a folder whose parent exists.
TARGET='C:\Apps\Quill'
mkdir -p "$C/Apps"
run_console "$SETUP" -silent -installpath "$TARGET"
expect_status 0 "install with -installpath"
[ -f "$C/Apps/Quill/Quillrun.exe" ] && pass "installed into the given folder" || fail "not in C:\\Apps\\Quill"
[ "$(reg_value "$KEY" InstallLocation)" = "$TARGET" ] && pass "record follows the given folder" || fail "InstallLocation $(reg_value "$KEY" InstallLocation)"

tav_wine reg delete "$KEY" /f >/dev/null 2>&1
rm -rf "$INSTALL" "$C/Apps"
finish
