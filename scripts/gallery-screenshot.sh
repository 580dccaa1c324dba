#!/usr/bin/env bash
# Screenshots of the framework gallery on a virtual display, in the light and the dark theme.
# Usage: scripts/gallery-screenshot.sh [output folder] [light|dark ...]
#   FrameworkGallery.exe is taken from $TAV_DIST_DIR (default: dist/).
#   Writes gallery-light.png and gallery-dark.png (default folder: build/screenshots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots}
shift || true
themes=("$@")
[ ${#themes[@]} -eq 0 ] && themes=(light dark)
exe=${TAV_DIST_DIR:-$root/dist}/FrameworkGallery.exe
[ -f "$exe" ] || { echo "no $exe: build the FrameworkGallery target first" >&2; exit 1; }
mkdir -p "$out"
source "$root/scripts/wine-env.sh"

# Moves the pointer to a screen corner, away from the window, so that no hover or hint shows.
park_pointer() {
  python3 - <<'PY'
import ctypes
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if d:
    x.XWarpPointer(d, 0, x.XDefaultRootWindow(d), 0, 0, 0, 0, 3, 3)
    x.XFlush(d)
    x.XWarpPointer(d, 0, x.XDefaultRootWindow(d), 0, 0, 0, 0, 2, 2)
    x.XFlush(d)
PY
}

# One theme on a display of its own, with the prefix's server ended afterwards.
shoot() (
  theme=$1
  unset DISPLAY
  source "$root/scripts/xvfb.sh"
  tav_wine_init
  tav_wine "$exe" "-$theme" >/dev/null 2>&1 &
  pid=$!
  id=""
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Framework gallery"/ {print $1; exit}')
    [ -n "$id" ] && break
    sleep 0.2
  done
  if [ -z "$id" ]; then
    echo "the gallery window did not appear" >&2
    kill "$pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    exit 1
  fi
  # Wine learns where the pointer is from motion: move it once more now that the window exists.
  sleep 0.5
  park_pointer || true
  sleep 2 # the first paint and the theme fade
  import -window "$id" "$out/gallery-$theme.png"
  kill "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$out/gallery-$theme.png"
)

for theme in "${themes[@]}"; do
  shoot "$theme"
done
