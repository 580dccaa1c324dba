#!/usr/bin/env bash
# A publisher's package packed by the Linux packer (no MinGW on its PATH), installed silently
# and compared file by file; packed twice to the same bytes; damaged copies refused before
# anything is written; signed, and the installed uninstaller signed too.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
TAVPACK=$TAV_BUILD/host-packer/pack/tavpack
STUB=$TAV_TEST_BIN/packer/Setup.exe
UNINSTALLER=$TAV_TEST_BIN/Uninstall.exe

# The packer's PATH: only the signing tool, so nothing of the cross toolchain is within reach.
TOOLS=$SCRATCH/tools
mkdir -p "$TOOLS"
ln -s "$(command -v osslsigncode)" "$TOOLS/osslsigncode"
pack() { # package output [options...]
  local pkg=$1 out=$2; shift 2
  env PATH="$TOOLS" "$TAVPACK" "$pkg" -o "$out" --stub "$STUB" --uninstaller "$UNINSTALLER" "$@" >"$SCRATCH/pack.out" 2>&1
}
env PATH="$TOOLS" bash -c 'command -v x86_64-w64-mingw32-g++' >/dev/null 2>&1 &&
  fail "the packer's PATH reaches the cross compiler" || pass "no cross compiler on the packer's PATH"

PKG="$SCRATCH/Pack Test"
P=$PKG/payload
mkdir -p "$P/bin/plugins/deep" "$P/Ünïcødé ファイル" "$P/empty folder"
cp "$TAV_TEST_BIN/Quillrun.exe" "$P/Packed.exe" 2>/dev/null || cp "$TAV_DIST/Quillrun.exe" "$P/Packed.exe"
echo "plugin" >"$P/bin/plugins/deep/plugin.dll"
printf 'héllo wörld\n' >"$P/Ünïcødé ファイル/naïve – text ✓.txt"
: >"$P/bin/empty.dat"
head -c $((30 * 1024 * 1024)) /dev/urandom >"$P/bin/large.bin"
cat >"$PKG/package.ini" <<'INI'
# made by the packer's end-to-end test
APP_NAME=Packtest
APP_FULL_NAME=Pack Test App
PUBLISHER=Pack Publisher
VERSION=3.4.5
HELP_LINK=https://example.invalid/help
EXECUTABLE=Packed.exe
HAS_EULA=OFF
INI
cp "$(dirname "$0")/../../packages/quillfetch/logo.png" "$PKG/logo.png"

SETUP=$SCRATCH/PacktestSetup.exe
pack "$PKG" "$SETUP"
STATUS=$?
expect_status 0 "packing"
OUT=$(cat "$SCRATCH/pack.out")
grep -q "^Packing the payload: 100%" <<<"$OUT" && pass "progress line" || fail "no progress line in: $OUT"
grep -qxF "Wrote $SETUP" <<<"$OUT" && pass "names the output" || fail "output not named: $OUT"
grep -qxF "SHA-256: $(sha256sum "$SETUP" | cut -d' ' -f1)" <<<"$OUT" && pass "prints the SHA-256" || fail "SHA-256 line: $OUT"
grep -qxF "Size: $(stat -c %s "$SETUP") bytes ($(awk -v b=$(stat -c %s "$SETUP") 'BEGIN{printf "%.1f MB", b/1048576}'))" <<<"$OUT" &&
  pass "prints the size" || fail "size line: $OUT"
pack "$PKG" "$SCRATCH/again.exe"
cmp -s "$SETUP" "$SCRATCH/again.exe" && pass "packed twice: the same bytes" || fail "two packs differ"

# The README's way: the packer's folder copied somewhere else, the package beside it, one
# command from the publisher's own folder with a relative path; the programs come from beside
# tavpack, so the result is the same installer.
COPY=$SCRATCH/publisher
mkdir -p "$COPY/tools/packer"
cp "$TAVPACK" "$STUB" "$UNINSTALLER" "$COPY/tools/packer/"
cp -r "$PKG" "$COPY/mypackage"
(cd "$COPY" && env PATH="$TOOLS" tools/packer/tavpack mypackage -o MyAppSetup.exe >"$SCRATCH/pack.out" 2>&1)
STATUS=$?
expect_status 0 "packing from a copy of the packer's folder"
cmp -s "$SETUP" "$COPY/MyAppSetup.exe" && pass "the copied packer makes the same installer" ||
  fail "the copied packer's installer differs: $(cat "$SCRATCH/pack.out")"
