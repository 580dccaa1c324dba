#!/usr/bin/env bash
# Screenshots of the framework gallery on a virtual display: every page, in the light and the
# dark theme, at 100 % and 150 % scale.
# Usage: scripts/gallery-screenshot.sh [output folder] [light|dark ...]
#   FrameworkGallery.exe is taken from $TAV_DIST_DIR (default: dist/).
#   GALLERY_PAGES and GALLERY_SCALES choose pages and scales (default: all pages, "100 150").
#   Writes gallery-<page>-<theme>-<scale>.png (default folder: build/screenshots). Pages whose
#   name ends in "-open" open a menu or a dialog of their own, which the picture includes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots}
shift || true
themes=("$@")
[ ${#themes[@]} -eq 0 ] && themes=(light dark)
exe=${TAV_DIST_DIR:-$root/dist}/FrameworkGallery.exe
[ -f "$exe" ] || { echo "no $exe: build the FrameworkGallery target first" >&2; exit 1; }
read -r -a pages <<<"${GALLERY_PAGES:-overview buttons choices input menus menus-open dialog-open panels images}"
read -r -a scales <<<"${GALLERY_SCALES:-100 150}"
mkdir -p "$out"
source "$root/scripts/wine-env.sh"
base_wine_root=$TAV_WINE_ROOT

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

# One page in one theme at one scale, on a display of its own, with the prefix's server ended
# afterwards. Each scale has its own prefix: the pixels per inch are a setting of the prefix.
shoot() (
  page=$1 theme=$2 scale=$3
  unset DISPLAY
  export TAV_WINE_ROOT=$base_wine_root
  [ "$scale" = 100 ] || TAV_WINE_ROOT=$base_wine_root-$scale
  export WINEPREFIX=$TAV_WINE_ROOT/prefix
  export TAV_XVFB_SCREEN=1920x1440x24
  source "$root/scripts/xvfb.sh"
  tav_wine_init
  if [ "$scale" != 100 ] && [ ! -f "$WINEPREFIX/.tav-dpi-$scale" ]; then
    dpi=$((96 * scale / 100))
    tav_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    tav_wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    touch "$WINEPREFIX/.tav-dpi-$scale"
    tav_wine_init
  fi
  args=("-$theme")
  [ "$page" = overview ] || args+=(-page "$page")
  tav_wine "$exe" "${args[@]}" >/dev/null 2>&1 &
  pid=$!
  id=""
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Framework gallery/ {print $1; exit}')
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
  file="$out/gallery-$page-$theme-$scale.png"
  if [[ "$page" == *-open ]]; then
    # Menus and dialogs are windows of their own: take the screen where the gallery lies. Under
    # Wine a blurred screenshot of a large screen takes seconds: give the page time to open them.
    sleep 8
    geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
    import -window root -crop "$geometry" +repage "$file"
  else
    import -window "$id" "$file"
  fi
  kill "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$file"
)

for scale in "${scales[@]}"; do
  for page in "${pages[@]}"; do
    for theme in "${themes[@]}"; do
      shoot "$page" "$theme" "$scale"
    done
  done
done
