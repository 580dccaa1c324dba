#!/usr/bin/env bash
# Installs that must fail, say so, exit 1 and write nothing outside the install folder.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
C=$WINEPREFIX/drive_c
KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'

expect_failed_install() { # name what
  expect_status 1 "$2"
  expect_out_line "(!) Installation has failed" "$2 reports failure"
  if grep -q "Installation successfull" <<<"$OUT"; then fail "$2 also claims success"; fi
}

# Archives that must be refused in Extract.
for pkg in Evildots Evildrive Evilunc Truncated Badcrc; do
  exe=$TAV_TEST_BIN/${pkg}Setup.exe
  [ -f "$exe" ] || { fail "test installer $pkg missing"; continue; }
  rm -rf "$C/Target" "$C/evil.txt" "$C/Target-evil"; mkdir -p "$C/Target"
  run_console "$exe" -silent -installpath 'C:\Target\App'
  expect_failed_install "$pkg" "$pkg"
  grep -q '^<!> Error: The package could not be extracted' <<<"$OUT" && pass "$pkg fails in Extract" ||
    fail "$pkg: no Extract error in: $OUT"
  outside=$(find "$C" "$HOME" -name 'evil.txt' 2>/dev/null | grep -v "/Target/App/" | head -3)
  [ -z "$outside" ] && pass "$pkg wrote nothing outside" || fail "$pkg wrote outside: $outside"
  tav_wine reg delete "$KEY\\$pkg" /f >/dev/null 2>&1
done

# An archive without the executable fails in Verify, after the record and report were written:
# both go again with the rest of what the install placed.
exe=$TAV_TEST_BIN/NoexeSetup.exe
rm -rf "$C/Target"; mkdir -p "$C/Target"
run_console "$exe" -silent -installpath 'C:\Target\App'
expect_failed_install Noexe "archive without the executable"
grep -q "executable is missing" <<<"$OUT" && pass "fails in Verify" || fail "Verify reason missing: $OUT"
[ ! -e "$C/Target/App" ] && pass "the folder made by the install is gone" || fail "left: $(find "$C/Target/App")"
tav_wine reg query "$KEY\\Noexe" >/dev/null 2>&1 && fail "the record is left" || pass "no record"
tav_wine reg delete "$KEY\\Noexe" /f >/dev/null 2>&1

# An install folder whose parent cannot be created fails in Prepare: an earlier installation's
# record points below a file.
printf 'x' >"$C/Blocker"
tav_wine reg add "$KEY\\Quillfetch" /v InstallLocation /d 'C:\Blocker\Sub\App' /f >/dev/null 2>&1
tav_wine reg add "$KEY\\Quillfetch" /v DisplayVersion /d '1.2.0' /f >/dev/null 2>&1
run_console "$TAV_TEST_BIN/QuillfetchSetup.exe" -silent
expect_failed_install Quillfetch "an install folder below a file"
grep -q "install folder could not be created" <<<"$OUT" && pass "fails in Prepare" || fail "Prepare reason missing: $OUT"
tav_wine reg delete "$KEY\\Quillfetch" /f >/dev/null 2>&1
rm -f "$C/Blocker"
finish
