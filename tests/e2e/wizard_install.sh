#!/usr/bin/env bash
# A person installs the sample package through the wizard with the mouse: welcome, licence
# agreed, settings, ready, installing, success. The result is exactly what the silent install
# leaves; "Open application" then starts the application and closes the installer.
source "$(dirname "$0")/support/wizard_session.sh"

# Everything an install leaves, in one text: files with their contents' sums, the record, the links.
snapshot() {
  (cd "$INSTALL" 2>/dev/null && find . -type f -print0 | sort -z | xargs -0 md5sum)
  tav_wine reg query "$KEY" 2>/dev/null | tr -d '\r' | grep -v '^HKEY' | sort
  # A shell link carries times of its own: compare where it points.
  for l in "${LINKS[@]}"; do [ -f "$l" ] && echo "link $(basename "$(dirname "$l")") $(grep -ao 'Quillfetcher.Quillrun\.exe' "$l" | head -1)"; done
}

forget
TAV_TEST_NO_WINDOW=1 run_desktop "$SETUP" -silent
expect_status 0 "silent install for comparison"
silent=$(snapshot)
forget

wiz_start "$SETUP" || fail "the wizard opens"
wiz_click next          # welcome -> licence
wiz_click agree
wiz_click next          # licence -> settings
wiz_click next          # settings -> ready
[ -d "$INSTALL" ] && fail "nothing is installed before Install" || pass "nothing installed before Install"
wiz_click install
# Five steps, 800 ms apart, then the result page (longer on a busy machine).
for _ in $(seq 300); do [ -f "$INSTALL/InstallReport.ini" ] && break; sleep 0.1; done
sleep 3
wizard=$(snapshot)
if [ "$wizard" = "$silent" ]; then pass "the wizard leaves what the silent install leaves"
else fail "the wizard's install differs from the silent one:"$'\n'"$(diff <(echo "$silent") <(echo "$wizard"))"; fi

wiz_click run
wiz_wait_exit 10 && pass "Open application closes the installer" || fail "the installer is still open"
[ "${WIZ_STATUS:-}" = 0 ] && pass "status 0" || fail "status ${WIZ_STATUS:-}"
expect_log_match "$SHELL_LOG" "^open\|.*Quillfetcher\\\\Quillrun.exe\|\|.*Quillfetcher\|shown$" "Open application starts Quillrun.exe"
wineserver -k 2>/dev/null || true
forget
finish
