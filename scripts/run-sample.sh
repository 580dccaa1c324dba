#!/usr/bin/env bash
# Builds the product and runs the sample installer under Wine. Without a display it runs on a
# virtual one and saves a screenshot to build/sample-installer.png after a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset windows
# Only what it runs: the sample installer (and the uninstaller and payload it carries).
cmake --build --preset windows --target QuillfetchSetup
source scripts/wine-env.sh
export TAV_WINE_ROOT=$PWD/build/wine-sample WINEPREFIX=$PWD/build/wine-sample/prefix HOME=$PWD/build/wine-sample/home
mkdir -p "$HOME"
if [ -n "${DISPLAY:-}" ]; then
  tav_wine_init
  tav_wine dist/QuillfetchSetup.exe "$@"
else
  source scripts/xvfb.sh
  tav_wine_init
  tav_wine dist/QuillfetchSetup.exe "$@" &
  installer=$!
  sleep 6
  import -window root build/sample-installer.png && echo "Screenshot: build/sample-installer.png"
  # Nobody can click on a virtual display: end the installer once it has been seen.
  wineserver -k 2>/dev/null || true
  # Only the installer: a bare wait would also wait for the virtual display, which runs until exit.
  wait "$installer" || true
fi
