#!/usr/bin/env bash
# The wizard's warm start: milliseconds from the process's start to the first painted wizard
# page, against a minimal Win32 window's first paint, in turns, on a virtual display.
# Usage: bash bench/first-paint.sh   (after a windows build; TAV_BENCH_RUNS rounds, default 15)
#   TAV_BENCH_PROFILE=1 adds the wizard's start-up phases: the median of each phase's end, in
#   milliseconds from the process's start (a build configured with -DTAV_STEP_PROFILE=ON marks
#   them; others mark nothing).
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
wizard_log=$work/wizard.txt floor_log=$work/floor.txt profile_log=$work/profile.txt
profile=
[ "${TAV_BENCH_PROFILE:-0}" = 1 ] && profile=$(tav_winpath "$profile_log")

once() {
  TAV_TEST_FIRST_PAINT=$(tav_winpath "$wizard_log") TAV_STEP_PROFILE_FILE=$profile tav_wine "$setup" \
    >/dev/null 2>&1 </dev/null
  tav_wine "$floor" "$(tav_winpath "$floor_log")" >/dev/null 2>&1 </dev/null
}
once
: >"$wizard_log"
: >"$floor_log"
: >"$profile_log"
for _ in $(seq "$runs"); do once; done

load=$(cut -d' ' -f1-3 /proc/loadavg)
median() { sort -n "$1" | tr -d '\r' | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
w=$(median "$wizard_log")
f=$(median "$floor_log")
minimum() { sort -n "$1" | tr -d '\r' | head -1; }
echo "first painted page, median of $runs (ms): wizard $w, minimal Win32 window $f"
echo "minimum (ms): wizard $(minimum "$wizard_log"), minimal Win32 window $(minimum "$floor_log")"
echo "load average during the rounds: $load"
if [ -n "$profile" ]; then
  echo "wizard start-up phases, median end of each (ms from the process's start):"
  [ -s "$profile_log" ] || echo "  (none marked: configure the build with -DTAV_STEP_PROFILE=ON)"
  # Timing lines: program, process id, phase, milliseconds since 1970 (shared/PhaseTimes.h).
  tr -d '\r' <"$profile_log" | awk -F'\t' '
    $3 == "process created" { created[$2] = $4; next }
    !($2 in created) { next }
    { $1 = $3; $2 = $4 - created[$2] }
    !($1 in seen) { seen[$1] = 1; order[++n] = $1 }
    { v[$1, ++c[$1]] = $2 }
    END {
      for (i = 1; i <= n; i++) {
        k = order[i]; m = c[k]
        for (a = 1; a <= m; a++) s[a] = v[k, a]
        for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
        med = (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
        printf "  %8.1f  %s\n", med, k
      }
    }'
fi
awk -v w="$w" -v f="$f" 'BEGIN { printf "ratio %.2f (goal: at most 1.50)\n", w / f }'
wineserver -k 2>/dev/null || true
rm -rf "$work"
