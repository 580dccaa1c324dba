#!/usr/bin/env bash
# A silent uninstall of 3,000 files ended partway, as a power cut or the task manager would end
# it: after a thousand files, before the record, after the record. Started again as the record's
# UninstallString says, the uninstaller finishes the job, says that part was gone already, ends
# with 0 and leaves nothing: files, folders, record, shortcuts, data.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/support/packed_app.sh"
export TAV_TEST_NO_WINDOW=1
packed_app Resumetest 3000

# The copy in %TEMP% that runs this application's uninstall (its command line names the folder).
COPY_PATTERN="uninstaller_temp\.exe.*$APP App"
copy_pids() { prefix_pids "$COPY_PATTERN"; }
count_files() { find "$INSTALL" -type f 2>/dev/null | wc -l; }

# point  hook                          what must be there when it is killed
cases=(
  "after a thousand files|TAV_TEST_HOLD_AT=files:1000|files:1000|partway"
  "before the record|TAV_TEST_HOLD_BEFORE_STEP=3|3|record"
  "after the record|TAV_TEST_HOLD_AT=record|record|last"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what hook hold left <<<"$c"
  forget_app
  clear_logs
  run_console "$SETUP" -silent
  expect_status 0 "$what: install"
  mkdir -p "$DATA" && echo "user data" >"$DATA/notes.txt"
  [ "$(count_files)" -eq 3004 ] || fail "$what: installed $(count_files) files, not 3,004"
  UNINSTALL=$(record_value UninstallString | tr -d '"')
  [ -n "$UNINSTALL" ] || fail "$what: no UninstallString in the record"

  # Started as the list of programs starts it, then the copy that does the work is killed.
  (cd "$INSTALL" && export "$hook" && tav_wine "$UNINSTALL" -silent >/dev/null 2>&1 </dev/null) &
  launcher=$!
  if wait_for_hold "$hold"; then
    for p in $(copy_pids); do kill -9 "$p" 2>/dev/null; done
  else
    fail "$what: the uninstall never reached the point"
  fi
  wait "$launcher"
  wait_for_chain "$what, killed" "$COPY_PATTERN"
  n=$(count_files)
  case $left in
    partway) [ "$n" -gt 3 ] && [ "$n" -lt 3004 ] && record_exists ;;
    record) [ "$n" -eq 3 ] && [ ! -e "$DATA" ] && record_exists ;;
    last) [ "$n" -eq 3 ] && ! record_exists ;;
  esac && pass "$what: killed there ($n files left)" || fail "$what: not killed where expected: $n files left, record $(record_exists && echo stays || echo gone)"
  for f in Uninstall.exe InstallReport.ini InstallManifest.txt; do
    [ -f "$INSTALL/$f" ] || fail "$what: $f went before the end"
  done

  (cd "$INSTALL" && tav_wine cmd /c "$UNINSTALL" -silent >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  OUT=$(tr -d '\r' <"$SCRATCH/out")
  expect_status 0 "$what: the second run"
  expect_out_line "(!) Part of the installation was removed before (by an uninstall that did not finish, or by hand): the rest is removed now" \
    "$what: the second run says part was gone"
  expect_out_line "(!) Successfully uninstalled!" "$what: the second run says it is done"
  wait_for_chain "$what, second run" "$COPY_PATTERN"
  [ ! -e "$INSTALL" ] && pass "$what: the install folder is gone" || fail "$what: left: $(find "$INSTALL" | head -5)"
  [ ! -e "$DATA" ] && pass "$what: the data folder is gone" || fail "$what: the data folder remains"
  record_exists && fail "$what: the record remains" || pass "$what: the record is gone"
  for l in "${LINKS[@]}"; do [ ! -e "$l" ] || fail "$what: shortcut left: $l"; done
done

# Not killed: a whole uninstall says nothing of parts gone before.
forget_app
run_console "$SETUP" -silent
(cd "$INSTALL" && tav_wine cmd /c "$(record_value UninstallString | tr -d '"')" -silent >"$SCRATCH/out" 2>/dev/null </dev/null)
STATUS=$?
OUT=$(tr -d '\r' <"$SCRATCH/out")
expect_status 0 "a whole uninstall"
grep -qF "Part of the installation" <<<"$OUT" && fail "a whole uninstall says part was gone" || pass "a whole uninstall says nothing of parts gone"
wait_for_chain "a whole uninstall" "$COPY_PATTERN"
[ ! -e "$INSTALL" ] && ! record_exists && pass "a whole uninstall leaves nothing" || fail "a whole uninstall left something"
forget_app
finish
