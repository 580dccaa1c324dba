#!/usr/bin/env bash
# The wizard's edge cases, clicked through as a person would: the install-type page, the
# elevated restart, the licence, a running application, refused and created folders, "-start",
# and a failed install cleaned up.
source "$(dirname "$0")/support/wizard_session.sh"
UNINSTALL_KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'

# A real message box answered with a key; the test build also logs it.
expect_dialog() { # title text what
  if wiz_dialog "$1"; then pass "$3: the dialog shows"; wiz_answer Return; else fail "$3: no '$1' dialog"; fi
  expect_log_line "$DIALOG_LOG" "$1|$2|OK" "$3"
  clear_logs
}
expect_no_dialog() { # title what
  sleep 0.5
  ! grep -qF "$1|" "$DIALOG_LOG" 2>/dev/null && pass "$2" || { fail "$2: a '$1' dialog showed"; wiz_dialog "$1" && wiz_answer Return; }
}
# Standard deviation of a part of the window (client pixels at 96 per inch): 0 when plain.
region_spread() { # x y w h
  wiz_park_pointer
  import -window "$WIZ_WIN" "$SCRATCH/w.png"
  convert "$SCRATCH/w.png" -crop "$(wiz_scaled "$3")x$(wiz_scaled "$4")+$(( $(wiz_scaled "$1") + WIZ_INSET ))+$(( $(wiz_scaled "$2") + WIZ_INSET ))" \
    -colorspace gray -format '%[fx:int(1000*standard_deviation)]' info:
}
clear_logs
# Earlier scripts may have installed the test package: it must start unknown.
tav_wine reg delete "$UNINSTALL_KEY\\Bothtypes" /f >/dev/null 2>&1
tav_wine reg delete "HKLM\\${UNINSTALL_KEY#HKCU\\}\\Bothtypes" /f >/dev/null 2>&1

# A package allowing both install types opens on the type page and wants a choice.
wiz_start "$TAV_TEST_BIN/BothtypesSetup.exe"
wiz_click next
expect_dialog "Installation type" "Please choose a installation type" "Next without an install type"
# All users without administrator rights restarts elevated.
export TAV_TEST_NOT_ADMIN=1 TAV_TEST_SHELL_DRYRUN=1
wiz_stop
wiz_start "$TAV_TEST_BIN/BothtypesSetup.exe"
wiz_click alluser
wiz_click next
wiz_wait_exit 10 && pass "all users without rights ends this instance" || fail "still running after the restart"
expect_log_match "$SHELL_LOG" '^runas\|.*BothtypesSetup\.exe\|-alluser -force -lang en \|\|shown$' "restarts elevated with -alluser -force and the language chosen"
unset TAV_TEST_SHELL_DRYRUN
clear_logs

# The licence must be agreed to.
wiz_start "$SETUP"
wiz_click next
wiz_click next
expect_dialog "License Agreement" "Please accept the license agreement to install this application." "Next without agreeing"
wiz_click agree
wiz_click next
# The settings page refuses Program Files without rights and the Windows folder, both ways.
set_path() { wiz_click path; wiz_key ctrl+a; wiz_type "$1"; }
set_path 'C:\Program Files\Quillfetcher'
wiz_click next
expect_dialog "Invalid Path" "You need to restart this app as administrator to install to that location." "Program Files, Next"
wiz_click previous
expect_dialog "Invalid Path" "You need to restart this app as administrator to install to that location." "Program Files, Previous"
set_path 'C:\windows\Quillfetcher'
wiz_click previous
expect_dialog "Invalid Path" "You can't install this app there. Windows will not like that." "Windows folder, Previous"
# The same folder reached through "..": the check reads the folder the path names.
set_path 'C:\users\..\windows\Quillfetcher'
wiz_click next
expect_dialog "Invalid Path" "You can't install this app there. Windows will not like that." "Windows folder through .., Next"
# A refused path leaves no folder behind: the checks come before its parent is made.
rm -rf "$C/windows/wizard-e2e-parent"
set_path 'C:\windows\wizard-e2e-parent\Quillfetcher'
wiz_click next
expect_dialog "Invalid Path" "You can't install this app there. Windows will not like that." "Windows folder, missing parent, Next"
[ ! -e "$C/windows/wizard-e2e-parent" ] && pass "no folder is made under the Windows folder" ||
  { fail "a folder was made under the Windows folder"; rm -rf "$C/windows/wizard-e2e-parent"; }
