#!/usr/bin/env bash
# The wizard with the keyboard alone (Tab, Space, Enter, Esc): the package sheet opened and closed,
# the licence's refusal answered, a shortcut unchecked, the install run and the window closed;
# and closing the window while the install runs: what the install placed so far is taken away again.
source "$(dirname "$0")/support/wizard_session.sh"

expect_nothing_left() { # what
  [ ! -e "$INSTALL" ] && pass "$1: no install folder" || fail "$1: left $(find "$INSTALL" | head -5)"
  tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "$1: the record is left" || pass "$1: no record"
  for l in "${LINKS[@]}"; do [ ! -e "$l" ] && pass "$1: no $(basename "$(dirname "$l")") shortcut" || fail "$1: $l left"; done
  [ ! -e "$LOCAL/TavrenSoftware/Tavren Installer/Temp/program.zip" ] && pass "$1: no archive" || fail "$1: program.zip left"
}
wait_for_file() { for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.05; done; return 1; }

sheet_open() { [ -n "$(wiz_find 'Installer Package Information')" ]; }
wait_sheet_gone() { for _ in $(seq 30); do sheet_open || return 0; sleep 0.1; done; return 1; }

forget
clear_logs
wiz_start "$SETUP"
wiz_key Tab space              # welcome: from Next to "Package Info", which opens the sheet
sheet=$(wiz_wait_window 'Installer Package Information' 50) && pass "Tab and Space open the package sheet" \
  || fail "no package sheet"
win_keys "$sheet" Escape
wait_sheet_gone && pass "Esc closes the sheet" || fail "Esc left the sheet open"
wiz_key Tab Return             # from "Package Info" to Next
wiz_key Return                 # licence: Next without agreeing
if wiz_dialog "License Agreement"; then pass "Enter without agreeing brings the licence message"; wiz_answer Return
else fail "no licence message"; fi
wiz_key Tab Tab space          # licence text, then "Agree"
wiz_key Return                 # Next
wiz_key Tab Tab space          # settings: the folder box, then "Desktop", unchecked
wiz_key Return                 # Next
wiz_key Return                 # ready: Install
sleep 6
[ -f "$INSTALL/Quillrun.exe" ] && [ -f "$INSTALL/InstallReport.ini" ] && pass "installed with the keyboard alone" \
  || fail "the keyboard install left no application"
[ ! -e "${LINKS[1]}" ] && pass "Space unchecked the desktop shortcut" || fail "the desktop shortcut was made"
[ -e "${LINKS[0]}" ] && pass "the start-menu shortcut stays checked" || fail "no start-menu shortcut"
wiz_key Escape
wiz_wait_exit 10 && pass "Esc closes the success page" || fail "Esc did not close"
[ "${WIZ_STATUS:-}" = 0 ] && pass "status 0" || fail "status ${WIZ_STATUS:-}"
expect_no_log_match "$SHELL_LOG" 'Quillrun' "closing does not start the application"
wiz_stop
forget

# Closed after the files were extracted, and after the record and the shortcuts were written.
for stage in Quillrun.exe InstallReport.ini; do
  wiz_start "$SETUP" -start
  wait_for_file "$INSTALL/$stage" && pass "closing after $stage: the install was under way" || fail "no $stage appeared"
  wiz_click titleclose
  wiz_wait_exit 10 && pass "closing after $stage: the window closes" || fail "closing after $stage: still open"
  # 1602, cancelled by the user, of which the shell sees the low 8 bits.
  [ "${WIZ_STATUS:-}" = $((1602 & 255)) ] && pass "closing after $stage: cancelled by the user" ||
    fail "closing after $stage: status ${WIZ_STATUS:-}"
  wiz_stop
  expect_nothing_left "closed after $stage"
  forget
done
finish
