#!/usr/bin/env bash
# The packer refuses a package folder it cannot turn into a working installer: one line that
# names the file, status 2, and no output. One fixture folder per case, made here.
# Usage: refusals.sh TAVPACK
set -uo pipefail
TAVPACK=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
EXTRA=()  # options of the command beyond the package and its programs
# The smallest 64-bit program the packer writes its resources into: headers and one section.
python3 - "$WORK/stub.exe" <<'PY'
import struct, sys
image = bytearray(0x400)
image[0:2] = b"MZ"
struct.pack_into("<I", image, 0x3C, 0x40)
image[0x40:0x44] = b"PE\0\0"
struct.pack_into("<HH", image, 0x46 - 2, 0x8664, 1)
struct.pack_into("<H", image, 0x54, 240)
opt = 0x58
struct.pack_into("<H", image, opt, 0x20B)
struct.pack_into("<II", image, opt + 32, 0x1000, 0x200)
struct.pack_into("<II", image, opt + 56, 0x2000, 0x200)
struct.pack_into("<I", image, opt + 108, 16)
struct.pack_into("<8sIIII", image, opt + 240, b".text", 0x200, 0x1000, 0x200, 0x200)
open(sys.argv[1], "wb").write(image)
PY

# A package the packer accepts; each case breaks one thing in a copy of it.
base() {
  rm -rf "$PKG"
  mkdir -p "$PKG/payload/docs"
  printf 'APP_NAME=Refusal\nAPP_FULL_NAME=Refusal Test\nPUBLISHER=Tests\nVERSION=1.0\nEXECUTABLE=App.exe\nHAS_EULA=OFF\n' >"$PKG/package.ini"
  echo app >"$PKG/payload/App.exe"
  echo doc >"$PKG/payload/docs/readme.txt"
}
ini() { sed -i "$1" "$PKG/package.ini"; }

