# Sourced by the screenshot scripts after wine-env.sh: puts the prefix into a theme and a pixel
# density for a round of screenshots.
#   shot_settings THEME DPI [CONTRAST_BASE]   THEME light, dark or contrast; CONTRAST_BASE is the
#                                             theme under the contrast round (default dark)
# The theme and the pixels per inch live in the prefix; the server reads them at its start.
# Wine keeps the system's high-contrast flag off, so the test build's override turns it on, and
# the scheme's colours go into the prefix (and back out after the round). A light theme under the
# contrast round shows what does not follow the scheme as light patches.

# The high-contrast black scheme's system colours (red green blue).
declare -A CONTRAST_COLORS=(
  [Window]="0 0 0" [WindowText]="255 255 255" [ButtonFace]="0 0 0" [ButtonText]="255 255 255"
  [Hilight]="26 235 255" [HilightText]="0 0 0" [GrayText]="63 242 63" [HotTrackingColor]="255 255 0"
)
SHOT_COLORS_KEY='HKCU\Control Panel\Colors'
SHOT_SAVED_COLORS=$TAV_WINE_ROOT/colors.reg

shot_settings() {
  local theme=$1 light=1
  [ "$theme" = contrast ] && theme=${3:-dark}
  [ "$theme" = dark ] && light=0
  wineserver -k 2>/dev/null || true
  if [ "$1" = contrast ]; then
    export TAV_TEST_HIGH_CONTRAST=1
    [ -f "$SHOT_SAVED_COLORS" ] ||
      tav_wine reg export "$SHOT_COLORS_KEY" "$(tav_winpath "$SHOT_SAVED_COLORS")" >/dev/null 2>&1
    for name in "${!CONTRAST_COLORS[@]}"; do
      tav_wine reg add "$SHOT_COLORS_KEY" /v "$name" /t REG_SZ /d "${CONTRAST_COLORS[$name]}" /f >/dev/null 2>&1
    done
  else
    unset TAV_TEST_HIGH_CONTRAST
    if [ -f "$SHOT_SAVED_COLORS" ]; then
      tav_wine reg import "$(tav_winpath "$SHOT_SAVED_COLORS")" >/dev/null 2>&1 && rm -f "$SHOT_SAVED_COLORS"
    fi
  fi
  tav_wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' /v AppsUseLightTheme \
    /t REG_DWORD /d $light /f >/dev/null 2>&1
  tav_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null 2>&1
  tav_wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  tav_wine_init
}
