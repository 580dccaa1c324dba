#!/usr/bin/env bash
# The uninstaller's window, driven as a person would (real pointer and key events on a virtual
# display), after a real install of the sample, started from the install folder as the system's
# list of programs starts it.
source "$(dirname "$0")/lib.sh"
unset DISPLAY
source "$TAV_ROOT/scripts/xvfb.sh"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no virtual display"; exit 1; }
source "$(dirname "$0")/support/uninstaller.sh"
trap 'un_stop; kill $TAV_XVFB_PID 2>/dev/null || true' EXIT

SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
PROFILE=$(dirname "$(dirname "$LOCAL")")
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
DATA=$LOCAL/TavrenSoftware/Quillfetch
COPY=$PROFILE/Temp/uninstaller_temp.exe
MENU_LINK="$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk"
DESK_LINK=$PROFILE/Desktop/Quillfetch.lnk
KEY=$SAMPLE_KEY
SHOTS=${TAV_BUILD:-$SCRATCH}/screenshots/uninstall-window
mkdir -p "$SHOTS"

fresh_install() { # [with data folder]
  rm -rf "$INSTALL" "$DATA" "$COPY"
  tav_wine reg delete "$KEY" /f >/dev/null 2>&1
  run_console "$SETUP" -silent
  [ "$STATUS" = 0 ] || fail "the sample did not install: $OUT"
  if [ "${1:-data}" = data ]; then mkdir -p "$DATA" && echo "user data" >"$DATA/notes.txt"; fi
}
record_exists() { tav_wine reg query "$KEY" >/dev/null 2>&1; }
shot() { un_shot "$SHOTS/$1.png"; }

# The window closed; a few seconds later neither a process nor the temporary copy is left.
expect_closed_and_copy_gone() { # what
  if un_wait_closed 20; then pass "$1: the window closed"; else fail "$1: the window is still open"; return; fi
  if un_copy_gone "$COPY" 15; then pass "$1: the temporary copy is gone"; else fail "$1: $COPY stays behind"; fi
}
expect_everything_gone() { # what
  [ ! -e "$INSTALL" ] && pass "$1: install folder gone" || fail "$1: install folder remains: $(ls "$INSTALL")"
  [ ! -e "$DATA" ] && pass "$1: data folder gone" || fail "$1: data folder remains"
  [ ! -e "$MENU_LINK" ] && [ ! -e "$DESK_LINK" ] && pass "$1: shortcuts gone" || fail "$1: a shortcut remains"
  record_exists && fail "$1: the record remains" || pass "$1: the record is gone"
}
wait_gone() { # path seconds
  for _ in $(seq $(( $2 * 10 ))); do [ -e "$1" ] || return 0; sleep 0.1; done
  return 1
}

# A full uninstall with the pointer: Uninstall, the three steps, the Success page, Close.
case_full_uninstall() {
  fresh_install data
  un_start "$INSTALL" || { fail "full: no window"; return; }
  shot welcome
  un_click uninstall
  wait_gone "$INSTALL" 10 || fail "full: the install folder was not removed"
  sleep 2
  shot success
  expect_everything_gone "full"
  un_click close
  expect_closed_and_copy_gone "full"
}

# Unchecking "Remove leftover program data" keeps the data folder.
case_keep_data_by_check_box() {
  fresh_install data
  un_start "$INSTALL" || { fail "check box: no window"; return; }
  un_click appdata
  un_click uninstall
  wait_gone "$INSTALL" 10
  sleep 2
  [ -f "$DATA/notes.txt" ] && pass "check box off: the data folder stays" || fail "check box off: the data folder went"
  [ ! -e "$INSTALL" ] && pass "check box off: the install folder goes" || fail "check box off: install folder remains"
  un_click close
  expect_closed_and_copy_gone "check box off"
  rm -rf "$DATA"
}

# Without a data folder the check box is not there: its place is plain background.
case_no_data_folder_hides_check_box() {
  fresh_install nodata
  un_start "$INSTALL" || { fail "no data: no window"; return; }
  shot welcome-no-data
  local spread
  spread=$(convert "$SHOTS/welcome-no-data.png" -crop "$(un_scaled 380)x$(un_scaled 26)+$(( $(un_scaled 266) + UN_INSET ))+$(( $(un_scaled 264) + UN_INSET ))" \
    -colorspace gray -format '%[fx:standard_deviation*1000]' info: 2>/dev/null)
  if [ "${spread%.*}" -lt 5 ] 2>/dev/null; then pass "no data folder: the check box is hidden"
  else fail "no data folder: something shows where the check box would be (spread $spread)"; fi
  # Closed on the Welcome page through the system menu's shortcut: nothing is uninstalled.
  un_key alt+F4
  expect_closed_and_copy_gone "closed on Welcome"
  [ -f "$INSTALL/Quillrun.exe" ] && record_exists && pass "closed on Welcome: nothing was removed" \
    || fail "closed on Welcome: something was removed"
}

