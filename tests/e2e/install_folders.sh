#!/usr/bin/env bash
# The installer installs only where its uninstaller can remove it again: folders the uninstaller
# would refuse, and a folder that holds another application, are refused before anything is
# written, from the command line and from an earlier record. A data folder that is another
# application's installation stays. The list of programs starts the uninstaller, not a program
# planted where its unquoted path would lead.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
UNINSTALL='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
KEY=$UNINSTALL\\Quillfetch
LOCAL_WIN=$(tav_wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
LOCAL=$(tav_wine winepath -u "$LOCAL_WIN" 2>/dev/null | tr -d '\r')
PROFILE=$(dirname "$(dirname "$LOCAL")")
TEMP_UNIX=$(tav_wine winepath -u "$(tav_wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null | tr -d '\r')
DEFAULT=$LOCAL/TavrenSoftware/Quillfetcher
MARKERS=$C/planted-markers
has_key() { tav_wine reg query "$1" >/dev/null 2>&1; }
clean() {
  local name
  for name in Quillfetch Bothtypes Quillfetcher; do tav_wine reg delete "$UNINSTALL\\$name" /f >/dev/null 2>&1; done
  rm -rf "$DEFAULT" "$LOCAL/TavrenSoftware/Quillfetch" "$LOCAL/TavrenSoftware/Bothtypes Test App" \
    "$LOCAL/TavrenSoftware/Quillfetcher Collide Test" "$C/Shared" "$C/My Apps" "$C/My.exe" "$MARKERS" \
    "$C/x" "$C/LinkTarget" "$C/FolderLink" "$C/users/TavOther" "$C/windows/Quill" "$PROFILE/Desktop/"*.lnk \
    "$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/"{Quillfetch,Bothtypes,Quillfetcher}.lnk
}
# What the drive and the home folder (Wine's Documents and Desktop) hold, apart from what Wine
# itself changes meanwhile; of the Windows folder and %TEMP%, what an install there would make.
listing() {
  { find "$C" "$HOME" -mindepth 1 -not -path "$C/windows/*" -not -path '*/Temp/*'
    ls -d "$C/windows/Quill" "$TEMP_UNIX/"{Quillrun.exe,Install*}; } 2>/dev/null | sort
}
clean

# Each folder the uninstaller would refuse: an invalid command line, and nothing written at all.
mkdir -p "$C/x" "$C/users/TavOther" "$C/LinkTarget"
ln -s "$C/LinkTarget" "$C/FolderLink"
refused=('C:\x\..\..\Windows' 'C:\windows\Quill' 'C:\windows.' '\\?\C:\windows\Quill' '%USERPROFILE%'
  '%USERPROFILE%\Documents' 'C:\users\Public' 'C:\ProgramData' '%TEMP%' 'C:\Program Files'
  'C:\users\TavOther\Quill' 'C:\FolderLink' 'C:\x\y:z')
listing >"$SCRATCH/before"
for path in "${refused[@]}"; do
  run_desktop "$SETUP" -silent -installpath "$path"
  expect_status 2 "-installpath '$path'"
  listing >"$SCRATCH/after"
  cmp -s "$SCRATCH/before" "$SCRATCH/after" && pass "'$path': nothing written" ||
    { fail "'$path' wrote:"$'\n'"$(diff "$SCRATCH/before" "$SCRATCH/after" | head -5)"; listing >"$SCRATCH/before"; }
  has_key "$KEY" && { fail "'$path': a record was written"; tav_wine reg delete "$KEY" /f >/dev/null 2>&1; } ||
    pass "'$path': no record"
done
# From a console it says so in the existing words.
run_console "$SETUP" -silent -installpath 'C:\ProgramData'
expect_out_line "(!) Attention: The installation path provided is invalid!" "a refused folder is an invalid path"

# An earlier record is as untrusted as the command line: its refused folder counts as missing.
tav_wine reg add "$KEY" /v InstallLocation /d 'C:\Windows\Quill' /f >/dev/null 2>&1
run_desktop "$SETUP" -silent
expect_status 0 "install over a record naming C:\\Windows\\Quill"
[ ! -e "$C/windows/Quill" ] && pass "nothing installed into the Windows folder" || fail "C:\\windows\\Quill exists"
[ -f "$DEFAULT/Quillrun.exe" ] && pass "installed into the default folder instead" || fail "not in $DEFAULT"
[ "$(reg_value "$KEY" InstallLocation)" = "$LOCAL_WIN\\TavrenSoftware\\Quillfetcher\\" ] &&
  pass "the record names the folder used" || fail "InstallLocation '$(reg_value "$KEY" InstallLocation)'"
run_desktop "$DEFAULT/Uninstall.exe" -silent
expect_status 0 "which uninstalls"
wait_for_chain

# Two applications, one folder: the second is refused, from the command line and from a record,
# and the first still uninstalls whole.
mkdir -p "$C/Shared"
run_desktop "$SETUP" -silent -installpath 'C:\Shared'
expect_status 0 "the sample into C:\\Shared"
cp "$C/Shared/InstallReport.ini" "$SCRATCH/report"
run_desktop "$TAV_TEST_BIN/BothtypesSetup.exe" -silent -user -installpath 'C:\Shared'
expect_status 2 "a second application into C:\\Shared"
has_key "$UNINSTALL\\Bothtypes" && fail "the second application has a record" || pass "no record of the second"
tav_wine reg add "$UNINSTALL\\Bothtypes" /v InstallLocation /d 'C:\Shared' /f >/dev/null 2>&1
run_desktop "$TAV_TEST_BIN/BothtypesSetup.exe" -silent -user
expect_status 0 "the second application over a record naming C:\\Shared"
[ -f "$LOCAL/TavrenSoftware/Bothtypes Test App/Quillrun.exe" ] && pass "it went to its default folder" ||
  fail "not in its default folder"
cmp -s "$SCRATCH/report" "$C/Shared/InstallReport.ini" && pass "the first application's report is untouched" ||
  fail "C:\\Shared\\InstallReport.ini changed"
run_desktop "$LOCAL/TavrenSoftware/Bothtypes Test App/Uninstall.exe" -silent
expect_status 0 "the second application uninstalls"
wait_for_chain
run_desktop "$C/Shared/Uninstall.exe" -silent
expect_status 0 "the first application uninstalls"
wait_for_chain
[ -z "$(ls -A "$C/Shared" 2>/dev/null)" ] && pass "nothing of it is left in C:\\Shared" ||
  fail "left in C:\\Shared: $(ls -A "$C/Shared")"
has_key "$KEY" && fail "its record stays" || pass "its record is gone"

# A package whose short name is the sample's full name: its data folder is the sample's
# installation, which its uninstall leaves alone, record included.
run_desktop "$SETUP" -silent
expect_status 0 "the sample into its default folder"
find "$DEFAULT" -type f | sort >"$SCRATCH/sample"
run_desktop "$TAV_TEST_BIN/QuillfetcherSetup.exe" -silent
expect_status 0 "the package named Quillfetcher"
run_console "$LOCAL/TavrenSoftware/Quillfetcher Collide Test/Uninstall.exe" -silent
expect_status 0 "its uninstall"
wait_for_chain
grep -qF "(!) The data folder was kept, because it is or holds or lies in" <<<"$OUT" &&
  pass "says that the data folder was kept" || fail "no word of the data folder:"$'\n'"$OUT"
find "$DEFAULT" -type f | sort | cmp -s - "$SCRATCH/sample" && pass "the sample's installation stays whole" ||
  fail "the sample's files changed"
has_key "$KEY" && pass "the sample's record stays" || fail "the sample's record is gone"
has_key "$UNINSTALL\\Quillfetcher" && fail "the package's own record stays" || pass "the package's own record is gone"
run_desktop "$DEFAULT/Uninstall.exe" -silent
expect_status 0 "the sample still uninstalls"
wait_for_chain

# The list of programs runs the record's command: quoted, the planted C:\My.exe does not run.
mkdir -p "$C/My Apps"
cp "$TAV_TEST_BIN/tools/planted.exe" "$C/My.exe"
run_desktop "$SETUP" -silent -installpath 'C:\My Apps\Quill'
expect_status 0 "the sample into C:\\My Apps\\Quill"
clear_logs
tav_wine uninstaller --remove Quillfetch >/dev/null 2>&1
for _ in $(seq 100); do grep -q '^window|' "$DIALOG_LOG" 2>/dev/null && break; sleep 0.1; done
[ -z "$(ls -A "$MARKERS" 2>/dev/null)" ] && pass "the planted C:\\My.exe did not run" ||
  fail "the planted program ran: $(cat "$MARKERS"/* | iconv -f UTF-16LE -t UTF-8 | tr -d '\r')"
grep -q '^window|' "$DIALOG_LOG" 2>/dev/null && pass "the uninstaller ran and came to its window" ||
  fail "the uninstaller did not run"
for _ in $(seq 100); do [ -n "$(prefix_pids 'uninstaller_temp\.exe')" ] || break; sleep 0.2; done
run_desktop "$C/My Apps/Quill/Uninstall.exe" -silent
expect_status 0 "which uninstalls"
wait_for_chain

clean
finish
