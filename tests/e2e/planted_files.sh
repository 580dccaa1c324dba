#!/usr/bin/env bash
# Nothing planted beside the programs runs. Programs and libraries named like the system's
# ("cmd.exe", "taskkill.exe", "gdiplus.dll", ...) lie in the installer's folder (a downloads
# folder), in %TEMP% (where the uninstaller continues from its copy) and in the working folder,
# and Wine is told to prefer such libraries to its own, as Windows prefers the program's folder
# for every library that is not a known system library. Then a person installs through the
# wizard (ending the running application on the way, which starts "taskkill"), and a silent
# install with -ad and a silent uninstall run, with the test build and the shipped build: no
# planted file may run, and -ad must still delete the installer.
source "$(dirname "$0")/support/wizard_session.sh"
: "${TAV_DIST:?run through ctest}"
TOOLS=$TAV_TEST_BIN/tools
MARKERS=$C/planted-markers
DOWNLOADS=$C/planted-downloads
WORK=$C/planted-work
TEMP_UNIX=$C/users/$(basename "$PROFILE")/Temp
# Wine's own command interpreter by its full path: a bare "cmd" would be the planted one.
CMD='C:\windows\system32\cmd.exe'
PROGRAMS=(cmd.exe taskkill.exe timeout.exe)
LIBRARIES=(gdiplus oleacc comctl32 msftedit riched20 uxtheme dwmapi msimg32 winhttp)

