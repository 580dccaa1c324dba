#!/usr/bin/env bash
# The wizard's warm start: milliseconds from the process's start to the first painted wizard
# page, against a minimal Win32 window's first paint, in turns, on a virtual display.
# Usage: bash bench/first-paint.sh   (after a windows build; TAV_BENCH_RUNS rounds, default 15)
# Both programs measure in process: the system's creation time of the process to the end of
# the first paint. The first round of each warms the caches and is not counted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAV_BENCH_WINDOWS_BUILD:-$root/build/windows}
runs=${TAV_BENCH_RUNS:-15}
setup=$build/test-bin/QuillfetchSetup.exe
floor=$build/bench/bench_first_paint.exe
for f in "$setup" "$floor"; do [ -f "$f" ] || { echo "no $f: build the windows preset first" >&2; exit 1; }; done
export TAV_WINE_ROOT=${TAV_WINE_ROOT:-$root/build/bench/wine-first-paint}
source "$root/scripts/wine-env.sh"
unset DISPLAY
source "$root/scripts/xvfb.sh"
tav_wine_init
work=$(mktemp -d "$TAV_WINE_ROOT/first-paint.XXXXXX")
wizard_log=$work/wizard.txt floor_log=$work/floor.txt

once() {
  TAV_TEST_FIRST_PAINT=$(tav_winpath "$wizard_log") tav_wine "$setup" >/dev/null 2>&1 </dev/null
  tav_wine "$floor" "$(tav_winpath "$floor_log")" >/dev/null 2>&1 </dev/null
}
once
: >"$wizard_log"
: >"$floor_log"
for _ in $(seq "$runs"); do once; done

median() { sort -n "$1" | tr -d '\r' | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
w=$(median "$wizard_log")
f=$(median "$floor_log")
echo "first painted page, median of $runs (ms): wizard $w, minimal Win32 window $f"
awk -v w="$w" -v f="$f" 'BEGIN { printf "ratio %.2f (goal: at most 1.50)\n", w / f }'
wineserver -k 2>/dev/null || true
rm -rf "$work"
