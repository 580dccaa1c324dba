#!/usr/bin/env bash
# The extraction benchmark, one command: bash bench/run.sh
# Builds installers for two generated payloads (5,000 files of 10 KB; 20 files of 20 MB) and times
#   - the silent install under Wine against two floors: the write floor (a minimal Win32 program
#     writing the same files with the same sizes, 1 and 2 threads) and the inflate floor (the
#     archive decompressed and checked on every core, nothing written); the ZIP reader alone;
#   - the silent uninstall of what was installed against the delete floor (the same files deleted
#     by a minimal Win32 program);
#   - the host build's extraction of a Deflate archive of the payload against Info-ZIP unzip
#     (which reads no zstd entries), natively, and of the installer's own archive;
#   - NSIS, the installer people would pick instead, as the peer: the same payloads packed by
#     bench/peer.nsi (zlib, one File /r, an uninstaller with RMDir /r, an uninstall record),
#     installed and uninstalled silently in turns with ours in the same prefix;
# and prints median and minimum, the ratios, the peak memory of each and the installer's own size.
# A floor whose rounds spread by more than 30 % of its median makes the ratios meaningless: they
# are then withheld. Settings: TAV_BENCH_DIR (work folder, default build/bench),
# TAV_BENCH_WINDOWS_BUILD (the cross build to add the payload packages to, default
# $TAV_BENCH_DIR/windows), TAV_BENCH_RUNS (5), TAV_WINE_ROOT (default $TAV_BENCH_DIR/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mkdir -p "${TAV_BENCH_DIR:-$root/build/bench}" && cd "${TAV_BENCH_DIR:-$root/build/bench}" && pwd)
win=${TAV_BENCH_WINDOWS_BUILD:-$work/windows}
runs=${TAV_BENCH_RUNS:-5}
export TAV_WINE_ROOT=${TAV_WINE_ROOT:-$work/wine}

need=()
for p in unzip zip time python3 cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zlib1g-dev wine wine64 nsis; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}"
fi

log=$work/bench.log
: >"$log"
say() { printf '%s\n' "$*"; }

# --- payloads and builds -------------------------------------------------------------------
for kind in small large; do
  pkg=$work/pkg-$kind
  if [ ! -f "$pkg/files.txt" ] || [ bench/make-payload.py -nt "$pkg/files.txt" ]; then
    say "Generating the $kind payload..."
    python3 bench/make-payload.py "$kind" "$pkg"
  fi
done
say "Building (log: $log)..."
cmake --preset windows -B "$win" -DTAV_DIST_DIR="$work/dist" -DTAV_STEP_PROFILE=ON \
  -DTAV_EXTRA_PACKAGES="$work/pkg-small;$work/pkg-large" >>"$log" 2>&1
cmake --build "$win" -j2 --target BenchSmallSetup BenchLargeSetup QuillfetchSetup Setup bench_floor zip_extract inflate_floor >>"$log" 2>&1
# The host side without sanitizers: it is timed against unzip.
cmake -S "$root" -B "$work/host" -G Ninja -DCMAKE_BUILD_TYPE=Release >>"$log" 2>&1
cmake --build "$work/host" -j2 --target zip_extract >>"$log" 2>&1
# The peer's installers: the same payloads (and the sample's) through makensis, a timing reference.
nsis_of() { case $1 in small) echo NsisSmall ;; large) echo NsisLarge ;; *) echo NsisSample ;; esac; }
mkdir -p "$work/nsis"
for kind in small large fixed; do
  if [ $kind = fixed ]; then payload=$win/packages/Quillfetch/release/payload; else payload=$work/pkg-$kind/payload; fi
  out=$work/nsis/$(nsis_of $kind)Setup.exe
  if [ ! -f "$out" ] || [ bench/peer.nsi -nt "$out" ] || [ -n "$(find "$payload" -newer "$out" -print -quit)" ]; then
    say "Packing the $kind payload with NSIS..."
    makensis -V2 -DAPP="$(nsis_of $kind)" -DPAYLOAD="$payload" -DOUT="$out" bench/peer.nsi >>"$log" 2>&1
  fi
  # The smallest NSIS makes, for the sizes only: one LZMA stream of everything.
  out=$work/nsis/$(nsis_of $kind)LzmaSetup.exe
  if [ ! -f "$out" ] || [ bench/peer.nsi -nt "$out" ] || [ -n "$(find "$payload" -newer "$out" -print -quit)" ]; then
    say "Packing the $kind payload with NSIS LZMA solid..."
    makensis -V2 -DSOLID_LZMA -DAPP="$(nsis_of $kind)Lzma" -DPAYLOAD="$payload" -DOUT="$out" bench/peer.nsi >>"$log" 2>&1
  fi
