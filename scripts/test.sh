#!/usr/bin/env bash
# Builds both builds and runs every test: host units (ASan/UBSan) natively, the product under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake --preset host
cmake --build --preset host
ctest --preset host
# The ZIP reader's fuzz target, a bounded number of runs (fuzz/run.sh runs longer by hand).
bash fuzz/run.sh

cmake --preset windows
cmake --build --preset windows
source scripts/wine-env.sh
# A fresh prefix per run: tests must not see what an earlier run left in the registry.
rm -rf "$TAV_WINE_ROOT"
source scripts/xvfb.sh
tav_wine_init
# At the end the prefix goes too (some 700 MB): the next run makes a fresh one anyway. Every part
# of the clean-up may fail without changing the tests' status.
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
  [ -n "${TAV_XVFB_PID:-}" ] && kill $TAV_XVFB_PID 2>/dev/null || true
  rm -rf "$TAV_WINE_ROOT" 2>/dev/null || true' EXIT
ctest --preset windows