# The application runs: the Processes page holds the uninstall until Terminate All.
case_running_application() {
  fresh_install data
  tav_wine "$(tav_winpath "$INSTALL/Quillrun.exe")" >/dev/null 2>&1 &
  local app=$!
  sleep 2
  un_start "$INSTALL" || { fail "running: no window"; kill $app; return; }
  un_click uninstall
  sleep 1
  shot processes
  un_click uninstall
  sleep 2
  [ -f "$INSTALL/Quillrun.exe" ] && pass "running: Uninstall changes nothing while it runs" \
    || fail "running: the uninstall went on while the application ran"
  un_click terminate
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -0 $app 2>/dev/null && { fail "running: Terminate All did not end Quillrun.exe"; kill $app; } \
    || pass "running: Terminate All ended Quillrun.exe"
  un_click uninstall
  wait_gone "$INSTALL" 10
  sleep 2
  expect_everything_gone "after Terminate All"
  un_click close
  expect_closed_and_copy_gone "after Terminate All"
}

# -start uninstalls at once; with -keepappdata the data folder stays.
case_start_options() {
  fresh_install data
  un_start "$INSTALL" -start || { fail "-start: no window"; return; }
  wait_gone "$INSTALL" 10
  sleep 2
  expect_everything_gone "-start"
  un_click close
  expect_closed_and_copy_gone "-start"

  fresh_install data
  un_start "$INSTALL" -start -keepappdata || { fail "-start -keepappdata: no window"; return; }
  wait_gone "$INSTALL" 10
  sleep 2
  [ -f "$DATA/notes.txt" ] && pass "-start -keepappdata keeps the data folder" || fail "-start -keepappdata lost the data"
  [ ! -e "$INSTALL" ] && pass "-start -keepappdata: install folder gone" || fail "-start -keepappdata: install folder remains"
  un_click close
  expect_closed_and_copy_gone "-start -keepappdata"
  rm -rf "$DATA"
}

# -closeafterfinish: the window closes by itself once the result page is reached.
case_close_after_finish() {
  fresh_install data
  un_start "$INSTALL" -closeafterfinish || { fail "-closeafterfinish: no window"; return; }
  un_click uninstall
  expect_closed_and_copy_gone "-closeafterfinish"
  expect_everything_gone "-closeafterfinish"
}

# A report that names a protected folder reaches the Fail page and deletes nothing.
case_tampered_report() {
  fresh_install data
  local report=$INSTALL/InstallReport.ini
  sed -i "s|^Install Path=.*|Install Path=$(tav_winpath "$PROFILE")|" "$report"
  ls -A "$PROFILE" | sort >"$SCRATCH/profile-before"
  un_start "$INSTALL" || { fail "tampered: no window"; return; }
  un_click uninstall
  sleep 5
  shot fail
  ls -A "$PROFILE" | sort >"$SCRATCH/profile-after"
  diff -q "$SCRATCH/profile-before" "$SCRATCH/profile-after" >/dev/null && pass "tampered: the profile is untouched" \
    || fail "tampered: the profile changed: $(diff "$SCRATCH/profile-before" "$SCRATCH/profile-after" | head)"
  [ -f "$INSTALL/Quillrun.exe" ] && [ -f "$DATA/notes.txt" ] && pass "tampered: install and data folders stay" \
    || fail "tampered: something was deleted"
  record_exists && pass "tampered: the record stays, so the uninstall can be retried" || fail "tampered: the record went"
  un_click close
  expect_closed_and_copy_gone "tampered"
}

# Closed on the Uninstall page between two steps: the steps still to come do not run, and what
# is left can be finished: either the folder is still there and the next start uninstalls, or the
# folder went and the record went with it.
case_close_mid_uninstall() {
  fresh_install data
  un_start "$INSTALL" || { fail "mid-uninstall: no window"; return; }
  un_click uninstall
  sleep 1.5
  un_key alt+F4
  expect_closed_and_copy_gone "closed mid-uninstall"
  if [ -e "$INSTALL/Uninstall.exe" ]; then
    pass "closed mid-uninstall: stopped before the folders"
    un_start "$INSTALL" -start || { fail "mid-uninstall: no window at the next start"; return; }
    wait_gone "$INSTALL" 10
    sleep 2
    un_click close
    expect_closed_and_copy_gone "the next start"
  fi
  expect_everything_gone "closed mid-uninstall, then finished"
}

# The keyboard alone: Tab to the check box, Space unchecks it, Tab back to Uninstall, Enter; Esc
# closes the Success page.
case_keyboard_alone() {
  fresh_install data
  un_start "$INSTALL" || { fail "keyboard: no window"; return; }
  un_key Tab space Tab Return
  wait_gone "$INSTALL" 10
  sleep 2
  [ ! -e "$INSTALL" ] && pass "keyboard: the install folder is gone" || fail "keyboard: the install folder remains"
  [ -f "$DATA/notes.txt" ] && pass "keyboard: Space unchecked the data box" || fail "keyboard: the data folder went"
  record_exists && fail "keyboard: the record remains" || pass "keyboard: the record is gone"
  un_key Escape
  expect_closed_and_copy_gone "keyboard"
  rm -rf "$DATA"
}

case_full_uninstall
case_keep_data_by_check_box
case_no_data_folder_hides_check_box
case_running_application
case_start_options
case_close_after_finish
case_tampered_report
case_close_mid_uninstall
case_keyboard_alone
finish