# case NAME EXPECTED-LINE: SETUP (shell code run in the fixture folder)
check() { # name expected setup
  local name=$1 expected=$2 setup=$3
  PKG=$WORK/$name
  base
  (cd "$PKG" && eval "$setup")
  local out=$WORK/$name.exe
  "$TAVPACK" "$PKG" -o "$out" --stub "$WORK/stub.exe" --uninstaller "$WORK/stub.exe" "${EXTRA[@]}" >"$WORK/stdout" 2>"$WORK/stderr"
  local status=$? msg
  msg=$(cat "$WORK/stderr")
  expected=${expected//@/$PKG}
  if [ $status -ne 2 ]; then echo "FAIL: $name: status $status, expected 2 ($msg)"; FAILURES=$((FAILURES + 1))
  elif [ "$msg" != "$expected" ]; then echo "FAIL: $name:"$'\n'"  got      $msg"$'\n'"  expected $expected"; FAILURES=$((FAILURES + 1))
  elif [ -s "$WORK/stdout" ] || ls "$WORK" | grep -q "^$name\.exe" || [ -e "$WORK/winget" ]; then echo "FAIL: $name: output or progress left"; FAILURES=$((FAILURES + 1))
  else echo "ok: $name"; fi
}

PKG=$WORK/accepted
base
"$TAVPACK" "$PKG" -o "$WORK/accepted.exe" --stub "$WORK/stub.exe" --uninstaller "$WORK/stub.exe" >/dev/null 2>&1 &&
  echo "ok: the base package is accepted" || { echo "FAIL: the base package is refused"; FAILURES=$((FAILURES + 1)); }

check no-ini           'tavpack: @/package.ini: missing' 'rm package.ini'
check icon-not-ico     'tavpack: @/icon.ico: is not an icon file' 'echo "not an icon" >icon.ico'
check icon-link        'tavpack: @/icon.ico: a symbolic link (links are not followed)' 'ln -s /dev/null icon.ico'
check icon-folder      'tavpack: @/icon.ico: is not a file' 'mkdir icon.ico'
check unknown-key      'tavpack: @/package.ini:7: unknown key "APP_COLOUR"' 'echo APP_COLOUR=blue >>package.ini'
check missing-key      'tavpack: @/package.ini: missing key EXECUTABLE' 'sed -i /EXECUTABLE/d package.ini'
check twice            'tavpack: @/package.ini:7: VERSION is set twice (first on line 4)' 'echo VERSION=2 >>package.ini'
check not-key-value    'tavpack: @/package.ini:7: not a KEY=VALUE line' 'echo "just words" >>package.ini'
check bad-version      'tavpack: @/package.ini:4: VERSION "1.x" is not a version (one to four whole numbers with dots, e.g. 1.2.0)' 'sed -i s/^VERSION=.*/VERSION=1.x/ package.ini'
check version-parts    'tavpack: @/package.ini:4: VERSION "1.2.3.4.5" is not a version (one to four whole numbers with dots, e.g. 1.2.0)' 'sed -i s/^VERSION=.*/VERSION=1.2.3.4.5/ package.ini'
check version-range    'tavpack: @/package.ini:4: VERSION "4294967296" is not a version (one to four whole numbers with dots, e.g. 1.2.0)' 'sed -i s/^VERSION=.*/VERSION=4294967296/ package.ini'
check bad-switch       'tavpack: @/package.ini:7: ALLOW_OPTIONS "yes" is not ON or OFF' 'echo ALLOW_OPTIONS=yes >>package.ini'
check bad-support      'tavpack: @/package.ini:7: INSTALL_SUPPORT "Everyone" is not Both, AllUser or ThisUser' 'echo INSTALL_SUPPORT=Everyone >>package.ini'
check app-name-device  'tavpack: @/package.ini:1: APP_NAME "nul" is a device name on Windows' 'sed -i s/^APP_NAME=.*/APP_NAME=nul/ package.ini'
check app-name-slash   'tavpack: @/package.ini:2: APP_FULL_NAME "A/B" holds a character Windows forbids in names (/)' 'sed -i "s|^APP_FULL_NAME=.*|APP_FULL_NAME=A/B|" package.ini'
check app-name-dots    'tavpack: @/package.ini:1: APP_NAME "Quill..Fetch" holds ".."' 'sed -i s/^APP_NAME=.*/APP_NAME=Quill..Fetch/ package.ini'
check full-name-expand 'tavpack: @/package.ini:2: APP_FULL_NAME "%SystemRoot%" holds a % (the folders made of it would be expanded)' 'sed -i s/^APP_FULL_NAME=.*/APP_FULL_NAME=%SystemRoot%/ package.ini'
check payload-own-name 'tavpack: @/payload/installreport.INI: the installer writes a file of this name into the install folder itself (the uninstaller, the install report, its manifest or its journal)' 'touch payload/installreport.INI'
check names-one-folder 'tavpack: @/package.ini: APP_NAME "Refusal" and APP_FULL_NAME "REFUSAL" are one name on Windows (the data folder would be the install folder)' 'sed -i s/^APP_FULL_NAME=.*/APP_FULL_NAME=REFUSAL/ package.ini'
check exe-not-top      'tavpack: @/payload: EXECUTABLE "App.exe" (package.ini) is not a file at the payload'"'"'s top level' 'mkdir payload/bin && mv payload/App.exe payload/bin/'
check exe-is-folder    'tavpack: @/payload: EXECUTABLE "App.exe" (package.ini) is not a file at the payload'"'"'s top level' 'rm payload/App.exe && mkdir payload/App.exe'
check no-payload       'tavpack: @/payload: missing (the files to install go there)' 'rm -r payload'
check device-name      'tavpack: @/payload/docs/CON: the name is a device name on Windows' 'touch payload/docs/CON'
check device-ext       'tavpack: @/payload/aux.txt: the name is a device name on Windows' 'touch payload/aux.txt'
check colon            'tavpack: @/payload/a:b: the name holds a character Windows forbids in names (:)' 'touch payload/a:b'
check trailing-dot     'tavpack: @/payload/docs/name.: the name ends with a dot or a space' 'touch payload/docs/name.'
check trailing-space   'tavpack: @/payload/name : the name ends with a dot or a space' 'touch "payload/name "'
check control-char     "tavpack: @/payload/a"$'\t'"b: the name holds a control character" 'touch payload/a$'"'"'\t'"'"'b'
check backslash        'tavpack: @/payload/a\b: the name holds a character Windows forbids in names (\)' 'touch "payload/a\\b"'
check case-twins       'tavpack: @/payload/docs/readme.txt: differs only in case from "README.TXT" (one name on Windows)' 'touch payload/docs/README.TXT'
check case-twins-utf   'tavpack: @/payload/été.txt: differs only in case from "ÉTÉ.txt" (one name on Windows)' 'touch payload/ÉTÉ.txt payload/été.txt; true'
check not-utf8         'tavpack: @/payload/'$'\xff''.txt: the name is not UTF-8' 'touch payload/$'"'"'\xff'"'"'.txt'
check link-out         'tavpack: @/payload/docs/passwd: a symbolic link (links are not followed)' 'ln -s /etc/passwd payload/docs/passwd'
check link-folder      'tavpack: @/payload/etc: a symbolic link (links are not followed)' 'ln -s /etc payload/etc'
check link-payload     'tavpack: @/payload: a symbolic link (links are not followed)' 'mv payload /tmp/$$-payload-moved && ln -s /tmp/$$-payload-moved payload'
check link-logo        'tavpack: @/logo.png: a symbolic link (links are not followed)' 'ln -s /etc/passwd logo.png'
check fifo             'tavpack: @/payload/pipe: neither a file nor a folder' 'mkfifo payload/pipe'
check logo-not-png     'tavpack: @/logo.png: not a PNG picture' 'echo "GIF89a" >logo.png'
check cover-not-png    'tavpack: @/cover.png: not a PNG picture' 'printf "\xff\xd8\xff\xe0 JFIF" >cover.png'
check eula-no-licence  'tavpack: @/license.txt: missing, and package.ini has HAS_EULA=ON' 'sed -i s/^HAS_EULA=.*/HAS_EULA=ON/ package.ini'
check licence-not-utf8 'tavpack: @/license.txt: not UTF-8 text' 'printf "Lizenz \xe4\n" >license.txt'
check licence-de-alone 'tavpack: @/license.de.txt: a licence in one language needs license.txt beside it' 'echo Lizenz >license.de.txt'
check licence-ja-not-utf8 'tavpack: @/license.ja.txt: not UTF-8 text' 'echo Licence >license.txt && printf "\x82\xa0\n" >license.ja.txt'
check too-many-entries 'tavpack: @/payload: more than 65535 files and folders (over the installer'"'"'s archive limits)' \
  'mkdir payload/many && (cd payload/many && seq 1 65535 | xargs touch)'
rm -rf /tmp/$$-payload-moved

# Optional parts and requirements: a folder of the payload below its top, chosen by a box of its
# own, apart from every other part's; a Windows version of three numbers.
PARTS='printf "ALLOW_OPTIONS=ON\nALLOW_EXTENSIONS=ON\nOPTION1=Plugins\nOPTION2=More\nEXTENSION1=Docs\n" >>package.ini;'
PKG=$WORK/parts-accepted
base
(cd "$PKG" && eval "$PARTS" && mkdir -p payload/plugins/deep payload/extra &&
  printf 'OPTION1_FOLDER=plugins\nOPTION2_FOLDER=extra\\\nEXTENSION1_FOLDER=docs/\nOPTION1_DEFAULT=on\nMIN_WINDOWS=10.0.17763\n' >>package.ini)
"$TAVPACK" "$PKG" -o "$WORK/parts.exe" --stub "$WORK/stub.exe" --uninstaller "$WORK/stub.exe" >/dev/null 2>&1 &&
  echo "ok: a package with optional parts and a Windows version is accepted" ||
  { echo "FAIL: the package with optional parts is refused"; FAILURES=$((FAILURES + 1)); }
while IFS='|' read -r name expected setup; do
  check "$name" "$expected" "$PARTS $setup"
done <<'CASES'
part-missing|tavpack: @/package.ini: OPTION1_FOLDER "plugins" is not a folder of the payload|echo OPTION1_FOLDER=plugins >>package.ini
part-is-file|tavpack: @/package.ini: OPTION1_FOLDER "App.exe" is not a folder of the payload|echo OPTION1_FOLDER=App.exe >>package.ini
part-top|tavpack: @/package.ini:12: OPTION1_FOLDER "." is the payload's top folder, which holds the executable (name a folder below it, e.g. plugins)|echo OPTION1_FOLDER=. >>package.ini
part-root|tavpack: @/package.ini:12: EXTENSION1_FOLDER "/" is the payload's top folder, which holds the executable (name a folder below it, e.g. plugins)|echo EXTENSION1_FOLDER=/ >>package.ini
part-absolute|tavpack: @/package.ini:12: OPTION1_FOLDER "/etc" is not a folder below the payload's top (a relative path such as plugins or addons/extra)|echo OPTION1_FOLDER=/etc >>package.ini
part-dotdot|tavpack: @/package.ini:12: OPTION2_FOLDER "docs\..\.." is not a folder below the payload's top (a relative path such as plugins or addons/extra)|echo 'OPTION2_FOLDER=docs\..\..' >>package.ini
part-drive|tavpack: @/package.ini:12: OPTION1_FOLDER "C:\Windows": "C:" holds a character Windows forbids in names (:)|echo 'OPTION1_FOLDER=C:\Windows' >>package.ini
part-no-caption|tavpack: @/package.ini: OPTION3_FOLDER "docs" needs the box that chooses it: OPTION3 (its caption) and ALLOW_OPTIONS=ON|echo OPTION3_FOLDER=docs >>package.ini
part-not-allowed|tavpack: @/package.ini: EXTENSION1_FOLDER "docs" needs the box that chooses it: EXTENSION1 (its caption) and ALLOW_EXTENSIONS=ON|sed -i /ALLOW_EXTENSIONS/d package.ini && echo EXTENSION1_FOLDER=docs >>package.ini
part-nested|tavpack: @/package.ini: OPTION2_FOLDER "docs/sub" and OPTION1_FOLDER "docs" lie one in the other (each part's files are its own)|mkdir payload/docs/sub && printf 'OPTION1_FOLDER=docs\nOPTION2_FOLDER=docs/sub\n' >>package.ini
part-nesting|tavpack: @/package.ini: EXTENSION1_FOLDER "docs" and OPTION2_FOLDER "docs/sub" lie one in the other (each part's files are its own)|mkdir payload/docs/sub && printf 'OPTION2_FOLDER=docs/sub\nEXTENSION1_FOLDER=docs\n' >>package.ini
part-same|tavpack: @/package.ini: EXTENSION1_FOLDER "DOCS" is the folder of OPTION1_FOLDER "docs" too (each part's files are its own)|printf 'OPTION1_FOLDER=docs\nEXTENSION1_FOLDER=DOCS\n' >>package.ini
part-default|tavpack: @/package.ini:12: OPTION1_DEFAULT "yes" is not ON or OFF|echo OPTION1_DEFAULT=yes >>package.ini
windows-two-parts|tavpack: @/package.ini:12: MIN_WINDOWS "10.0" is not a Windows version (major.minor.build, e.g. 10.0.17763)|echo MIN_WINDOWS=10.0 >>package.ini
windows-four-parts|tavpack: @/package.ini:12: MIN_WINDOWS "10.0.17763.1" is not a Windows version (major.minor.build, e.g. 10.0.17763)|echo MIN_WINDOWS=10.0.17763.1 >>package.ini
windows-words|tavpack: @/package.ini:12: MIN_WINDOWS "Windows 10" is not a Windows version (major.minor.build, e.g. 10.0.17763)|echo MIN_WINDOWS=Windows 10 >>package.ini
CASES
# What the application asks Windows for: file types, link protocols and the folder added to PATH.
accepted_registrations() {
  PKG=$WORK/registrations; base; mkdir -p "$PKG/payload/bin/tools"
  printf 'FILE_TYPE1=.qfx|Quill document\nFILE_TYPE2=.q-f_2|Another\nPROTOCOL1=quillfetch\nPROTOCOL2=q+fetch.v2\nADD_TO_PATH=bin\\tools\n' >>"$PKG/package.ini"
  "$TAVPACK" "$PKG" -o "$WORK/registrations.exe" --stub "$WORK/stub.exe" --uninstaller "$WORK/stub.exe" >/dev/null 2>&1 &&
    echo "ok: file types, protocols and a PATH folder are accepted" || { echo "FAIL: a package with good registrations is refused"; FAILURES=$((FAILURES + 1)); }
  rm -f "$WORK/registrations.exe"
}
accepted_registrations
while IFS='|' read -r name line expected; do
  [ -n "$name" ] || continue
  line=${line//¦/|}; expected=${expected//¦/|}
  check "$name" "tavpack: @/package.ini:7: $expected" "mkdir -p payload/bin; printf '%s\n' '$line' >>package.ini"
done <<'CASES'
ft-no-dot|FILE_TYPE1=qfx¦Doc|FILE_TYPE1 "qfx" is no extension (a dot and a name, e.g. .qfx)
ft-no-description|FILE_TYPE1=.qfx|FILE_TYPE1 ".qfx" is not <.extension>¦<description> (e.g. .qfx¦Quillfetch document)
ft-empty-description|FILE_TYPE2=.qfx¦|FILE_TYPE2 ".qfx¦" is not <.extension>¦<description> (e.g. .qfx¦Quillfetch document)
ft-two-bars|FILE_TYPE1=.qfx¦Doc¦x|FILE_TYPE1 ".qfx¦Doc¦x" is not <.extension>¦<description> (e.g. .qfx¦Quillfetch document)
ft-path|FILE_TYPE1=.q\x¦Doc|FILE_TYPE1 ".q\x" holds a character other than letters, digits, "-" and "_" after the dot
ft-double-dot|FILE_TYPE1=..qfx¦Doc|FILE_TYPE1 "..qfx" holds a character other than letters, digits, "-" and "_" after the dot
ft-too-long|FILE_TYPE1=.abcdefghijabcdefghijabcdefghijabc¦Doc|FILE_TYPE1 ".abcdefghijabcdefghijabcdefghijabc" is longer than 32 characters after the dot
pr-one-letter|PROTOCOL1=c|PROTOCOL1 "c" is shorter than 2 characters (one letter is a drive)
pr-upper|PROTOCOL1=Quill|PROTOCOL1 "Quill" does not begin with a lower-case letter
pr-digit-first|PROTOCOL1=2fetch|PROTOCOL1 "2fetch" does not begin with a lower-case letter
pr-colon|PROTOCOL1=quill:fetch|PROTOCOL1 "quill:fetch" holds a character other than lower-case letters, digits, "+", "-" and "."
pr-http|PROTOCOL3=https|PROTOCOL3 "https" is a protocol that Windows or the browsers answer
pr-ms|PROTOCOL1=ms-settings|PROTOCOL1 "ms-settings" is a protocol that Windows or the browsers answer
path-parent|ADD_TO_PATH=..\bin|ADD_TO_PATH "..\bin" is no folder below the install folder
path-absolute|ADD_TO_PATH=C:\Windows|ADD_TO_PATH "C:\Windows" "C:" holds a character Windows forbids in names (:)
path-rooted|ADD_TO_PATH=\bin|ADD_TO_PATH "\bin" is no folder below the install folder
path-semicolon|ADD_TO_PATH=bin;C:\x|ADD_TO_PATH "bin;C:\x" holds a ";" or a "%"
path-variable|ADD_TO_PATH=%TEMP%|ADD_TO_PATH "%TEMP%" holds a ";" or a "%"
CASES
check ft-twice 'tavpack: @/package.ini:8: FILE_TYPE2 ".QFX" is given twice' "printf 'FILE_TYPE1=.qfx|A\nFILE_TYPE2=.QFX|B\n' >>package.ini"
check pr-twice 'tavpack: @/package.ini:8: PROTOCOL2 "quillfetch" is given twice' "printf 'PROTOCOL1=quillfetch\nPROTOCOL2=quillfetch\n' >>package.ini"
check path-not-payload 'tavpack: @/payload: ADD_TO_PATH "bin" (package.ini) is not a folder of the payload' 'echo ADD_TO_PATH=bin >>package.ini'

# A winget manifest asks more of the package, and an address winget downloads from.
EXTRA=(--winget "$WORK/winget" --url https://example.com/RefusalSetup.exe)
check winget-no-description 'tavpack: @/package.ini: SHORT_DESCRIPTION is needed for a winget manifest (one line about the application)' 'true'
check winget-publisher 'tavpack: @/package.ini: PUBLISHER ". ." leaves nothing for the winget identifier' \
  'sed -i "s/^PUBLISHER=.*/PUBLISHER=. ./" package.ini && echo SHORT_DESCRIPTION=Tests >>package.ini && echo PUBLISHER_FOLDER=Dots >>package.ini'
check winget-long-name 'tavpack: @/package.ini: APP_NAME "Refusal Refusal Refusal Refusal 12345" gives "RefusalRefusalRefusalRefusal12345", longer than the 32 characters of a winget identifier'"'"'s part' \
  'sed -i "s/^APP_NAME=.*/APP_NAME=Refusal Refusal Refusal Refusal 12345/" package.ini && echo SHORT_DESCRIPTION=Tests >>package.ini'
EXTRA=(--winget "$WORK/winget" --url http://example.com/RefusalSetup.exe)
check winget-http 'tavpack: --url "http://example.com/RefusalSetup.exe" is not an https:// address (winget downloads installers over https only)' \
  'echo SHORT_DESCRIPTION=Tests >>package.ini'

[ $FAILURES -eq 0 ] && echo "all refusals as expected" || { echo "$FAILURES case(s) failed"; exit 1; }