plant() { # folder
  mkdir -p "$1"
  for p in "${PROGRAMS[@]}"; do cp "$TOOLS/planted.exe" "$1/$p"; done
  for l in "${LIBRARIES[@]}"; do cp "$TOOLS/planted.dll" "$1/$l.dll"; done
}
unplant() { # folder
  for p in "${PROGRAMS[@]}"; do rm -f "$1/$p"; done
  for l in "${LIBRARIES[@]}"; do rm -f "$1/$l.dll"; done
}
expect_no_markers() { # what
  if [ -z "$(ls -A "$MARKERS" 2>/dev/null)" ]; then pass "$1: nothing planted ran"
  else fail "$1: planted files ran:"$'\n'"$(cat "$MARKERS"/* | iconv -f UTF-16LE -t UTF-8 | tr -d '\r')"; fi
  rm -rf "$MARKERS"
}
wait_gone() { # file what: -ad deletes the installer three seconds after it ends
  for _ in $(seq 150); do [ -e "$1" ] || { pass "$2"; return; }; sleep 0.2; done
  fail "$2: $1 is still there"
}
# Started from a command prompt in a folder, by the programs' Windows paths.
console_in() { # folder exe args...
  local dir=$1 exe=$2; shift 2
  (cd "$dir" && timeout 120 "$(command -v wine64 || command -v wine)" "$CMD" /c "$(tav_winpath "$exe")" "$@" >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  OUT=$(tr -d '\r' <"$SCRATCH/out")
}

forget
rm -rf "$MARKERS" "$DOWNLOADS" "$WORK"
plant "$DOWNLOADS"
plant "$WORK"
plant "$TEMP_UNIX"
trap 'wiz_stop; unplant "$TEMP_UNIX"; rm -rf "$DOWNLOADS" "$WORK" "$MARKERS"; kill ${TAV_XVFB_PID:-} 2>/dev/null || true' EXIT

# The stand-ins leave their mark when they run.
tav_wine "$(tav_winpath "$DOWNLOADS/cmd.exe")" >/dev/null 2>&1
[ -n "$(ls -A "$MARKERS" 2>/dev/null)" ] && pass "a planted program that runs leaves a mark" || fail "the planted program left no mark"
rm -rf "$MARKERS"

# A planted library that lacks what a program calls crashes it: no debugger waits on that.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d;$(IFS=,; echo "${LIBRARIES[*]}")=n,b"

# The wizard, from the downloads folder, with the application running and -ad.
cp "$TAV_TEST_BIN/QuillfetchSetup.exe" "$DOWNLOADS/"
tav_wine "$TAV_DIST/Quillrun.exe" >/dev/null 2>&1 &
app=$!
for _ in $(seq 100); do [ -n "$(prefix_pids 'Quillrun\.exe')" ] && break; sleep 0.1; done
sleep 1
cd "$WORK" || exit 1
if wiz_start "$DOWNLOADS/QuillfetchSetup.exe" -ad; then
  # The package it checked at start stays the one it installs: while it runs, another program
  # can neither move its file away (to put another under the name) nor delete it.
  setup_win=$(tav_winpath "$DOWNLOADS/QuillfetchSetup.exe")
  tav_wine "$CMD" /c "move \"$setup_win\" \"$(tav_winpath "$DOWNLOADS")\\moved.exe\"" >/dev/null 2>&1
  tav_wine "$CMD" /c "del \"$setup_win\"" >/dev/null 2>&1
  [ -f "$DOWNLOADS/QuillfetchSetup.exe" ] && [ ! -e "$DOWNLOADS/moved.exe" ] &&
    pass "the running installer's file can be neither moved nor deleted" ||
    fail "the running installer's file was moved or deleted: $(ls "$DOWNLOADS" | grep -v -e '\.dll$')"
  wiz_click next          # welcome -> running application
  sleep 1
  wiz_click terminate
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "Terminate All did not end the application" || pass "Terminate All ends the application"
  expect_log_match "$SHELL_LOG" '^open\|C:\\windows\\system32\\taskkill\.exe\|/PID "[0-9]+" /F\|\|hidden$' \
    "taskkill is started from the system folder"
  wiz_click next          # -> licence
  wiz_click agree
  wiz_click next          # licence -> settings
  wiz_click next          # settings -> ready
  wiz_click install
  for _ in $(seq 300); do [ -f "$INSTALL/InstallReport.ini" ] && break; sleep 0.1; done
  sleep 3
  [ -f "$INSTALL/Quillrun.exe" ] && pass "the wizard installs" || fail "the wizard installed nothing"
  wiz_click close
  wiz_wait_exit 15 && pass "Close ends the installer" || fail "the installer is still open"
  expect_log_match "$SHELL_LOG" '^open\|C:\\windows\\system32\\cmd\.exe\|/c ""C:\\windows\\system32\\timeout\.exe" /t 3 && del ".*QuillfetchSetup\.exe""\|C:\\windows\|hidden$' \
    "the self-deletion starts the command interpreter from the system folder"
  wait_gone "$DOWNLOADS/QuillfetchSetup.exe" "-ad deletes the wizard's installer"
else
  fail "the wizard opens"
  cd "$SCRATCH" && wiz_stop
fi
for p in $(prefix_pids 'Quillrun\.exe'); do kill "$p" 2>/dev/null; done
expect_no_markers "the wizard"
cd "$SCRATCH" || exit 1

# Silent install with -ad from a prompt in the downloads folder, and silent uninstall, with the
# test build and the shipped build.
for build in "$TAV_TEST_BIN" "$TAV_DIST"; do
  name=$([ "$build" = "$TAV_DIST" ] && echo shipped || echo test)
  forget
  cp "$build/QuillfetchSetup.exe" "$DOWNLOADS/"
  TAV_TEST_NO_WINDOW=1 console_in "$DOWNLOADS" "$DOWNLOADS/QuillfetchSetup.exe" -silent -ad
  expect_status 0 "$name build: silent install"
  [ -f "$INSTALL/Uninstall.exe" ] && pass "$name build: installed" || fail "$name build: nothing installed"
  wait_gone "$DOWNLOADS/QuillfetchSetup.exe" "$name build: -ad deletes the installer"
  expect_no_markers "$name build: silent install with -ad"

  # As the list of programs starts it (from the install folder), and from another working folder.
  (cd "$INSTALL" && timeout 120 "$(command -v wine64 || command -v wine)" "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent >/dev/null 2>&1)
  STATUS=$?
  expect_status 0 "$name build: silent uninstall"
  wait_for_chain
  [ ! -e "$INSTALL" ] && pass "$name build: uninstalled" || fail "$name build: the install folder remains"
  expect_no_markers "$name build: silent uninstall from the install folder"

  TAV_TEST_NO_WINDOW=1 console_in "$DOWNLOADS" "$build/QuillfetchSetup.exe" -silent
  expect_status 0 "$name build: silent install again"
  (cd "$WORK" && timeout 120 "$(command -v wine64 || command -v wine)" "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent >/dev/null 2>&1)
  STATUS=$?
  expect_status 0 "$name build: silent uninstall from another working folder"
  wait_for_chain
  [ ! -e "$INSTALL" ] && pass "$name build: uninstalled again" || fail "$name build: the install folder remains"
  expect_no_markers "$name build: silent uninstall from another working folder"
done
forget
finish