done

source scripts/wine-env.sh
tav_wine_init
# /usr/bin/time needs a program, not the shell function.
winebin=$(command -v wine64 || command -v wine)
trap 'wineserver -k 2>/dev/null || true' EXIT
drive=$WINEPREFIX/drive_c/bench
mkdir -p "$drive"

# --- measuring -----------------------------------------------------------------------------
# The machine is shared: the variants of a payload take turns within each round, so that a change
# in load hits them alike. Each time is the median over the rounds; "cpu" is user + system time of
# the process (for Wine programs without the Wine server's share), "peak" its largest resident set.
names=() preps=() cmds=()
variant() {
  names+=("$1")
  preps+=("$2")
  shift 2
  cmds+=("$(printf '%q ' "$@")")
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

run_variants() {
  local r i start end
  walls=() cpus=() peaks=()
  for ((r = 0; r < runs; r++)); do
    for i in "${!names[@]}"; do
      ${preps[$i]}
      sync
      start=$(date +%s.%N)
      if ! eval "/usr/bin/time -f '%M %U %S' -o '$work/rss' ${cmds[$i]}" >>"$log" 2>&1; then
        say "FAILED: ${names[$i]} (see $log)"
        exit 1
      fi
      end=$(date +%s.%N)
      walls[$i]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
      read -r kb user system < <(tail -1 "$work/rss")
      cpus[$i]+=" $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')"
      if [ "$kb" -gt "${peaks[$i]:-0}" ]; then peaks[$i]=$kb; fi
    done
  done
}

# The spread of a floor's rounds as a share of its median, in percent.
spread() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { m = v[int((NR + 1) / 2)]; printf "%d", (m > 0 ? (v[NR] - v[1]) * 100 / m : 0) }'; }
minimum() { tr ' ' '\n' | grep . | sort -g | head -1; }

# Prints the rows: median and minimum wall time, cpu, peak memory, and each row's ratio to its
# floor (host rows: unzip; wine rows: the floors named in $2...). Floors that spread too much
# withhold every ratio against them.
declare -A all_medians all_minimums all_spreads all_peaks
report() {
  local host=$1 i wall cpu base f ratios
  shift
  local -A medians spreads
  for i in "${!names[@]}"; do
    medians[${names[$i]}]=$(echo "${walls[$i]}" | median)
    spreads[${names[$i]}]=$(echo "${walls[$i]}" | spread)
    all_medians[$kind|${names[$i]}]=${medians[${names[$i]}]}
    all_minimums[$kind|${names[$i]}]=$(echo "${walls[$i]}" | minimum)
    all_spreads[$kind|${names[$i]}]=${spreads[${names[$i]}]}
    all_peaks[$kind|${names[$i]}]=$((${peaks[$i]} / 1024))
  done
  for i in "${!names[@]}"; do
    wall=${medians[${names[$i]}]}
    cpu=$(echo "${cpus[$i]}" | median)
    ratios=""
    case ${names[$i]} in
      host:*) ratios=$(ratio "$wall" "${medians[$host]}") ;;
      *) for f in "$@"; do
           if [ "${spreads[$f]}" -gt 30 ]; then ratios+=" ${f#wine: }: withheld (spread ${spreads[$f]} %)"
           else ratios+=" $(ratio "$wall" "${medians[$f]}") ${f#wine: }"; fi
         done ;;
    esac
    printf '  %-38s median %6.2f s  min %6.2f s  cpu %6.2f s  peak %4d MB %s\n' "${names[$i]}" "$wall" \
      "$(echo "${walls[$i]}" | minimum)" "$cpu" $((${peaks[$i]} / 1024)) "$ratios"
  done
}