# A folder the uninstaller could never remove the installation from is refused as invalid.
set_path 'C:\ProgramData'
wiz_click next
expect_dialog "Invalid Path" "The installation path of the application is invalid!" "ProgramData, Next"
# A missing parent folder is created when the page is left.
rm -rf "$C/wizard-e2e"
set_path 'C:\wizard-e2e\deeper\Quillfetcher'
wiz_click next
expect_no_dialog "Invalid Path" "a path with a missing parent is accepted"
[ -d "$C/wizard-e2e/deeper" ] && pass "the missing parent folder is created" || fail "no C:\\wizard-e2e\\deeper"
[ ! -e "$C/wizard-e2e/deeper/Quillfetcher" ] && pass "the folder itself waits for the install" || fail "folder made early"
wiz_stop
rm -rf "$C/wizard-e2e"
unset TAV_TEST_NOT_ADMIN

# A running application holds the window on the processes page until "Terminate All".
TAV_TEST_NO_WINDOW=1 run_desktop "$SETUP" -silent
tav_wine "$INSTALL/Quillrun.exe" >/dev/null 2>&1 &
APP=$!
sleep 2
wiz_start "$SETUP"
wiz_click next
wiz_click next
wiz_click next
expect_no_dialog "License Agreement" "Next stays on the processes page while the application runs"
kill -0 $APP 2>/dev/null && pass "the application still runs" || fail "the application ended early"
wiz_click terminate
sleep 2
kill -0 $APP 2>/dev/null && fail "Terminate All left the application running" || pass "Terminate All ends the application"
wiz_click next
wiz_click next
expect_dialog "License Agreement" "Please accept the license agreement to install this application." "after Terminate All the licence follows"
wiz_stop
tav_wine reg delete "$UNINSTALL_KEY\\Quillfetch" /f >/dev/null 2>&1
rm -rf "$INSTALL" "$LOCAL/../Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk" "$HOME/Desktop/Quillfetch.lnk"

# "-start" opens on the installing page: no Previous, Next, Install or Close until the result.
# A corrupt payload fails and is rolled back; "Delete temporary files" leaves nothing behind.
wiz_start "$TAV_TEST_BIN/BadcrcSetup.exe" -start
spread=$(region_spread 448 418 270 35)
[ "$spread" -lt 5 ] && pass "-start: no navigation buttons while installing" || fail "-start: buttons shown ($spread)"
sleep 5
spread=$(region_spread 588 418 130 35)
[ "$spread" -ge 5 ] && pass "the result page shows Close" || fail "no Close on the result page ($spread)"
[ ! -e "$INSTALL" ] && pass "the failed install took its folder away again" || fail "left: $(find "$INSTALL" | head)"
wiz_click cleanup
if wiz_dialog "Are you sure?"; then wiz_answer Return; else fail "no cleanup question"; fi
expect_log_line "$DIALOG_LOG" "Are you sure?|Are you sure you want to delete all the temporary files|YesNo" "cleanup asks"
[ ! -e "$INSTALL" ] && pass "the install folder is gone" || fail "left: $(find "$INSTALL" | head)"
[ ! -e "$LOCAL/TavrenSoftware/Tavren Installer/Temp/program.zip" ] && pass "the archive is gone" || fail "program.zip left"
tav_wine reg query "$UNINSTALL_KEY\\Badcrc" >/dev/null 2>&1 && fail "the record is left" || pass "no record"
wiz_key Escape
wiz_wait_exit 10 && pass "Esc closes the result page" || fail "Esc did not close"
finish
