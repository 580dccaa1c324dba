#!/usr/bin/env bash
# The fixed costs alone, A/B: bash bench/fixed-costs.sh [ROUNDS] SETUP.exe [SETUP2.exe ...]
# Each round runs, for every installer given (in turns), its silent install into C:\bench\fixed
# and then the silent uninstall of what it installed, started from the install folder as the list
# of installed programs starts it, and times both from the outside. With the sample package
# (dist/QuillfetchSetup.exe, 8 KB of payload) that is what every install and uninstall pays
# whatever its payload: process starts, the loaded libraries, the checks, the record, the
# shortcuts, the uninstaller's temporary copy. A bare Wine process start (bench_floor.exe with
# nothing to do) runs in the same rounds as the reference. Prints median and minimum of each.
# The uninstall is timed until it ends and until the install folder is gone (its copy removes the
# folder after handing its status on). The self-deletion of the uninstaller's copy runs after
# that: the rounds wait for it untimed, so that it neither overlaps the next round nor goes uncounted in
# the prefix (its copy must be gone). Uses the prefix under $TAV_WINE_ROOT (default
# build/fixed-costs/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=5
if [[ ${1:-} =~ ^[0-9]+$ ]]; then rounds=$1; shift; fi
[ $# -ge 1 ] || { echo "usage: $0 [ROUNDS] SETUP.exe [SETUP2.exe ...]" >&2; exit 2; }
work=$(mkdir -p build/fixed-costs && cd build/fixed-costs && pwd)
floor=${TAV_FIXED_FLOOR:-build/windows/bench/bench_floor.exe}
export TAV_WINE_ROOT=${TAV_WINE_ROOT:-$work/wine}
unset DISPLAY
source scripts/wine-env.sh
tav_wine_init
winebin=$(command -v wine64 || command -v wine)
drive=$WINEPREFIX/drive_c/bench
mkdir -p "$drive"
names=()
for i in $(seq 1 $#); do
  cp "${!i}" "$work/setup$i.exe"
  names+=("$(basename "${!i}")#$i")
done
now() { date +%s.%N; }
declare -A times
app_of() { basename "$1" Setup.exe; }
# The temporary copy's folder as the uninstaller sees it.
temp_copy=$(tav_wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')
temp_copy=$(tav_wine winepath -u "$temp_copy\\uninstaller_temp.exe" 2>/dev/null)

for ((r = 0; r < rounds; r++)); do
  if [ -f "$floor" ]; then
    start=$(now)
    "$winebin" "$floor" >/dev/null 2>&1 || true
    times[floor]+="$(echo "$(now) - $start" | bc) "
  fi
  for i in $(seq 1 $#); do
    app=$(app_of "${!i}")
    rm -rf "$drive/fixed"
    "$winebin" reg delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app" /f >/dev/null 2>&1 || true
    sync; start=$(now)
    "$winebin" "$work/setup$i.exe" -silent -installpath 'C:\bench\fixed' >/dev/null 2>&1 ||
      echo "round $r ${names[i-1]}: the install failed (status $?)"
    times[install$i]+="$(echo "$(now) - $start" | bc) "
    sync; start=$(now)
    "$winebin" 'C:\bench\fixed\Uninstall.exe' -silent >/dev/null 2>&1 ||
      echo "round $r ${names[i-1]}: the uninstall failed (status $?)"
    times[uninstall$i]+="$(echo "$(now) - $start" | bc) "
    # The copy hands its status on before its last clean-up: the folder goes a moment later.
    for _ in $(seq 1 500); do [ -e "$drive/fixed" ] || break; sleep 0.01; done
    times[gone$i]+="$(echo "$(now) - $start" | bc) "
    [ ! -e "$drive/fixed" ] || echo "round $r ${names[i-1]}: the install folder is still there"
    # The copy's delayed self-deletion (a few seconds), untimed.
    for _ in $(seq 1 50); do [ -e "$temp_copy" ] || break; sleep 0.2; done
    [ ! -e "$temp_copy" ] || echo "round $r ${names[i-1]}: the uninstaller's copy is still there"
  done
done

stats() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {m = NR % 2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "median %.3f s, min %.3f s (%d rounds)", m, a[1], NR}'; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "${times[floor]:-}" ] || echo "bare process start: $(echo "${times[floor]}" | stats)"
for i in $(seq 1 $#); do
  echo "${names[i-1]}: silent install $(echo "${times[install$i]}" | stats)"
  echo "${names[i-1]}: silent uninstall $(echo "${times[uninstall$i]}" | stats)"
  echo "${names[i-1]}: silent uninstall until the folder is gone $(echo "${times[gone$i]}" | stats)"
done