# The Windows packer, from the same inputs, makes the same bytes.
tav_wine "$TAV_DIST/packer/tavpack.exe" "$(tav_winpath "$PKG")" -o "$(tav_winpath "$SCRATCH/Windows.exe")" \
  --stub "$(tav_winpath "$STUB")" --uninstaller "$(tav_winpath "$UNINSTALLER")" >"$SCRATCH/pack.out" 2>&1 </dev/null
STATUS=$?
expect_status 0 "packing with tavpack.exe"
cmp -s "$SETUP" "$SCRATCH/Windows.exe" && pass "tavpack.exe makes the same installer as the Linux packer" ||
  fail "tavpack.exe's installer differs: $(tr -d '\r' <"$SCRATCH/pack.out")"

# The silent install, every file compared.
INSTALL=$SCRATCH/installed
run_console "$SETUP" -silent -installpath "$(tav_winpath "$INSTALL")"
expect_status 0 "silent install of the packed installer"
expect_out_line "(!) Installation successfull" "reports success"
(cd "$P" && find . -type f | sort) >"$SCRATCH/want"
differ=0
while read -r f; do cmp -s "$P/$f" "$INSTALL/$f" || { fail "installed $f differs or is missing"; differ=1; }; done <"$SCRATCH/want"
[ $differ = 0 ] && pass "all $(wc -l <"$SCRATCH/want") files installed byte for byte"
[ -d "$INSTALL/empty folder" ] && pass "the empty folder is there" || fail "the empty folder is missing"
(cd "$INSTALL" && find . -type f | sort | grep -vxF -e ./Uninstall.exe -e ./InstallReport.ini -e ./InstallManifest.txt) >"$SCRATCH/got"
cmp -s "$SCRATCH/want" "$SCRATCH/got" && pass "nothing else installed" || fail "other files: $(diff "$SCRATCH/want" "$SCRATCH/got")"
python3 "$(dirname "$0")/support/pe_info.py" part "$SETUP" UNIN "$SCRATCH/packed-uninstaller.exe"
cmp -s "$INSTALL/Uninstall.exe" "$SCRATCH/packed-uninstaller.exe" && pass "Uninstall.exe is the packed uninstaller" || fail "Uninstall.exe differs"
[ "$(tail -c 64 "$INSTALL/Uninstall.exe" | head -c 8)" = TavPack1 ] && pass "the uninstaller ends with its package block" ||
  fail "the uninstaller carries no package block"

KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Packtest'
install_win=$(tav_winpath "$INSTALL")
declare -A want=(
  [DisplayName]="Pack Test App" [DisplayVersion]="3.4.5" [Publisher]="Pack Publisher"
  [InstallLocation]="$install_win" [DisplayIcon]="$install_win\\Packed.exe"
  [UninstallString]="\"$install_win\\Uninstall.exe\"" [URLInfoAbout]="https://example.invalid/help"
)
for name in "${!want[@]}"; do
  got=$(reg_value "$KEY" "$name")
  [ "$got" = "${want[$name]}" ] && pass "record $name" || fail "record $name: expected '${want[$name]}', got '$got'"
done
for name in HelpLink URLUpdateInfo; do
  [ -z "$(reg_value "$KEY" "$name")" ] && pass "record has no $name (empty link)" || fail "record $name should be absent"
done
tav_wine "$INSTALL/Uninstall.exe" -silent >/dev/null 2>&1

