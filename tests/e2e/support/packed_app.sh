# Sourced: a package of the tests' own, packed by the Linux packer with the test builds of the
# installer stub and the uninstaller, under a name no other script uses, so that its lock, its
# record and its running program are this script's alone.
#
#   packed_app NAME FILES   packs SCRATCH/NAMESetup.exe: NAMErun.exe (the sample application) and
#                           FILES small files in folders of a hundred; sets SETUP, APP, INSTALL
#                           (the per-user default folder), DATA, KEY, LINKS, EXE
#   forget_app              removes what an install of it may have left

packed_app() { # name files
  APP=$1
  local pkg=$SCRATCH/pkg-$1 files=$2
  mkdir -p "$pkg/payload"
  cp "$TAV_DIST/Quillrun.exe" "$pkg/payload/${APP}run.exe"
  python3 - "$pkg/payload" "$files" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    d = os.path.join(root, "data", "part%02d" % (i // 100))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "file%04d.txt" % i), "w") as f:
        f.write("file %d\n" % i)
PY
  cat >"$pkg/package.ini" <<INI
APP_NAME=$APP
APP_FULL_NAME=$APP App
PUBLISHER=Tavren Tests
PUBLISHER_FOLDER=TavrenSoftware
VERSION=1.0.0
EXECUTABLE=${APP}run.exe
HAS_EULA=OFF
INI
  SETUP=$SCRATCH/${APP}Setup.exe
  "$TAV_BUILD/host-packer/pack/tavpack" "$pkg" -o "$SETUP" --stub "$TAV_TEST_BIN/packer/Setup.exe" \
    --uninstaller "$TAV_TEST_BIN/Uninstall.exe" >"$SCRATCH/pack.out" 2>&1 || { fail "packing $APP: $(cat "$SCRATCH/pack.out")"; finish; }
  local local_dir profile
  local_dir=$(local_appdata)
  profile=$(dirname "$(dirname "$local_dir")")
  INSTALL="$local_dir/TavrenSoftware/$APP App"
  DATA=$local_dir/TavrenSoftware/$APP
  EXE=${APP}run.exe
  KEY="HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$APP"
  LINKS=("$profile/Desktop/$APP.lnk" "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$APP.lnk")
  COPY=$profile/Temp/uninstaller_temp.exe
}

forget_app() {
  tav_wine reg delete "$KEY" /f >/dev/null 2>&1
  rm -rf "$INSTALL" "$DATA" "${LINKS[@]}"
}

record_exists() { tav_wine reg query "$KEY" >/dev/null 2>&1; }

# The record's value NAME, or nothing.
record_value() { tav_wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^    $1    REG_[A-Z_]*    //p"; }

# Waits until a held program has logged "hold|WHAT" (a test hook); false after 60 s.
wait_for_hold() { # what
  for _ in $(seq 600); do grep -qxF "hold|$1" "$DIALOG_LOG" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
