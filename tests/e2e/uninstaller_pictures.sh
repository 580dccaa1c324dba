#!/usr/bin/env bash
# The package's own logo, cover and name in its uninstaller's window: packed with pictures of
# its own, installed, and the installed Uninstall.exe started as the list of programs starts it
# (its relaunched copy shows the window). A build's own uninstaller, which no packer touched,
# shows its built-in pictures; signed, the uninstaller still reads its package; a damaged one
# refuses before it changes anything.
source "$(dirname "$0")/lib.sh"
unset DISPLAY
source "$TAV_ROOT/scripts/xvfb.sh"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no virtual display"; exit 1; }
source "$(dirname "$0")/support/uninstaller.sh"
trap 'un_stop; kill $TAV_XVFB_PID 2>/dev/null || true' EXIT

TAVPACK=$TAV_BUILD/host-packer/pack/tavpack
STUB=$TAV_TEST_BIN/packer/Setup.exe
UNINSTALLER=$TAV_TEST_BIN/Uninstall.exe
C=$WINEPREFIX/drive_c
KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Pictest'
PROFILE=$(dirname "$(dirname "$(local_appdata)")")
COPY=$PROFILE/Temp/uninstaller_temp.exe
SHOTS=${TAV_BUILD:-$SCRATCH}/screenshots/uninstaller-pictures
mkdir -p "$SHOTS"

# Pictures in colours the built-in ones (a blue cover, a blue and white quill) do not have.
COVER_RGB="224 86 27"
LOGO_RGB="46 158 62"
PKG=$SCRATCH/pictest
mkdir -p "$PKG/payload"
cp "$TAV_DIST/Quillrun.exe" "$PKG/payload/Pictrun.exe"
cat >"$PKG/package.ini" <<'INI'
APP_NAME=Pictest
APP_FULL_NAME=Pictest Studio
PUBLISHER=Other Pictures Ltd
VERSION=2.1.0
EXECUTABLE=Pictrun.exe
HAS_EULA=OFF
INI
convert -size 338x650 "xc:rgb(${COVER_RGB// /,})" "$PKG/cover.png"
convert -size 128x128 "xc:rgb(${LOGO_RGB// /,})" "$PKG/logo.png"

pack() { # output [options...]
  local out=$1; shift
  "$TAVPACK" "$PKG" -o "$out" --stub "$STUB" --uninstaller "$UNINSTALLER" "$@" >"$SCRATCH/pack.out" 2>&1 ||
    { fail "packing $(basename "$out"): $(cat "$SCRATCH/pack.out")"; finish; }
}
install_into() { # setup folder
  tav_wine reg delete "$KEY" /f >/dev/null 2>&1
  rm -rf "$2" && mkdir -p "$(dirname "$2")"
  run_console "$1" -silent -installpath "$(tav_winpath "$2")"
  [ "$STATUS" = 0 ] || { fail "installing into $2: $OUT"; finish; }
}

# The mean colour of a region of the window's client area (96-per-inch pixels), as "R G B".
mean_rgb() { # shot x y w h
  convert "$1" -crop "$(un_scaled "$4")x$(un_scaled "$5")+$(( $(un_scaled "$2") + UN_INSET ))+$(( $(un_scaled "$3") + UN_INSET ))" \
    +repage -resize 1x1! -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}
# Whether two colours are within a few steps of each other in every channel.
near() { # "R G B" "R G B"
  local a=($1) b=($2) i
  for i in 0 1 2; do [ $(( ${a[i]} - ${b[i]} )) -ge -12 ] && [ $(( ${a[i]} - ${b[i]} )) -le 12 ] || return 1; done
}
# The cover's middle and the welcome page's logo, away from their edges.
COVER_AT="40 120 150 250"
LOGO_AT="$((248 + 26)) $((40 + 23)) 60 55"

SETUP=$SCRATCH/PictestSetup.exe
pack "$SETUP"
INSTALL=$C/Pictures/Pictest
install_into "$SETUP" "$INSTALL"
ls "$INSTALL" | grep -qi '\.png$' && fail "the install folder holds a picture" || pass "no picture in the install folder"

# The installed uninstaller: the package's pictures and name.
un_start "$INSTALL" || { fail "packed: no window"; finish; }
un_shot "$SHOTS/package.png"
name=$(xdotool getwindowname "$UN_WIN")
[ "$name" = "Pictest Uninstaller" ] && pass "the window is named for the package" || fail "window name: '$name'"
cover=$(mean_rgb "$SHOTS/package.png" $COVER_AT)
logo=$(mean_rgb "$SHOTS/package.png" $LOGO_AT)
near "$cover" "$COVER_RGB" && pass "the package's cover is shown ($cover)" || fail "cover: expected $COVER_RGB, got $cover"
near "$logo" "$LOGO_RGB" && pass "the package's logo is shown ($logo)" || fail "logo: expected $LOGO_RGB, got $logo"
un_key alt+F4
un_wait_closed 20 && un_copy_gone "$COPY" 15 && pass "packed: closed, the copy gone" || fail "packed: the window or its copy stays"
[ -f "$INSTALL/Pictrun.exe" ] && pass "closed on Welcome: nothing removed" || fail "closed on Welcome: the application went"

