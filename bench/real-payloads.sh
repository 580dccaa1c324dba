#!/usr/bin/env bash
# The payload compression on two real payloads nobody here wrote, rebuilt from Debian's packages
# (downloaded with apt-get download and unpacked with dpkg-deb -x, never installed):
#   wine    the Windows programs and DLLs of Wine (libwine's x86_64-windows folder)
#   python  Python's standard library as Debian ships it, /usr/lib/python3.11 of
#           libpython3.11-minimal, libpython3.11-stdlib and libpython3.11-testsuite, without
#           __pycache__ and links (plus the sample's Quillrun.exe as the package's executable)
# For each it prints the bytes of every compression tried (ours per file with Deflate and with
# zstd, zstd with a dictionary trained on the payload, zstd in solid blocks of 4 MB, one zstd
# stream with a long window, LZMA2 with the x86 filter), their single-core decode speed, the
# installers' sizes (ours with each method, NSIS zlib, NSIS LZMA solid) and the silent installs'
# median times under Wine, every install checked file by file.
#   bash bench/real-payloads.sh [ROUNDS]     (default 3)
# Uses the cross build TAV_BENCH_WINDOWS_BUILD (default build/windows, built already) with its
# dist folder TAV_BENCH_DIST (default dist) and works in TAV_BENCH_DIR/real (default
# build/bench/real); the packages, installers and compressed forms are kept there for a rerun.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-3}
win=${TAV_BENCH_WINDOWS_BUILD:-$root/build/windows}
work=${TAV_BENCH_DIR:-$root/build/bench}/real
mkdir -p "$work/debs"
work=$(cd "$work" && pwd)
export TAV_WINE_ROOT=${TAV_WINE_ROOT:-$work/wine}
tavpack=$win/host-packer/pack/tavpack
# The stub and the uninstaller that build's packer folder holds (TAV_BENCH_DIST: its dist folder).
stub=${TAV_BENCH_DIST:-$root/dist}/packer/Setup.exe
uninstaller=${TAV_BENCH_DIST:-$root/dist}/packer/Uninstall.exe
for p in nsis zstd xz-utils time wine64 cmake ninja-build; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    { apt-get install -y -q --no-install-recommends "$p" >/dev/null; }
done
say() { printf '%s\n' "$*"; }
jobs=$(nproc)

# --- the payloads ---------------------------------------------------------------------------
python_debs=(libpython3.11-minimal libpython3.11-stdlib libpython3.11-testsuite)
(cd "$work/debs" && for p in libwine "${python_debs[@]}"; do ls "${p}"_*.deb >/dev/null 2>&1 || apt-get download -q "$p"; done)
make_package() { # name, executable
  local pkg=$work/pkg-$1
  mkdir -p "$pkg"
  cat >"$pkg/package.ini" <<INI
APP_NAME=Real$1
APP_FULL_NAME=Real $1 payload
PUBLISHER=Tavren Software
VERSION=1.0.0
EXECUTABLE=$2
HAS_EULA=OFF
ALLOW_CREATE_SHORTCUT=OFF
INI
}
if [ ! -f "$work/pkg-wine/files.ok" ]; then
  rm -rf "$work/unpack" "$work/pkg-wine" && mkdir -p "$work/unpack"
  dpkg-deb -x "$work"/debs/libwine_*.deb "$work/unpack"
  make_package wine notepad.exe
  mv "$work/unpack/usr/lib/x86_64-linux-gnu/wine/x86_64-windows" "$work/pkg-wine/payload"
  touch "$work/pkg-wine/files.ok"
