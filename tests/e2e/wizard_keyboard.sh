#!/usr/bin/env bash
# The wizard with the keyboard alone (Tab, Space, Enter, Esc), and closing the window while the
# install runs: what the install placed so far is taken away again.
source "$(dirname "$0")/support/wizard_session.sh"

forget() {
  tav_wine reg delete "$KEY" /f >/dev/null 2>&1
  rm -rf "$INSTALL" "${LINKS[@]}"
}
expect_nothing_left() { # what
  [ ! -e "$INSTALL" ] && pass "$1: no install folder" || fail "$1: left $(find "$INSTALL" | head -5)"
  tav_wine reg query "$KEY" >/dev/null 2>&1 && fail "$1: the record is left" || pass "$1: no record"
  for l in "${LINKS[@]}"; do [ ! -e "$l" ] && pass "$1: no $(basename "$(dirname "$l")") shortcut" || fail "$1: $l left"; done
  [ ! -e "$LOCAL/TavrenSoftware/Tavren Installer/Temp/program.zip" ] && pass "$1: no archive" || fail "$1: program.zip left"
}
wait_for_file() { for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.05; done; return 1; }

forget
wiz_start "$SETUP"
wiz_key Return                 # welcome: Next has the focus
wiz_key Tab Tab space          # licence text, then "Agree"
wiz_key Return                 # Next
wiz_key Return                 # settings: Next
wiz_key Return                 # ready: Install
sleep 6
[ -f "$INSTALL/Quillrun.exe" ] && [ -f "$INSTALL/InstallReport.ini" ] && pass "installed with the keyboard alone" \
  || fail "the keyboard install left no application"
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
  wiz_click_at "$WIZ_WIN" 711 16   # the title bar's close button
  wiz_wait_exit 10 && pass "closing after $stage: the window closes" || fail "closing after $stage: still open"
  wiz_stop
  expect_nothing_left "closed after $stage"
  forget
done
finish