# Damaged copies: cut short, or one byte changed in the payload. One line, status 1, nothing written.
size=$(stat -c %s "$SETUP")
head -c $((size - 1000)) "$SETUP" >"$SCRATCH/Truncated.exe"
cp "$SETUP" "$SCRATCH/Altered.exe"
# flip_byte FILE OFFSET: one byte changed for sure (the payload is random: writing a fixed byte
# would leave it as it was once in 256 runs).
flip_byte() { python3 -c 'import sys; f = open(sys.argv[1], "r+b"); f.seek(int(sys.argv[2])); b = f.read(1)[0]; f.seek(int(sys.argv[2])); f.write(bytes([b ^ 0xFF]))' "$1" "$2"; }
flip_byte "$SCRATCH/Altered.exe" $((size - 5 * 1024 * 1024))
for damaged in Truncated Altered; do
  target=$SCRATCH/$damaged-target
  run_console "$SCRATCH/$damaged.exe" -silent -installpath "$(tav_winpath "$target")"
  expect_status 1 "$damaged installer"
  expect_out_line "<!> This installer is damaged (the package data is incomplete or altered). Download it again." \
    "$damaged installer says it is damaged"
  [ ! -e "$target" ] && pass "$damaged installer wrote nothing" || fail "$damaged installer created $target"
done

# Signing with a throw-away certificate: the installer verifies, and so does the uninstaller it installs.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$SCRATCH/key.pem" -out "$SCRATCH/cert.pem" -days 2 \
  -subj "/CN=Tavren Pack Test" >/dev/null 2>&1
echo "s3cret pass" >"$SCRATCH/password"
openssl pkcs12 -export -inkey "$SCRATCH/key.pem" -in "$SCRATCH/cert.pem" -out "$SCRATCH/cert.pfx" \
  -passout file:"$SCRATCH/password" >/dev/null 2>&1
SIGNED=$SCRATCH/SignedSetup.exe
pack "$PKG" "$SIGNED" --sign "$SCRATCH/cert.pfx" --password-file "$SCRATCH/password"
STATUS=$?
expect_status 0 "signed pack"
osslsigncode verify -CAfile "$SCRATCH/cert.pem" -in "$SIGNED" >"$SCRATCH/verify" 2>&1 &&
  pass "the signed installer verifies" || fail "the signed installer does not verify: $(cat "$SCRATCH/verify")"
cp "$SIGNED" "$SCRATCH/SignedAltered.exe"
flip_byte "$SCRATCH/SignedAltered.exe" $(($(stat -c %s "$SIGNED") - 6 * 1024 * 1024))
osslsigncode verify -CAfile "$SCRATCH/cert.pem" -in "$SCRATCH/SignedAltered.exe" >/dev/null 2>&1 &&
  fail "the signature does not cover the package" || pass "the signature covers the package (one byte changed fails it)"
SIGNED_INSTALL=$SCRATCH/signed-install
run_console "$SIGNED" -silent -installpath "$(tav_winpath "$SIGNED_INSTALL")"
expect_status 0 "the signed installer installs"
osslsigncode verify -CAfile "$SCRATCH/cert.pem" -in "$SIGNED_INSTALL/Uninstall.exe" >"$SCRATCH/verify" 2>&1 &&
  pass "the installed Uninstall.exe verifies" || fail "Uninstall.exe does not verify: $(cat "$SCRATCH/verify")"
cmp -s "$SIGNED_INSTALL/bin/large.bin" "$P/bin/large.bin" && pass "the signed installer's payload" || fail "signed payload differs"
tav_wine "$SIGNED_INSTALL/Uninstall.exe" -silent >/dev/null 2>&1

# A wrong password, or no signing tool: a clear error, and nothing under the requested name.
echo "wrong" >"$SCRATCH/wrong"
pack "$PKG" "$SCRATCH/Wrong.exe" --sign "$SCRATCH/cert.pfx" --password-file "$SCRATCH/wrong"
STATUS=$?
expect_status 1 "wrong password"
grep -q "^tavpack: signing failed" "$SCRATCH/pack.out" && pass "says signing failed" || fail "$(cat "$SCRATCH/pack.out")"
rm "$TOOLS/osslsigncode"
pack "$PKG" "$SCRATCH/NoTool.exe" --sign "$SCRATCH/cert.pfx" --password-file "$SCRATCH/password"
STATUS=$?
expect_status 1 "no signing tool"
grep -q "^tavpack: osslsigncode was not found" "$SCRATCH/pack.out" && pass "says the tool is missing" || fail "$(cat "$SCRATCH/pack.out")"
left=$(ls "$SCRATCH" | grep -E '^(Wrong|NoTool)\.exe' || true)
[ -z "$left" ] && pass "no output left behind" || fail "left behind: $left"
finish