fi
if [ ! -f "$work/pkg-python/files.ok" ] || [ "$(cat "$work/pkg-python/files.ok")" != "${python_debs[*]}" ]; then
  rm -rf "$work/unpack" "$work/pkg-python" "$work/forms-python" "$work"/*python*Setup.exe && mkdir -p "$work/unpack"
  for p in "${python_debs[@]}"; do dpkg-deb -x "$work/debs/${p}"_*.deb "$work/unpack"; done
  make_package python Quillrun.exe
  mv "$work/unpack/usr/lib/python3.11" "$work/pkg-python/payload"
  find "$work/pkg-python/payload" -name __pycache__ -prune -exec rm -rf {} +
  # Links point into the machine (/etc): a package holds files only.
  find "$work/pkg-python/payload" -type l -delete
  cp "${TAV_BENCH_DIST:-$root/dist}/Quillrun.exe" "$work/pkg-python/payload/"
  echo "${python_debs[*]}" >"$work/pkg-python/files.ok"
fi
rm -rf "$work/unpack"

# Each payload also as one tar stream in name order: the input of the solid forms.
bytes_of() { find "$@" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%d", s }'; }
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN { printf "%.3f", b - a }'; }
speed() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.0f MB/s", b / s / 1e6 }'; }

# A Release host build of the decompression floor: the per-file archives' decode speed on one core.
cmake -S "$root" -B "$work/host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/host" --target inflate_floor >/dev/null
floor=$work/host/bench/inflate_floor

declare -A sizes decode installers
for name in wine python; do
  pkg=$work/pkg-$name
  forms=$work/forms-$name
  mkdir -p "$forms"
  raw=$(bytes_of "$pkg/payload")
  files=$(find "$pkg/payload" -type f | wc -l)
  sizes[$name|files]="$files files, $((raw / 1000000)) MB"
  # Ours: the packer with each method, and its payload archive taken out.
  for method in deflate zstd zstd-solid lzma; do
    out=$work/Real${name}-$method-Setup.exe
    if [ ! -f "$out" ] || [ "$tavpack" -nt "$out" ] || [ "$stub" -nt "$out" ] || [ "$uninstaller" -nt "$out" ]; then
      sed -i '/^COMPRESSION=/d' "$pkg/package.ini"
      echo "COMPRESSION=$method" >>"$pkg/package.ini"
      "$tavpack" "$pkg" -o "$out" --stub "$stub" --uninstaller "$uninstaller" >/dev/null
    fi
    python3 bench/payload-of.py "$out" "$forms/ours-$method.zip"
    sizes[$name|ours-$method]=$(stat -c %s "$forms/ours-$method.zip")
    installers[$name|ours-$method]=$(stat -c %s "$out")
    decode[$name|ours-$method]=$(speed "$raw" "$(seconds "$floor" "$forms/ours-$method.zip" 1)")
  done
  [ -f "$forms/payload.tar" ] || (cd "$pkg/payload" && find . -type f | LC_ALL=C sort |
    tar --owner=0 --group=0 --numeric-owner --mtime=@0 -cf "$forms/payload.tar" -T -)
  # zstd per file with a dictionary trained on the payload and stored once.
  if [ ! -f "$forms/dict.frames" ]; then
    zstd -q -f --train -r "$pkg/payload" --maxdict=262144 -o "$forms/dict" >/dev/null 2>&1
    rm -rf "$forms/dict.out"
    (cd "$pkg/payload" && find . -type f -print0 | xargs -0 -P "$jobs" -n 64 \
      zstd -q -19 -D "$forms/dict" --output-dir-mirror "$forms/dict.out")
    find "$forms/dict.out" -type f -name '*.zst' -print0 | LC_ALL=C sort -z | xargs -0 cat >"$forms/dict.frames"
  fi
  sizes[$name|dict]=$(($(stat -c %s "$forms/dict.frames") + $(stat -c %s "$forms/dict")))
  decode[$name|dict]=$(speed "$raw" "$(seconds zstd -q -d -D "$forms/dict" -c "$forms/dict.frames")")
  # zstd solid blocks of 4 MB, each its own frame (decodable in parallel beside an index).
  if [ ! -f "$forms/blocks.frames" ]; then
    rm -rf "$forms/blocks" && mkdir -p "$forms/blocks"
    split -b 4M -d -a 4 "$forms/payload.tar" "$forms/blocks/b"
    find "$forms/blocks" -type f -print0 | xargs -0 -P "$jobs" -n 4 zstd -q -19 --rm
    cat "$forms/blocks"/b*.zst >"$forms/blocks.frames"
  fi
  sizes[$name|blocks]=$(stat -c %s "$forms/blocks.frames")
  decode[$name|blocks]=$(speed "$raw" "$(seconds zstd -q -d -c "$forms/blocks.frames")")
  # One zstd stream with a 128 MB window.
  [ -f "$forms/long.zst" ] || zstd -q -19 --long=27 -T"$jobs" -c "$forms/payload.tar" >"$forms/long.zst"
  sizes[$name|long]=$(stat -c %s "$forms/long.zst")
  decode[$name|long]=$(speed "$raw" "$(seconds zstd -q -d --long=27 -c "$forms/long.zst")")
  # LZMA2 with the x86 branch filter, in blocks of 24 MB so that it compresses on every core.
  [ -f "$forms/lzma2.xz" ] || xz -q -c --x86 --lzma2=preset=6 -T"$jobs" "$forms/payload.tar" >"$forms/lzma2.xz"
  sizes[$name|lzma2]=$(stat -c %s "$forms/lzma2.xz")
  decode[$name|lzma2]=$(speed "$raw" "$(seconds xz -q -d -T1 -c "$forms/lzma2.xz")")
  # The peer, both ways.
  for c in zlib lzma; do
    out=$work/Nsis${name}-$c-Setup.exe
    define=()
    [ $c = lzma ] && define=(-DSOLID_LZMA)
    [ -f "$out" ] || makensis -V1 "${define[@]}" -DAPP="Nsis$name$c" -DPAYLOAD="$pkg/payload" -DOUT="$out" bench/peer.nsi >/dev/null
    installers[$name|nsis-$c]=$(stat -c %s "$out")
  done
done

# --- installs under Wine ------------------------------------------------------------------
source scripts/wine-env.sh
tav_wine_init
trap 'wineserver -k 2>/dev/null || true' EXIT
drive=$WINEPREFIX/drive_c/bench
mkdir -p "$drive"
# count and SHA-256 of a tree, by relative name
tree_digest() { (cd "$1" && find . -type f ! -name InstallReport.ini ! -name InstallManifest.txt ! -name Uninstall.exe \
  -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16; find . -type f ! -name InstallReport.ini \
  ! -name InstallManifest.txt ! -name Uninstall.exe | wc -l) | tr '\n' ' '; }
clean() { # folder, record name
  rm -rf "$drive/$1"
  tav_wine reg delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$2" /f >/dev/null 2>&1 || true
}
declare -A times
for name in wine python; do
  want=$(tree_digest "$work/pkg-$name/payload")
  variants=(ours-lzma ours-zstd-solid ours-zstd ours-deflate nsis-zlib nsis-lzma)
  for ((r = 0; r < rounds; r++)); do
    for v in "${variants[@]}"; do
      case $v in
        ours-*) exe=$work/Real${name}-${v#ours-}-Setup.exe record=Real$name
                cmd=("$exe" -silent -installpath 'C:\bench\real') ;;
        nsis-*) exe=$work/Nsis${name}-${v#nsis-}-Setup.exe record=Nsis$name${v#nsis-}
                cmd=("$exe" /S '/D=C:\bench\real') ;;
      esac
      clean real "$record"
      sync
      t=$(seconds tav_wine "${cmd[@]}")
      got=$(tree_digest "$drive/real")
      [ "$got" = "$want" ] || { say "FAILED: $v of $name installed $got, the payload is $want"; exit 1; }
      times[$name|$v]+=" $t"
      clean real "$record"
    done
  done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

say "Compression of the real payloads (bytes of the compressed data; decode: one core, host, MB of payload a second)"
printf '  %-46s %24s %24s\n' "method" "wine: bytes, decode" "python: bytes, decode"
row() { printf '  %-46s %13s %10s %13s %10s\n' "$1" "${sizes[wine|$2]}" "${decode[wine|$2]:-}" "${sizes[python|$2]}" "${decode[python|$2]:-}"; }
say "  payloads: wine ${sizes[wine|files]}, python ${sizes[python|files]}"
row "ours: Deflate per file (ZIP, method 8)" ours-deflate
row "ours: zstd 19 per file (ZIP, method 93)" ours-zstd
row "ours: zstd 19 solid groups, 8 MB window" ours-zstd-solid
row "ours: LZMA2 9 solid groups (the default)" ours-lzma
row "zstd 19 per file, dictionary of 256 KB" dict
row "zstd 19 solid blocks of 4 MB" blocks
row "zstd 19 one stream, 128 MB window" long
row "LZMA2 x86 filter, preset 6, 24 MB blocks" lzma2
say ""
say "Installers: bytes, silent install median of $rounds under Wine (every install checked file by file)"
for v in ours-lzma ours-zstd-solid ours-zstd ours-deflate nsis-zlib nsis-lzma; do
  printf '  %-16s wine %11d bytes %6.2f s    python %11d bytes %6.2f s\n' "$v" "${installers[wine|$v]}" \
    "$(echo "${times[wine|$v]}" | median)" "${installers[python|$v]}" "$(echo "${times[python|$v]}" | median)"
done
say "Verdicts (ours with its default, LZMA2 solid groups):"
for name in wine python; do
  b=$(awk -v a="${installers[$name|ours-lzma]}" -v b="${installers[$name|nsis-lzma]}" 'BEGIN { printf "%.2f", a / b }')
  t=$(awk -v a="$(echo "${times[$name|ours-lzma]}" | median)" -v b="$(echo "${times[$name|nsis-zlib]}" | median)" 'BEGIN { printf "%.2f", a / b }')
  say "  $name: bytes ${b}x NSIS LZMA solid's (target <= 1.0x: $(awk -v r="$b" 'BEGIN { print (r <= 1.0 ? "met" : "missed") }');" \
      "moonshot <= 0.9x: $(awk -v r="$b" 'BEGIN { print (r <= 0.9 ? "met" : "missed") }')); install ${t}x NSIS zlib's time" \
      "(target <= 0.5x: $(awk -v r="$t" 'BEGIN { print (r <= 0.5 ? "met" : "missed") }'))"
done
