#!/usr/bin/env bash
# A publisher's release: version information and an icon in the installer and in the
# uninstaller it carries (read back by our own reader and by Debian's tools), the PE checksum,
# a signature that names the program and comes out the same twice, and a timestamp from an
# RFC 3161 server on loopback.
source "$(dirname "$0")/lib.sh"
TAVPACK=$TAV_BUILD/host-packer/pack/tavpack
STUB=$TAV_TEST_BIN/packer/Setup.exe
UNINSTALLER=$TAV_TEST_BIN/Uninstall.exe
PE_INFO=$(dirname "$0")/support/pe_info.py
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
for tool in wrestool exiftool icotool osslsigncode openssl; do
  command -v $tool >/dev/null || fail "$tool is missing (scripts/install-deps.sh)"
done
pack() { # package output [options...]
  local pkg=$1 out=$2; shift 2
  "$TAVPACK" "$pkg" -o "$out" --stub "$STUB" --uninstaller "$UNINSTALLER" "$@" >"$SCRATCH/pack.out" 2>&1
  STATUS=$?
}
# part FILE: the uninstaller an installer carries, into FILE.uninstaller.exe
uninstaller_of() { python3 "$PE_INFO" part "$1" UNIN "$1.uninstaller.exe"; }
# same_icon REBUILT ORIGINAL: wrestool's rebuilt .ico is the original followed by zero bytes only.
same_icon() {
  local size
  size=$(stat -c %s "$2")
  head -c "$size" "$1" | cmp -s - "$2" && [ -z "$(tail -c +$((size + 1)) "$1" | tr -d '\0')" ]
}

# The sample as a publisher copies it, with an icon and a copyright of its own.
PKG=$SCRATCH/package
cp -r "$TAV_BUILD/packages/Quillfetch/release" "$PKG"
printf 'COPYRIGHT=© 2026 Tavren Software\n' >>"$PKG/package.ini"
convert -size 32x32 xc:'#C03020' -define png:exclude-chunks=date,time PNG32:"$SCRATCH/red32.png"
convert -size 16x16 xc:'#20A040' -define png:exclude-chunks=date,time PNG32:"$SCRATCH/green16.png"
icotool -c -o "$PKG/icon.ico" --raw="$SCRATCH/green16.png" --raw="$SCRATCH/red32.png"

SETUP=$SCRATCH/ReleaseSetup.exe
pack "$PKG" "$SETUP"
expect_status 0 "pack with icon.ico and COPYRIGHT"
uninstaller_of "$SETUP"
for program in "$SETUP" "$SETUP.uninstaller.exe"; do
  case $program in *uninstaller.exe) what=uninstaller description="Quillfetcher Uninstaller" ;;
    *) what=installer description="Quillfetcher Setup" ;; esac
  want="FixedFileVersion=1.2.0.0
