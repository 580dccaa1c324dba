# Sourced first by the wizard's e2e scripts: the test helpers, a virtual display (a missing one
# fails the script), the wizard's driver, and where the sample package installs.
export TAV_TEST_DIALOG_ANSWER=none
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb.sh"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display for the wizard"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/wizard.sh"
trap 'wiz_stop; kill ${TAV_XVFB_PID:-} 2>/dev/null || true' EXIT
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
export TAV_TEST_SHELL_LOG=$(tav_winpath "$SHELL_LOG")

C=$WINEPREFIX/drive_c
LOCAL=$(local_appdata)
PROFILE=$(dirname "$(dirname "$LOCAL")")
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
KEY=$SAMPLE_KEY
LINKS=("$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillfetch.lnk" "$PROFILE/Desktop/Quillfetch.lnk")

# forget: takes the sample's install away again (its record, folder and shortcuts).
forget() {
  tav_wine reg delete "$KEY" /f >/dev/null 2>&1
  rm -rf "$INSTALL" "${LINKS[@]}"
}
