#!/usr/bin/env bash
# Install silently, then uninstall the way the system's list of programs does it: nothing the
# install made may remain, apart from the installer's temporary folder and the uninstaller's
# temporary copy.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
DATA=$LOCAL/TavrenSoftware/Quillfetch
TEMP_UNIX=$C/users/$(basename "$(dirname "$(dirname "$LOCAL")")")/Temp
# Started the way the list of programs starts it: its Windows path, from the install folder.
uninstall_from() { # folder args...
  local dir=$1; shift
  (cd "$dir" && tav_wine "$(tav_winpath "$dir/Uninstall.exe")" "$@" >/dev/null 2>&1)
}
KEY=$SAMPLE_KEY

snapshot() { # file: the user's folders and the user's software registry
  { find "$C/users" "$HOME" -mindepth 1 2>/dev/null | grep -v -e '/Tavren Installer' -e 'uninstaller_temp.exe' \
      -e "$SCRATCH" | sort
    tav_wine reg export 'HKCU\Software' "$(tav_winpath "$SCRATCH/reg.txt")" /y >/dev/null 2>&1
    # Wine keeps state of its own below Software\Wine: those keys are left out whole, values
    # included, and blank lines too, or a key that Wine adds meanwhile leaves its separator behind.
    iconv -f UTF-16LE -t UTF-8 "$SCRATCH/reg.txt" 2>/dev/null | tr -d '\r' |
      awk '/^\[/ { skip = tolower($0) ~ /\\software\\wine(\\|\])/ } !skip && NF && !/^"MRU/' ; } >"$1"
}

# Start from a prefix without the sample installed (other scripts share it).
PROFILE=$(dirname "$(dirname "$LOCAL")")
rm -rf "$INSTALL" "$DATA" "$PROFILE/Desktop/Quillfetch.lnk" \
  "$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk"
tav_wine reg delete "$KEY" /f >/dev/null 2>&1
snapshot "$SCRATCH/before"
run_console "$SETUP" -silent
expect_status 0 "install"
mkdir -p "$DATA" && echo "user data" >"$DATA/notes.txt"
tav_wine reg add "$KEY\\Sub\\Deeper" /v x /d y /f >/dev/null 2>&1

uninstall_from "$INSTALL" -silent
expect_status_of_start=$?
[ "$expect_status_of_start" = 0 ] && pass "the installed uninstaller relaunches" || fail "first process status $expect_status_of_start"
# Looked at at once: the copy deletes itself a few seconds after it ends.
[ -f "$TEMP_UNIX/uninstaller_temp.exe" ] && pass "the copy ran from %TEMP%" || fail "no temporary copy in %TEMP%"
wait_for_chain
[ ! -e "$INSTALL" ] && pass "install folder gone" || fail "install folder remains: $(ls -R "$INSTALL" | head)"
[ ! -e "$DATA" ] && pass "data folder gone" || fail "data folder remains"
tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "record remains" || pass "record gone, subkeys included"
snapshot "$SCRATCH/after"
if diff -u "$SCRATCH/before" "$SCRATCH/after" >"$SCRATCH/diff"; then pass "nothing else remains"
else fail "left behind:"$'\n'"$(tail -n +3 "$SCRATCH/diff" | grep '^[+-]' | head -20)"; fi

# -keepappdata keeps the data folder.
run_console "$SETUP" -silent
mkdir -p "$DATA" && echo "user data" >"$DATA/notes.txt"
uninstall_from "$INSTALL" -silent -keepappdata
wait_for_chain
[ ! -e "$INSTALL" ] && pass "-keepappdata: install folder gone" || fail "-keepappdata: install folder remains"
[ -f "$DATA/notes.txt" ] && pass "-keepappdata keeps the data folder" || fail "-keepappdata lost the data"
rm -rf "$DATA"

# An install into a folder the user already had: only what the install placed goes.
mkdir -p "$C/Games"
echo "mine" >"$C/Games/save.dat"
run_console "$SETUP" -silent -installpath 'C:\Games'
expect_status 0 "install into an existing folder"
uninstall_from "$C/Games" -silent
wait_for_chain
[ -f "$C/Games/save.dat" ] && pass "the user's file stays" || fail "the user's file was deleted"
left=$(cd "$C/Games" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./save.dat " ] && pass "everything installed is gone" || fail "left in C:\\Games: $left"
rm -rf "$C/Games"

# The silent round trip from a prompt (cmd /c in a terminal, which closes its console as soon as
# cmd ends) and without a console, with the test build and the programs as shipped: the install
# folder, Uninstall.exe and the copy in %TEMP% all go, whichever way it was started.
WINE_BIN=$(command -v wine64 || command -v wine)
: "${TAV_DIST:?run through ctest}"
for build in "$TAV_TEST_BIN" "$TAV_DIST"; do
  label=$([ "$build" = "$TAV_DIST" ] && echo shipped || echo test)
  for way in console desktop; do
    what="$label build, silent from the $way"
    run_console "$build/QuillfetchSetup.exe" -silent
    expect_status 0 "$what: install"
    mkdir -p "$DATA" && echo "user data" >"$DATA/notes.txt"
    if [ "$way" = console ]; then
      # The shell stays a moment after cmd ends: the console host writes the last lines to the
      # terminal on its own, and script stops reading as soon as its shell is gone.
      script -qec "cd '$INSTALL' && '$WINE_BIN' cmd /c Uninstall.exe -silent -log C:/console-run.log; s=\$?; sleep 2; exit \$s" /dev/null \
        >"$SCRATCH/out" 2>&1 </dev/null
      STATUS=$?
      # The terminal's cursor codes go; the lines stay.
      OUT=$(tr -d '\r' <"$SCRATCH/out" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g')
      expect_out_line "(!) Successfully uninstalled!" "$what: says so"
      grep -qF "Successfully uninstalled" <<<"$OUT" || echo "its log:"$'\n'"$(tr -d '\r' <"$C/console-run.log")"
      rm -f "$C/console-run.log"
    else
      uninstall_from "$INSTALL" -silent
      STATUS=$?
    fi
    expect_status 0 "$what"
    wait_for_chain
    for _ in $(seq 100); do [ -e "$TEMP_UNIX/uninstaller_temp.exe" ] || break; sleep 0.2; done
    [ ! -e "$INSTALL" ] && pass "$what: install folder and Uninstall.exe gone" ||
      fail "$what: left in the install folder: $(ls "$INSTALL" | tr '\n' ' ')"
    [ ! -e "$TEMP_UNIX/uninstaller_temp.exe" ] && pass "$what: the temporary copy is gone" ||
      fail "$what: the temporary copy remains"
    [ ! -e "$DATA" ] && pass "$what: data folder gone" || fail "$what: data folder remains"
    tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "$what: record remains" || pass "$what: record gone"
  done
done
finish