clean_host() { rm -rf "$work/out"; mkdir -p "$work/out"; }
clean_floor() { rm -rf "$drive/floor"; mkdir -p "$drive/floor"; }
clean_zx() { rm -rf "$drive/zx"; mkdir -p "$drive/zx"; }
nothing() { :; }
clean_install() {
  rm -rf "$drive/install"
  tav_wine reg delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app" /f >/dev/null 2>&1 || true
}
# What the uninstall rows start from: a fresh install, and the floor's files in place.
installed() {
  clean_install
  tav_wine "$work/dist/${app}Setup.exe" -silent -installpath 'C:\bench\install' >>"$log" 2>&1
}
clean_nsis() {
  rm -rf "$drive/nsis"
  tav_wine reg delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$nsis_app" /f >/dev/null 2>&1 || true
}
nsis_installed() {
  clean_nsis
  tav_wine "$work/nsis/${nsis_app}Setup.exe" /S '/D=C:\bench\nsis' >>"$log" 2>&1
}
# Ours against the peer in one line: medians and minima, and their ratios.
peer_line() { # kind, our row, NSIS's row
  local m=${all_medians[$1|$2]} n=${all_medians[$1|$3]} mm=${all_minimums[$1|$2]} nm=${all_minimums[$1|$3]}
  say "  ours against NSIS: median $m s / $n s = $(ratio "$m" "$n"), minimum $mm s / $nm s = $(ratio "$mm" "$nm")"
}
floor_written() {
  clean_floor
  "$winebin" "$win/bench/bench_floor.exe" "$list_w" 'C:\bench\floor' 2 >>"$log" 2>&1
}

# The benchmark's build of the programs appends its timing lines here (shared/PhaseTimes.h):
# "program, process id, phase, milliseconds since 1970"; each step is marked as begun and ended.
export TAV_STEP_PROFILE_FILE
TAV_STEP_PROFILE_FILE=$(tav_winpath "$work/steps.txt")
step_names=("" Prepare Export Extract Write Verify)

