#!/usr/bin/env bash
# Screenshots of the framework gallery on a virtual display, in the light and the dark theme.
# Usage: scripts/gallery-screenshot.sh [output folder] [light|dark ...]
#   FrameworkGallery.exe is taken from $TAV_DIST_DIR (default: dist/).
#   Writes gallery-light.png and gallery-dark.png (default folder: build/screenshots).
#   TAV_GALLERY_ARGS: more gallery options (e.g. "-menus -menu-open"); the whole screen is then
#   taken, so that menus and dialogs in windows of their own show, as <name>-<theme>.png with
#   TAV_GALLERY_NAME (default: gallery). TAV_GALLERY_SCALE=150 shoots at 150 % (144 pixels per
#   inch) and adds "-150" to the name.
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
  scale=${TAV_GALLERY_SCALE:-100}
  name=${TAV_GALLERY_NAME:-gallery}
  [ "$scale" != 100 ] && name="$name-$scale"
  set_dpi() {
    for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
      tav_wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    done
  }
  set_dpi $((96 * scale / 100))
  # shellcheck disable=SC2086
  tav_wine "$exe" "-$theme" ${TAV_GALLERY_ARGS:-} >/dev/null 2>&1 &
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
  if [ -n "${TAV_GALLERY_ARGS:-}" ]; then
    sleep 2 # the menu or dialog the options open
    import -window root "$out/$name-$theme.png"
  else
    import -window "$id" "$out/$name-$theme.png"
  fi
  kill "$pid" 2>/dev/null || true
  set_dpi 96
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$out/$name-$theme.png"
)

for theme in "${themes[@]}"; do
  shoot "$theme"
done
