#!/usr/bin/env bash
# A package with two optional parts, a plug-ins folder (unchecked by default, its key in another
# letter case than the payload's folder) and a samples folder (checked by default): each is
# installed only when its box is checked, in the wizard or by -option, the record's size counts
# only what was installed, and the uninstall takes it away.
# A package that needs a later Windows than this one is refused before anything is written,
# silently with a line and in the window with a dialog, both with a status of their own.
source "$(dirname "$0")/support/wizard_session.sh"
source "$(dirname "$0")/support/packed_app.sh"
WIN_CONTROLS[plugins]="check:Plug-ins"
WIN_CONTROLS[samples]="check:Samples"
TAVPACK=$TAV_BUILD/host-packer/pack/tavpack

# repack KEY=VALUE...: the package of packed_app with these lines added to its package.ini.
repack() {
  local pkg=$SCRATCH/pkg-$APP line
  for line in "$@"; do echo "$line" >>"$pkg/package.ini"; done
  "$TAVPACK" "$pkg" -o "$SETUP" --stub "$TAV_TEST_BIN/packer/Setup.exe" --uninstaller "$TAV_TEST_BIN/Uninstall.exe" \
    >"$SCRATCH/pack.out" 2>&1 || { fail "packing $APP: $(cat "$SCRATCH/pack.out")"; finish; }
}

# What is installed of the two parts: "plugins samples", "plugins", "samples" or "".
parts_installed() {
  local parts=()
  [ -f "$INSTALL/plugins/a.dll" ] && [ -f "$INSTALL/plugins/deep/b.dll" ] && parts+=(plugins)
  [ -f "$INSTALL/samples/big.bin" ] && parts+=(samples)
  echo "${parts[*]}"
}

# The record's EstimatedSize is the installed files' kilobytes (the uninstaller included, the
# report and the manifest not): a part left out is not counted.
expect_size_counts_installed() { # what
  local bytes expected got
  [ -d "$INSTALL" ] || { fail "$1: nothing installed"; return; }
  bytes=$(cd "$INSTALL" && find . -type f ! -name InstallReport.ini ! -name InstallManifest.txt -printf '%s\n' |
    awk '{ s += $1 } END { print s }')
  expected=$((bytes / 1024))
  got=$(( $(record_value EstimatedSize) ))
  [ "$got" = "$expected" ] && pass "$1: EstimatedSize $got counts what was installed" ||
    fail "$1: EstimatedSize $got, expected $expected (the installed files' kilobytes)"
}

# A manifest line naming a part's file, or none.
expect_manifest() { # file present|absent what
  if grep -qiF "$1" "$INSTALL/InstallManifest.txt" 2>/dev/null; then
    [ "$2" = present ] && pass "$3" || fail "$3: the manifest names $1"
  else
    [ "$2" = absent ] && pass "$3" || fail "$3: the manifest does not name $1"
  fi
}

packed_app Optparts 3
mkdir -p "$SCRATCH/pkg-$APP/payload/plugins/deep" "$SCRATCH/pkg-$APP/payload/samples"
echo a >"$SCRATCH/pkg-$APP/payload/plugins/a.dll"
echo bb >"$SCRATCH/pkg-$APP/payload/plugins/deep/b.dll"
head -c 300000 /dev/urandom >"$SCRATCH/pkg-$APP/payload/samples/big.bin"
repack ALLOW_OPTIONS=ON OPTION1=Plug-ins OPTION1_FOLDER=Plugins/ OPTION2=Samples OPTION2_FOLDER=samples \
  OPTION2_DEFAULT=ON OPTION3=Telemetry MIN_WINDOWS=6.0.0
forget_app

# Silent: the defaults, then each part by -option.
run_console "$SETUP" -silent
expect_status 0 "silent install with the parts' defaults"
[ "$(parts_installed)" = samples ] && pass "the defaults install the samples and not the plug-ins" ||
  fail "the defaults installed '$(parts_installed)', expected 'samples'"
[ -d "$INSTALL/plugins" ] && fail "the plug-ins' folder is made without its box" || pass "no plug-ins folder"
expect_manifest 'plugins' absent "the manifest names nothing of the plug-ins"
expect_manifest 'samples\big.bin' present "the manifest names the samples"
expect_size_counts_installed "defaults"
forget_app

run_console "$SETUP" -silent -option 1 TRUE -option 2 FALSE
expect_status 0 "silent install with -option 1 TRUE -option 2 FALSE"
[ "$(parts_installed)" = plugins ] && pass "-option installs the plug-ins and leaves the samples out" ||
  fail "-option 1 TRUE -option 2 FALSE installed '$(parts_installed)', expected 'plugins'"