FixedProductVersion=1.2.0.0
CompanyName=Tavren Software
FileDescription=$description
FileVersion=1.2.0.0
LegalCopyright=© 2026 Tavren Software
ProductName=Quillfetcher
ProductVersion=1.2.0.0"
  got=$(python3 "$PE_INFO" strings "$program" 2>&1)
  [ "$got" = "$want" ] && pass "the $what's version information" || fail "the $what's version information: $got"
  got=$(exiftool -s -s -s -CompanyName -FileDescription -FileVersion -ProductName -ProductVersion -LegalCopyright \
    -FileVersionNumber "$program" | tr '\n' '|')
  want="Tavren Software|$description|1.2.0.0|Quillfetcher|1.2.0.0|© 2026 Tavren Software|1.2.0.0|"
  [ "$got" = "$want" ] && pass "exiftool reads the $what's version information" || fail "exiftool on the $what: $got"
  wrestool -x -t 14 "$program" >"$SCRATCH/icon-back.ico" 2>"$SCRATCH/wrestool.err"
  same_icon "$SCRATCH/icon-back.ico" "$PKG/icon.ico" && pass "wrestool gets the package's icon back from the $what" ||
    fail "the $what's icon is not the package's: $(cat "$SCRATCH/wrestool.err"; icotool -l "$SCRATCH/icon-back.ico")"
  got=$(python3 "$PE_INFO" icons "$program" 2>&1 | tr '\n' '|')
  [ "$got" = "16x16 32 $(stat -c %s "$SCRATCH/green16.png")|32x32 32 $(stat -c %s "$SCRATCH/red32.png")|" ] &&
    pass "the $what's icon group names its images" || fail "the $what's icon group: $got"
  case $what in uninstaller) original=$UNINSTALLER ;; *) original=$STUB ;; esac
  kept=0
  while read -r type name language _; do
    name=${name//\'/}
    wrestool -x --raw $type "$name" $language "$original" >"$SCRATCH/res-before"
    wrestool -x --raw $type "$name" $language "$program" >"$SCRATCH/res-after"
    cmp -s "$SCRATCH/res-before" "$SCRATCH/res-after" && kept=$((kept + 1)) ||
      fail "the $what's resource $type $name $language changed"
  done < <(wrestool -l "$original")
  [ "$kept" -gt 0 ] && [ "$kept" = "$(wrestool -l "$original" | wc -l)" ] &&
    pass "the $what keeps its own resources (manifest, pictures) as they were" || fail "the $what kept $kept resources"
  got=$(python3 "$PE_INFO" checksum "$program")
  [ "$got" = ok ] && pass "the $what's PE checksum is right" || fail "the $what's PE checksum: $got"
done
# The programs still start with their new resource section: the installer reads its package.
run_console "$SETUP" -help
expect_status 0 "the installer with version information starts"

# Without icon.ico the programs carry the project's own installer icon.
PLAIN=$SCRATCH/plain
cp -r "$TAV_BUILD/packages/Quillfetch/release" "$PLAIN"
pack "$PLAIN" "$SCRATCH/PlainSetup.exe"
expect_status 0 "pack without icon.ico"
uninstaller_of "$SCRATCH/PlainSetup.exe"
for program in "$SCRATCH/PlainSetup.exe" "$SCRATCH/PlainSetup.exe.uninstaller.exe"; do
  wrestool -x -t 14 "$program" >"$SCRATCH/icon-back.ico" 2>/dev/null
  same_icon "$SCRATCH/icon-back.ico" "$SOURCE/resources/installer.ico" && pass "$(basename "$program") has the installer icon" ||
    fail "$(basename "$program") has another icon"
  python3 "$PE_INFO" strings "$program" | grep -q '^LegalCopyright=' && fail "a copyright nobody gave" ||
    pass "$(basename "$program"): no copyright line without COPYRIGHT"
done

# A test CA, a signing certificate and a timestamping certificate of its own.
CA=$SCRATCH/ca
mkdir -p "$CA"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$CA/ca.key" -out "$CA/ca.pem" -days 2 -subj "/CN=Release Test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign >/dev/null 2>&1
issue() { # name subject extensions
  openssl req -newkey rsa:2048 -nodes -keyout "$CA/$1.key" -out "$CA/$1.csr" -subj "$2" >/dev/null 2>&1
  printf '%s\n' "$3" >"$CA/$1.ext"
  openssl x509 -req -in "$CA/$1.csr" -CA "$CA/ca.pem" -CAkey "$CA/ca.key" -CAcreateserial -days 2 \
    -extfile "$CA/$1.ext" -out "$CA/$1.pem" >/dev/null 2>&1
}
issue signer "/CN=Release Test Publisher" "extendedKeyUsage=codeSigning"
issue tsa "/CN=Release Test Timestamps" "extendedKeyUsage=critical,timeStamping"
echo "release pass" >"$CA/password"
openssl pkcs12 -export -inkey "$CA/signer.key" -in "$CA/signer.pem" -certfile "$CA/ca.pem" -out "$CA/signer.pfx" \
  -passout file:"$CA/password" >/dev/null 2>&1
SIGN=(--sign "$CA/signer.pfx" --password-file "$CA/password")
verify() { osslsigncode verify -CAfile "$CA/ca.pem" -TSA-CAfile "$CA/ca.pem" -in "$1" >"$SCRATCH/verify" 2>&1; }

# Signed twice, without a timestamp: the same bytes, the program's name and link in the signature.
unset SOURCE_DATE_EPOCH
pack "$PKG" "$SCRATCH/Signed1.exe" "${SIGN[@]}"
expect_status 0 "signed pack"
sleep 1  # a signer that took the clock's time would now differ
pack "$PKG" "$SCRATCH/Signed2.exe" "${SIGN[@]}"
cmp -s "$SCRATCH/Signed1.exe" "$SCRATCH/Signed2.exe" && pass "two signed packs of one folder are the same bytes" ||
  fail "two signed packs differ: $(cmp "$SCRATCH/Signed1.exe" "$SCRATCH/Signed2.exe")"
verify "$SCRATCH/Signed1.exe" && pass "the signed installer verifies" || fail "no verification: $(cat "$SCRATCH/verify")"
grep -qxF "	Text description: Quillfetcher" "$SCRATCH/verify" && pass "the signature names the program" ||
  fail "no program name in: $(grep -i description "$SCRATCH/verify")"
grep -qxF "	URL description: https://www.tavrensoftware.com/apps/" "$SCRATCH/verify" &&
  pass "the signature gives the program's link" || fail "no link in: $(grep -i description "$SCRATCH/verify")"
newest=$(find "$PKG" -type f -printf '%T@\n' | cut -d. -f1 | sort -n | tail -1)
grep -qF "Signing time: $(date -u -d "@$newest" '+%b %e %H:%M:%S %Y') GMT" "$SCRATCH/verify" &&
  pass "signed at the newest file's time" || fail "signing time: $(grep 'Signing time' "$SCRATCH/verify"), newest file $newest"
for program in "$SCRATCH/Signed1.exe" "$(uninstaller_of "$SCRATCH/Signed1.exe"; echo "$SCRATCH/Signed1.exe.uninstaller.exe")"; do
  got=$(python3 "$PE_INFO" checksum "$program")
  [ "$got" = ok ] && pass "$(basename "$program"): the signed PE checksum is right" || fail "$(basename "$program"): $got"
done
verify "$SCRATCH/Signed1.exe.uninstaller.exe" && pass "the carried uninstaller verifies" ||
  fail "the uninstaller does not verify: $(cat "$SCRATCH/verify")"
# SOURCE_DATE_EPOCH sets the time, and again gives the same bytes.
SOURCE_DATE_EPOCH=1767225600 pack "$PKG" "$SCRATCH/Epoch1.exe" "${SIGN[@]}"
SOURCE_DATE_EPOCH=1767225600 pack "$PKG" "$SCRATCH/Epoch2.exe" "${SIGN[@]}"
cmp -s "$SCRATCH/Epoch1.exe" "$SCRATCH/Epoch2.exe" && pass "SOURCE_DATE_EPOCH: the same bytes twice" || fail "SOURCE_DATE_EPOCH packs differ"
verify "$SCRATCH/Epoch1.exe"
grep -qF "Signing time: Jan  1 00:00:00 2026 GMT" "$SCRATCH/verify" && pass "signed at SOURCE_DATE_EPOCH" ||
  fail "signing time: $(grep 'Signing time' "$SCRATCH/verify")"
SOURCE_DATE_EPOCH=yesterday pack "$PKG" "$SCRATCH/EpochBad.exe" "${SIGN[@]}"
expect_status 1 "a SOURCE_DATE_EPOCH that is no number"
grep -qF "SOURCE_DATE_EPOCH=yesterday is not a number" "$SCRATCH/pack.out" && pass "says so" || fail "$(cat "$SCRATCH/pack.out")"

# A timestamp from an RFC 3161 server on loopback, answered by openssl ts.
TSA=$SCRATCH/tsa
mkdir -p "$TSA"
: >"$TSA/index.txt"
cat >"$TSA/openssl.cnf" <<CNF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
dir = $TSA
serial = \$dir/serial
crypto_device = builtin
signer_cert = $CA/tsa.pem
certs = $CA/ca.pem
signer_key = $CA/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha256, sha384, sha512, sha1
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CNF
echo 01 >"$TSA/serial"
python3 "$(dirname "$0")/support/timestamp_server.py" "$TSA/openssl.cnf" "$TSA/port" "$TSA/log" &
SERVER=$!
trap 'kill $SERVER 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$TSA/port" ] && break; sleep 0.1; done
URL="http://127.0.0.1:$(cat "$TSA/port")/"
pack "$PKG" "$SCRATCH/Stamped.exe" "${SIGN[@]}" --timestamp "$URL"
expect_status 0 "signed with a timestamp"
[ "$(grep -c ' status 0 ' "$TSA/log" 2>/dev/null)" -ge 2 ] && pass "the server stamped the uninstaller and the installer" ||
  fail "the server's log: $(cat "$TSA/log" 2>/dev/null)"
verify "$SCRATCH/Stamped.exe" && pass "the timestamped installer verifies" || fail "no verification: $(cat "$SCRATCH/verify")"
grep -q "Timestamp Server Signature verification: ok" "$SCRATCH/verify" && pass "its timestamp verifies" ||
  fail "the timestamp: $(grep -i timestamp "$SCRATCH/verify")"
tsa_serial=$(openssl x509 -in "$CA/tsa.pem" -noout -serial | cut -d= -f2)
grep -qxF "	Serial: $tsa_serial" "$SCRATCH/verify" && pass "the timestamp is the test server's" ||
  fail "whose timestamp (the test server's certificate is $tsa_serial): $(grep -A5 Countersignatures "$SCRATCH/verify")"
uninstaller_of "$SCRATCH/Stamped.exe"
verify "$SCRATCH/Stamped.exe.uninstaller.exe" && grep -q "Timestamp Server Signature verification: ok" "$SCRATCH/verify" &&
  pass "the carried uninstaller's timestamp verifies" || fail "the uninstaller: $(cat "$SCRATCH/verify")"
[ "$(python3 "$PE_INFO" checksum "$SCRATCH/Stamped.exe")" = ok ] && pass "the timestamped checksum is right" ||
  fail "the timestamped checksum: $(python3 "$PE_INFO" checksum "$SCRATCH/Stamped.exe")"
# A server that does not answer fails the signing, and says where it went.
kill $SERVER
wait $SERVER 2>/dev/null
pack "$PKG" "$SCRATCH/Unstamped.exe" "${SIGN[@]}" --timestamp "$URL"
expect_status 1 "signing while the timestamp server is down"
grep -qF "timestamp server $URL" "$SCRATCH/pack.out" && pass "names the timestamp server" || fail "$(cat "$SCRATCH/pack.out")"
[ ! -e "$SCRATCH/Unstamped.exe" ] && pass "no installer without its timestamp" || fail "an unstamped installer was written"
"$TAVPACK" "$PKG" -o "$SCRATCH/Loose.exe" --timestamp "$URL" >"$SCRATCH/pack.out" 2>&1
STATUS=$?
expect_status 2 "--timestamp without --sign"
finish