say "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in small large; do
  pkg=$work/pkg-$kind
  app=$([ $kind = small ] && echo BenchSmall || echo BenchLarge)
  nsis_app=$(nsis_of $kind)
  archive=$work/program-$app.zip
  python3 bench/payload-of.py "$work/dist/${app}Setup.exe" "$archive"
  files=$(wc -l <"$pkg/files.txt")
  say ""
  say "$kind payload: $files files, $(du -sm --apparent-size "$pkg/payload" | cut -f1) MB, archive $(($(stat -c %s "$archive") / 1048576)) MB"
  cp "$archive" "$drive/program-$kind.zip"
  list_w=$(tav_winpath "$pkg/files.txt")
  names=() preps=() cmds=()
  # unzip reads no zstd: the readers are compared on a Deflate archive of the same payload.
  deflated=$work/deflate-$app.zip
  if [ ! -f "$deflated" ] || [ "$pkg/files.txt" -nt "$deflated" ]; then
    rm -f "$deflated"
    (cd "$pkg/payload" && zip -q -r -X -9 "$deflated" .)
  fi
  variant "host: unzip" clean_host unzip -q -o "$deflated" -d "$work/out"
  variant "host: zip_extract, one worker a core" clean_host "$work/host/bench/zip_extract" "$deflated" "$work/out" 0
  variant "host: zip_extract, one worker" clean_host "$work/host/bench/zip_extract" "$deflated" "$work/out" 1
  variant "host: zip_extract, ours, a worker a core" clean_host "$work/host/bench/zip_extract" "$archive" "$work/out" 0
  variant "wine: write floor, one thread" clean_floor "$winebin" "$win/bench/bench_floor.exe" "$list_w" 'C:\bench\floor' 1
  variant "wine: write floor, two threads" clean_floor "$winebin" "$win/bench/bench_floor.exe" "$list_w" 'C:\bench\floor' 2
  variant "wine: inflate floor" nothing "$winebin" "$win/bench/inflate_floor.exe" "C:\\bench\\program-$kind.zip" 0
  variant "wine: zip_extract alone" clean_zx "$winebin" "$win/bench/zip_extract.exe" "C:\\bench\\program-$kind.zip" 'C:\bench\zx' 0
  variant "wine: silent install" clean_install "$winebin" "$work/dist/${app}Setup.exe" -silent -installpath 'C:\bench\install'
  variant "wine: NSIS silent install" clean_nsis "$winebin" "$work/nsis/${nsis_app}Setup.exe" /S '/D=C:\bench\nsis'
  : >"$work/steps.txt"
  run_variants
  report "host: unzip" "wine: write floor, one thread" "wine: inflate floor" "wine: NSIS silent install"
  peer_line $kind "wine: silent install" "wine: NSIS silent install"
  # Where the install's wall time goes: each step's median over the rounds.
  profile="  silent install by step (median ms):"
  for step in 1 2 3 4 5; do
    profile+=" ${step_names[$step]} $(awk -F'\t' -v s="step $step" '$1 == "install" && $3 == s " begun" { begun[$2] = $4 }
      $1 == "install" && $3 == s && ($2 in begun) { printf "%.1f\n", $4 - begun[$2] }' "$work/steps.txt" | median)"
  done
  say "$profile"
  : >"$work/steps.txt"
  names=() preps=() cmds=()
  variant "wine: delete floor" floor_written "$winebin" "$win/bench/bench_floor.exe" "$list_w" 'C:\bench\floor' 1 delete
  variant "wine: silent uninstall" installed "$winebin" 'C:\bench\install\Uninstall.exe' -silent
  variant "wine: NSIS silent uninstall" nsis_installed bash bench/nsis-uninstall.sh "$winebin" 'C:\bench\nsis\Uninstall.exe' /S
  run_variants
  report "" "wine: delete floor" "wine: NSIS silent uninstall"
  peer_line $kind "wine: silent uninstall" "wine: NSIS silent uninstall"
  # The uninstall's two processes on one time line: each mark's median, in ms from the first
  # process's creation (p1: the process started from the install folder; p2: its copy).
  say "  silent uninstall by phase (median ms from the start of p1):"
  awk -F'\t' '$1 == "uninstall" {
      if ($3 == "process created" && (p1 == "" || ended)) { p1 = $2; base = $4; ended = 0; r++ }
      if ($2 == p1 && $3 == "ending") ended = 1
      key = ($2 == p1 ? "p1 " : "p2 ") $3
      if (!(key in at)) { at[key] = ++n; names[n] = key }
      vals[key] = vals[key] " " int($4 - base) }
    END { for (i = 1; i <= n; i++) print names[i] "\t" vals[names[i]] }' "$work/steps.txt" |
    while IFS=$'\t' read -r key vals; do say "    $(printf '%-22s' "$key") $(echo "$vals" | median)"; done
  clean_install
  clean_nsis
  rm -rf "$drive/floor" "$drive/zx" "$drive/program-$kind.zip" "$work/out"
done