expect_manifest 'plugins\deep\b.dll' present "the manifest names the plug-ins"
expect_log_match "$INSTALL/InstallReport.ini" '^Options=true,false,false' "the report says which boxes were checked"
expect_size_counts_installed "-option"

# An update that leaves the part out takes it away, and keeps what the user added beside it.
echo mine >"$INSTALL/plugins/mine.txt"
run_console "$SETUP" -silent -option 1 FALSE -option 2 FALSE
expect_status 0 "the update with -option 1 FALSE"
[ -e "$INSTALL/plugins/a.dll" ] || [ -e "$INSTALL/plugins/deep" ] &&
  fail "the update left the plug-ins: $(cd "$INSTALL" && find plugins)" || pass "the update removes the part left out"
[ -f "$INSTALL/plugins/mine.txt" ] && pass "the user's own file beside the part stays" || fail "the user's file went"
expect_manifest 'plugins' absent "the updated manifest names nothing of the plug-ins"
rm -f "$INSTALL/plugins/mine.txt"

# The uninstall takes the part away with the rest (reinstalled first).
run_console "$SETUP" -silent -option 1 TRUE -option 2 FALSE
expect_status 0 "the part installed again"
(cd "$INSTALL" && tav_wine "$(tav_winpath "$INSTALL/Uninstall.exe")" -silent >/dev/null 2>&1)
wait_for_chain "uninstall"
[ -e "$INSTALL" ] && fail "the uninstall left: $(cd "$INSTALL" && find . | head)" ||
  pass "the uninstall removes the installed part with the rest"
record_exists && fail "the record is still there" || pass "the record is gone"
forget_app

# The wizard: the boxes show the defaults; the person checks the plug-ins and unchecks the samples.
wiz_start "$SETUP" || fail "the wizard opens"
wiz_click next          # welcome -> settings
wiz_click plugins
wiz_click samples
wiz_click next          # settings -> ready
wiz_click install
for _ in $(seq 300); do [ -f "$INSTALL/InstallReport.ini" ] && break; sleep 0.1; done
sleep 3
[ "$(parts_installed)" = plugins ] && pass "the wizard installs the part whose box was checked, not the one unchecked" ||
  fail "the wizard installed '$(parts_installed)', expected 'plugins'"
expect_size_counts_installed "wizard"
wiz_click close
wiz_wait_exit 10 || wiz_stop
wineserver -k 2>/dev/null || true
forget_app

# A later Windows than this one (Wine tells the version its prefix is set to): refused before anything is written.
packed_app Newerwin 1
repack MIN_WINDOWS=10.0.99999
forget_app
STATE=$(local_appdata)/TavrenSoftware/Tavren\ Installer/Installs/$APP
LOG=$SCRATCH/newerwin.log
run_console "$SETUP" -silent -log "$(tav_winpath "$LOG")"
expect_status 1633 "silent install on too old a Windows"
if grep -qE '^<!> Error: Newerwin App needs Windows 10\.0\.99999 or later; this is Windows [0-9]+\.[0-9]+\.[0-9]+\. Nothing was installed\.$' <<<"$OUT"
then pass "the silent install says which Windows it needs and which it found"
else fail "no refusal line naming the Windows versions in:"$'\n'"$OUT"; fi
expect_log_match "$LOG" 'the installer ends with status 1633' "the log gives the whole status"
[ -e "$INSTALL" ] && fail "the install folder was made" || pass "no install folder"
[ -e "$STATE" ] && fail "the installer's state folder was made" || pass "no state folder"
record_exists && fail "a record was written" || pass "no record"

run_console "$SETUP" -help
expect_status 0 "-help on too old a Windows"
expect_out_line "1633 -> Exit status: this system is not supported (an older Windows than the application needs)" \
  "-help still tells the options and the statuses"

# In the window a dialog says it (the test hook records it and answers OK); no wizard opens (the
# hook would record it instead of showing it).
clear_logs
TAV_TEST_NO_WINDOW=1 TAV_TEST_DIALOG_ANSWER=ok run_desktop "$SETUP"
expect_status 1633 "the window's start on too old a Windows"
expect_log_match "$DIALOG_LOG" '^System not supported\|Newerwin App needs Windows 10\.0\.99999 or later; this is Windows [0-9.]+\. Nothing was installed\.\|OK' \
  "a dialog names the Windows versions"
expect_no_log_match "$DIALOG_LOG" '^window' "no wizard window opens"
[ -e "$INSTALL" ] || [ -e "$STATE" ] || record_exists && fail "something was written" || pass "nothing written"
wineserver -k 2>/dev/null || true
forget_app
finish