# A build's own uninstaller (nothing appended) given the same report: its built-in pictures.
OWN=$SCRATCH/own
mkdir -p "$OWN" && cp "$UNINSTALLER" "$OWN/Uninstall.exe"
un_start "$OWN" -r "$(tav_winpath "$INSTALL/InstallReport.ini")" || { fail "own: no window"; finish; }
un_shot "$SHOTS/built-in.png"
own_cover=$(mean_rgb "$SHOTS/built-in.png" $COVER_AT)
own_logo=$(mean_rgb "$SHOTS/built-in.png" $LOGO_AT)
read -r r g b <<<"$own_cover"
[ "$b" -gt $((r + 60)) ] && pass "a build's own uninstaller shows its built-in (blue) cover ($own_cover)" ||
  fail "built-in cover: expected a blue picture, got $own_cover"
near "$own_logo" "$LOGO_RGB" && fail "a build's own uninstaller shows the package's logo" ||
  pass "a build's own uninstaller shows its built-in logo ($own_logo)"
un_key alt+F4
un_wait_closed 20 || fail "own: the window stays"

# A damaged uninstaller, one byte of its cover changed or its end cut off: one line, status 1,
# and nothing of the installation changed, silently and in the window (its dialog).
GOOD=$SCRATCH/good-uninstaller.exe
cp "$INSTALL/Uninstall.exe" "$GOOD"
size=$(stat -c %s "$GOOD")
# The block's length stands in its trailer, the last 64 bytes: 8 bytes after the tag.
block=$(tail -c 56 "$GOOD" | head -c 8 | od -An -t u8 | tr -d ' ')
[ "$block" -gt 64 ] && [ "$block" -lt "$size" ] && pass "the installed uninstaller carries a block of $block bytes" ||
  fail "the installed uninstaller's trailer: '$block'"
DAMAGED_LINE="This uninstaller is damaged (the package data is incomplete or altered). Install the application again to repair it."
for damage in altered truncated; do
  if [ $damage = altered ]; then
    cp "$GOOD" "$INSTALL/Uninstall.exe"
    printf 'X' | dd of="$INSTALL/Uninstall.exe" bs=1 seek=$((size - block + 20)) conv=notrunc 2>/dev/null
  else
    head -c $((size - 100)) "$GOOD" >"$INSTALL/Uninstall.exe"
  fi
  run_console "$INSTALL/Uninstall.exe" -silent
  expect_status 1 "$damage uninstaller, silent"
  expect_out_line "<!> $DAMAGED_LINE" "$damage uninstaller says it is damaged"
  clear_logs
  run_desktop "$INSTALL/Uninstall.exe"
  expect_status 1 "$damage uninstaller, in the window"
  expect_log_line "$DIALOG_LOG" "Damaged uninstaller|$DAMAGED_LINE|OK" "$damage uninstaller's dialog says it is damaged"
  [ -f "$INSTALL/Pictrun.exe" ] && [ -f "$INSTALL/InstallReport.ini" ] && key_exists "$KEY" &&
    pass "$damage uninstaller: the installation is untouched" || fail "$damage uninstaller changed the installation"
  [ ! -e "$COPY" ] && pass "$damage uninstaller: no temporary copy" || fail "$damage uninstaller left $COPY"
done
cp "$GOOD" "$INSTALL/Uninstall.exe"
(cd "$INSTALL" && tav_wine "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent >/dev/null 2>&1)
wait_for_chain "the repaired uninstaller"
[ ! -e "$INSTALL" ] && ! key_exists "$KEY" && pass "the good uninstaller removes it all" || fail "the good uninstaller left something"

# Signed: the block lies under the signature, which verifies, and the uninstaller still reads it.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$SCRATCH/key.pem" -out "$SCRATCH/cert.pem" -days 2 \
  -subj "/CN=Tavren Picture Test" >/dev/null 2>&1
echo "picture pass" >"$SCRATCH/password"
openssl pkcs12 -export -inkey "$SCRATCH/key.pem" -in "$SCRATCH/cert.pem" -out "$SCRATCH/cert.pfx" \
  -passout file:"$SCRATCH/password" >/dev/null 2>&1
pack "$SCRATCH/SignedSetup.exe" --sign "$SCRATCH/cert.pfx" --password-file "$SCRATCH/password"
SIGNED=$C/Pictures/Signed
install_into "$SCRATCH/SignedSetup.exe" "$SIGNED"
osslsigncode verify -CAfile "$SCRATCH/cert.pem" -in "$SIGNED/Uninstall.exe" >"$SCRATCH/verify" 2>&1 &&
  pass "the signed uninstaller verifies" || fail "the signed uninstaller does not verify: $(cat "$SCRATCH/verify")"
LOG=$SCRATCH/signed-uninstall.log
(cd "$SIGNED" && tav_wine "$(tav_winpath "$SIGNED/Uninstall.exe")" -silent -log "$(tav_winpath "$LOG")" >/dev/null 2>&1)
STATUS=$?
wait_for_chain "the signed uninstaller"
expect_status 0 "the signed uninstaller uninstalls"
expect_log_match "$LOG" "package: Pictest Studio, its names and pictures from the uninstaller's own file" \
  "the signed uninstaller reads its package"
expect_no_log_match "$LOG" "package: none" "neither it nor its copy goes without its package"
# The copy in the temporary folder is the process that deletes itself: it read the block too.
copy_pid=$(tr -d '\r' <"$LOG" | sed -n 's/^.* \[\([0-9]*\)\] deleting itself once it has ended: .*uninstaller_temp\.exe$/\1/p' | head -1)
[ -n "$copy_pid" ] && expect_log_match "$LOG" "\[$copy_pid\] package: Pictest Studio, its names and pictures" \
  "the temporary copy carries the package block" || fail "no copy in the log: $(cat "$LOG")"

rm -rf "$C/Pictures"
finish