# What does not grow with the payload: a process that does nothing, and the whole install and
# uninstall of the 8 KB sample package. A floor plus these is the least a target can come to.
kind=fixed app=Quillfetch nsis_app=$(nsis_of fixed)
say ""
say "fixed costs: a bare process, the 8 KB sample package (ours and NSIS's)"
: >"$work/empty.txt"
mkdir -p "$drive/empty"
names=() preps=() cmds=()
variant "wine: bare process" nothing "$winebin" "$win/bench/bench_floor.exe" "$(tav_winpath "$work/empty.txt")" 'C:\bench\empty' 1
variant "wine: silent install" clean_install "$winebin" "$work/dist/${app}Setup.exe" -silent -installpath 'C:\bench\install'
variant "wine: silent uninstall" installed "$winebin" 'C:\bench\install\Uninstall.exe' -silent
variant "wine: NSIS silent install" clean_nsis "$winebin" "$work/nsis/${nsis_app}Setup.exe" /S '/D=C:\bench\nsis'
variant "wine: NSIS silent uninstall" nsis_installed bash bench/nsis-uninstall.sh "$winebin" 'C:\bench\nsis\Uninstall.exe' /S
run_variants
report "" "wine: bare process"
clean_install
clean_nsis
: >"$work/steps.txt"
say "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

say ""
say "Ratios: host rows against unzip; wine rows against the floors named beside them."
say "Targets: small install <= 0.75x the one-thread write floor; large install <= 1.10x the inflate"
say "floor; small uninstall <= 1.00x the delete floor; host zip_extract <= 1.00x unzip; peak memory flat;"
say "each payload's install and uninstall <= 1.00x NSIS's (install moonshot 0.70x); the write floor <= NSIS's install."

