#!/usr/bin/env bash
# The programs as they ship (dist/: optimised at link time, without the tests' hooks), which the
# other scripts never start: a silent install, the uninstall as the list of programs starts it,
# and the wizard's window on the screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/support/window.sh"
: "${TAV_DIST:?run through ctest}"
: "${DISPLAY:?a display is needed for the wizard}"
SETUP=$TAV_DIST/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
INSTALL=$C/Shipped/Quillfetcher
KEY=$SAMPLE_KEY
rm -rf "$C/Shipped" && mkdir -p "$C/Shipped"
tav_wine reg delete "$KEY" /f >/dev/null 2>&1

run_console "$SETUP" -silent -installpath 'C:\Shipped\Quillfetcher'
expect_status 0 "silent install"
expect_out_line "(!) Installation successfull" "reports success"
for f in Quillrun.exe docs/readme.txt data/defaults.ini Uninstall.exe InstallReport.ini InstallManifest.txt; do
  [ -f "$INSTALL/$f" ] && pass "installed $f" || fail "missing $f"
done
python3 "$(dirname "$0")/support/pe_info.py" part "$SETUP" UNIN "$SCRATCH/packed-uninstaller.exe"
cmp -s "$INSTALL/Uninstall.exe" "$SCRATCH/packed-uninstaller.exe" && pass "the shipped uninstaller is placed" ||
  fail "Uninstall.exe is not the shipped one"
[ "$(tail -c 64 "$INSTALL/Uninstall.exe" | head -c 8)" = TavPack1 ] && pass "the uninstaller ends with its package block" ||
  fail "the uninstaller carries no package block"
tav_wine reg query "$KEY" /v UninstallString >/dev/null 2>&1 && pass "record written" || fail "no record"

(cd "$INSTALL" && tav_wine "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent >/dev/null 2>&1)
expect_status_of=$?
[ "$expect_status_of" = 0 ] && pass "silent uninstall" || fail "silent uninstall status $expect_status_of"
for _ in $(seq 150); do [ -n "$(prefix_pids 'uninstaller_temp\.exe')" ] || break; sleep 0.2; done
[ ! -e "$INSTALL" ] && pass "install folder gone" || fail "install folder remains: $(ls -R "$INSTALL" | head)"
tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "record remains" || pass "record gone"

tav_wine "$SETUP" >/dev/null 2>&1 &
setup_pid=$!
if win_wait "Quillfetcher Installer" >/dev/null; then pass "the wizard's window opens"
else fail "no wizard window"; fi
for p in $(prefix_pids 'QuillfetchSetup\.exe'); do kill "$p" 2>/dev/null; done
# Only the installer: a bare wait would also wait for the virtual display this script may have started.
wait "$setup_pid"
rm -rf "$C/Shipped"
finish
