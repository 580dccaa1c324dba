#!/usr/bin/env bash
# An administrator looks inside a package: "-extract FOLDER" writes exactly the payload into a
# new or empty folder, silently and with its dialog, through the archive checks of an install,
# and nothing else (no record, shortcuts, report, manifest, uninstaller or installer state).
source "$(dirname "$0")/support/wizard_session.sh"
PAYLOAD=$TAV_BUILD/packages/Quillfetch/test/payload
STATE="$LOCAL/TavrenSoftware/Tavren Installer"
OUTS=("$C/Extracted" "$C/Empty" "$C/Full" "$C/Shown" "$C/Started" "$C/EvilOut")
cleanup() { wiz_stop; forget; rm -rf "${OUTS[@]}"; kill ${TAV_XVFB_PID:-} 2>/dev/null || true; }
trap cleanup EXIT
forget
rm -rf "${OUTS[@]}" "$STATE"
[ -d "$PAYLOAD/docs" ] || fail "the sample's staged payload is missing: $PAYLOAD"

silent() { TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=ok run_console "$@"; }
same_tree() { # folder what
  if diff -r "$PAYLOAD" "$1" >"$SCRATCH/diff" 2>&1; then pass "$2: the folder holds exactly the payload"
  else fail "$2: the folder differs from the payload:"$'\n'"$(cat "$SCRATCH/diff")"; fi
}
nothing_installed() { # what
  key_exists "$KEY" && fail "$1: an uninstall record was written" || pass "$1: no uninstall record"
  for l in "${LINKS[@]}"; do [ -e "$l" ] && fail "$1: a shortcut was made: $l"; done
  [ ! -e "$INSTALL" ] && pass "$1: nothing in the install folder" || fail "$1: the install folder holds: $(ls -A "$INSTALL")"
  [ ! -e "$STATE" ] && pass "$1: no installer state" || fail "$1: installer state left: $(find "$STATE" | head -3)"
}

# Silently, into a folder whose parents do not exist yet (the path is normalised on the way in).
clear_logs
silent "$SETUP" -silent -extract 'C:\Extracted\.\Quill\..\Quill\'
expect_status 0 "-silent -extract"
expect_out_line '(!) The package was extracted into C:\Extracted\Quill' "the console names the normalised folder"
same_tree "$C/Extracted/Quill" "-silent -extract"
nothing_installed "-silent -extract"
expect_no_log_match "$DIALOG_LOG" '.' "a silent extraction shows nothing"

# An empty folder is used; a folder that is not, a file, a relative path or none at all is not:
# status 2, a line that says why, and nothing written.
mkdir -p "$C/Empty"
silent "$SETUP" -extract 'C:\Empty' -silent
expect_status 0 "an empty folder"
same_tree "$C/Empty" "an empty folder"
mkdir -p "$C/Full/docs" && echo "the user's" >"$C/Full/docs/readme.txt"
while IFS='|' read -r given why; do
  silent "$SETUP" -silent -extract ${given:+"$given"}
  expect_status 2 "-extract '$given'"
  expect_out_line "<!> Error: The folder to extract into cannot be used: $why" "-extract '$given': the console says why"
  expect_out_line "(!) Nothing was extracted" "-extract '$given': nothing was extracted"
done <<'CASES'
C:\Full|it is not empty (only a new or empty folder is used, so that nothing in it is written over): C:\Full
C:\Full\docs\readme.txt|it is a file: C:\Full\docs\readme.txt
rel\Quill|it is not an absolute path: rel\Quill
C:rel|it is not an absolute path: C:rel
|no folder was given
CASES
[ "$(cd "$C/Full" && find . | LC_ALL=C sort | tr '\n' ' ')" = ". ./docs ./docs/readme.txt " ] &&
  [ "$(cat "$C/Full/docs/readme.txt")" = "the user's" ] && pass "the folder that is not empty is as it was" ||
  fail "C:\\Full now holds: $(cd "$C/Full" && find .)"
nothing_installed "the refused folders"

# Archives an install refuses are refused here too: nothing outside, nothing left inside.
for pkg in Evildots Evilunc Truncated Badcrc; do
  rm -rf "$C/EvilOut"; mkdir -p "$C/EvilOut"
  silent "$TAV_TEST_BIN/${pkg}Setup.exe" -silent -extract 'C:\EvilOut\In'
  expect_status 1 "$pkg"
  grep -q '^<!> Error: The package could not be extracted' <<<"$OUT" && expect_out_line "(!) Extraction has failed" "$pkg: said so" ||
    fail "$pkg: no extraction error in:"$'\n'"$OUT"
  [ -z "$(ls -A "$C/EvilOut")" ] && pass "$pkg: nothing is left of it" || fail "$pkg: left: $(find "$C/EvilOut")"
  outside=$(find "$C" "$HOME" -name 'evil.txt' 2>/dev/null | head -3)
  [ -z "$outside" ] && pass "$pkg: nothing written outside" || fail "$pkg: written outside: $outside"
done

# Without -silent the outcome shows in a dialog, answered as a person would, with the key.
clear_logs
tav_wine "$SETUP" -extract 'C:\Shown' >/dev/null 2>&1 </dev/null &
WIZ_PID=$! WIZ_EXE=$(basename "$SETUP")
if wiz_dialog "Extracted" 300; then
  wiz_shot "$TAV_BUILD/extract-dialog.png" "$WIZ_DIALOG"
  wiz_answer Return
  wiz_wait_exit 10 && [ "$WIZ_STATUS" = 0 ] && pass "the dialog closes the installer with status 0" ||
    fail "after the dialog: status ${WIZ_STATUS:-}"
else
  fail "no dialog: $(cat "$DIALOG_LOG" 2>/dev/null)"
fi
wiz_stop
expect_log_line "$DIALOG_LOG" 'Extracted|The package'"'"'s files were extracted into C:\Shown|OK' "the dialog names the folder"
same_tree "$C/Shown" "-extract with its dialog"
nothing_installed "-extract with its dialog"
# "-start" is the window's mode too: the same dialog (answered by the test here).
clear_logs
TAV_TEST_DIALOG_ANSWER=ok run_desktop "$SETUP" -start -extract 'C:\Started'
expect_status 0 "-start -extract"
expect_log_line "$DIALOG_LOG" 'Extracted|The package'"'"'s files were extracted into C:\Started|OK' "-start -extract shows the dialog"
same_tree "$C/Started" "-start -extract"
finish