# One line a target: met, missed, or not judged when its floor spread too much to compare with.
# A miss also says why (unless the fixed row is "-"): what the fixed cost leaves of the target for
# the payload's own work, against the fastest that work ran here (the lowest of the rows named).
verdict() { # what, kind, row, floor, most, fixed row, rows the payload's work is measured by...
  local row=${all_medians[$2|$3]} floor=${all_medians[$2|$4]} spread=${all_spreads[$2|$4]} r
  local what=$1 kind=$2 most=$5 fixed=${all_medians[fixed|$6]:-} lowest="" by="" f
  shift 6
  for f in "$@"; do
    if [ -z "$lowest" ] || awk -v a="${all_medians[$kind|$f]}" -v b="$lowest" 'BEGIN { exit !(a < b) }'; then
      lowest=${all_medians[$kind|$f]} by=${f#wine: }
    fi
  done
  r=$(ratio "$row" "$floor")
  if [ "$spread" -gt 30 ]; then say "  $what: ${r} (target <= ${most}x): not judged, the floor spread by $spread %"
  elif awk -v a="$row" -v b="$floor" -v m="$most" 'BEGIN { exit !(a / b <= m) }'; then say "  $what: ${r} (target <= ${most}x): met"
  elif [ -z "$fixed" ]; then say "  $what: ${r} (target <= ${most}x): missed"
  else
    say "  $what: ${r} (target <= ${most}x): missed;"
    say "    why: the target allows $(awk -v f="$floor" -v m="$most" 'BEGIN { printf "%.2f", f * m }') s; the fixed cost" \
        "($fixed s, the 8 KB sample) leaves $(awk -v f="$floor" -v m="$most" -v x="$fixed" 'BEGIN { printf "%.2f", f * m - x }') s" \
        "for work that takes at least $lowest s here ($by)"
  fi
}
say "Verdicts:"
verdict "small install against the one-thread write floor" small "wine: silent install" "wine: write floor, one thread" 0.75 \
  "wine: silent install" "wine: write floor, two threads" "wine: zip_extract alone"
verdict "large install against the inflate floor" large "wine: silent install" "wine: inflate floor" 1.10 \
  "wine: silent install" "wine: inflate floor" "wine: zip_extract alone"
verdict "small uninstall against the delete floor" small "wine: silent uninstall" "wine: delete floor" 1.00 \
  "wine: silent uninstall" "wine: delete floor"
# The peer: NSIS's time in the same rounds is the reference.
for kind in small large; do
  verdict "$kind install against NSIS" $kind "wine: silent install" "wine: NSIS silent install" 1.00 \
    "wine: silent install" "wine: write floor, two threads" "wine: zip_extract alone"
  verdict "$kind install against NSIS, moonshot" $kind "wine: silent install" "wine: NSIS silent install" 0.70 -
  verdict "$kind uninstall against NSIS" $kind "wine: silent uninstall" "wine: NSIS silent uninstall" 1.00 -
  verdict "$kind write floor against NSIS's install" $kind "wine: write floor, one thread" "wine: NSIS silent install" 1.00 -
done
small_peak=${all_peaks[small|wine: silent install]} large_peak=${all_peaks[large|wine: silent install]}
# "Flat": eight times the data may not cost a fifth more memory.
if [ $((large_peak * 5)) -le $((small_peak * 6)) ]; then flat=met; else flat=missed; fi
say "  install peak memory: small payload $small_peak MB, large payload $large_peak MB (target: flat): $flat"
# The overhead is the stub every installer starts with; the packer adds only the package to it.
stub=$(stat -c %s "$work/dist/packer/Setup.exe")
setup=$(stat -c %s "$work/dist/QuillfetchSetup.exe")
say "Installer overhead: the stub Setup.exe $((stub / 1024)) KB (goal <= 600 KB:" \
    "$([ "$stub" -le $((600 * 1024)) ] && echo met || echo missed)); QuillfetchSetup.exe $((setup / 1024)) KB"
kb() { echo "$(($(stat -c %s "$1") / 1024)) KB"; }
say "  NSIS beside it: its stub (zlib, amd64) $(kb /usr/share/nsis/Stubs/zlib-amd64-unicode), the sample" \
    "$(kb "$work/nsis/$(nsis_of fixed)Setup.exe"); the payloads' installers: small $(kb "$work/dist/BenchSmallSetup.exe")" \
    "(NSIS $(kb "$work/nsis/$(nsis_of small)Setup.exe")), large $(kb "$work/dist/BenchLargeSetup.exe")" \
    "(NSIS $(kb "$work/nsis/$(nsis_of large)Setup.exe"))"

# The download: each installer's bytes against NSIS's, zlib and LZMA solid; the targets are at
# most NSIS LZMA solid's bytes (moonshot 0.9x) while the install stays at most 0.5x NSIS zlib's time.
say ""
say "Installer sizes (bytes):"
size_of() { stat -c %s "$1"; }
for kind in small large fixed; do
  case $kind in small) app=BenchSmall ;; large) app=BenchLarge ;; fixed) app=Quillfetch ;; esac
  ours=$(size_of "$work/dist/${app}Setup.exe") zlib=$(size_of "$work/nsis/$(nsis_of $kind)Setup.exe")
  lzma=$(size_of "$work/nsis/$(nsis_of $kind)LzmaSetup.exe")
  printf '  %-6s ours %11d   NSIS zlib %11d (%s)   NSIS LZMA solid %11d (%s)\n' "$kind" "$ours" "$zlib" \
    "$(ratio "$ours" "$zlib")" "$lzma" "$(ratio "$ours" "$lzma")"
  all_medians[$kind|bytes]=$ours all_medians[$kind|lzma bytes]=$lzma all_spreads[$kind|lzma bytes]=0
done
say "Verdicts of the download:"
for kind in small large; do
  verdict "$kind installer's bytes against NSIS LZMA solid's" $kind bytes "lzma bytes" 1.00 -
  verdict "$kind installer's bytes against NSIS LZMA solid's, moonshot" $kind bytes "lzma bytes" 0.90 -
  verdict "$kind install against NSIS zlib's while smaller" $kind "wine: silent install" "wine: NSIS silent install" 0.50 -
done
# The real payloads (Wine's Windows programs, Python's standard library) from Debian's packages:
# with TAV_BENCH_REAL=1, or by hand with bench/real-payloads.sh.
if [ "${TAV_BENCH_REAL:-0}" = 1 ]; then
  say ""
  TAV_BENCH_DIR=$work TAV_BENCH_WINDOWS_BUILD=$win TAV_BENCH_DIST=$work/dist bash bench/real-payloads.sh "$runs"
fi
