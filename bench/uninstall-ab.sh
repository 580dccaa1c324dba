#!/usr/bin/env bash
# A/B timing of the silent uninstall: bash bench/uninstall-ab.sh SETUP OLD.exe NEW.exe [ROUNDS]
# Each round installs SETUP silently to C:\bench\install, puts one of the two Uninstall.exe
# builds in place of the installed one and times `Uninstall.exe -silent` started from the install
# folder, old and new taking turns; the delete floor (bench_floor ... delete on the payload's
# list, $TAV_AB_LIST) runs in the same rounds, one thread (floor) and two (floor2). Prints median and minimum per variant with the
# load average, and, for builds configured with -DTAV_STEP_PROFILE=ON, where the median round's
# time went (each mark relative to the start of the timed command).
# Uses the Wine prefix under $TAV_WINE_ROOT (default build/wine of this worktree).
set -euo pipefail
cd "$(dirname "$0")/.."
setup=$1 old=$2 new=$3 rounds=${4:-5}
list=${TAV_AB_LIST:-build/bench/pkg-small/files.txt}
floor=${TAV_AB_FLOOR:-build/windows/bench/bench_floor.exe}
work=$(mkdir -p build/ab && cd build/ab && pwd)
unset DISPLAY
source scripts/wine-env.sh
tav_wine_init
winebin=$(command -v wine64 || command -v wine)
drive=$WINEPREFIX/drive_c/bench
mkdir -p "$drive"
cp "$old" "$work/old.exe"
cp "$new" "$work/new.exe"
list_w=$(tav_winpath "$(realpath "$list")")
export TAV_STEP_PROFILE_FILE
TAV_STEP_PROFILE_FILE=$(tav_winpath "$work/marks.txt")
app=$(basename "$setup" Setup.exe)

install() {
  rm -rf "$drive/install"
  "$winebin" reg delete "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app" /f >/dev/null 2>&1 || true
  "$winebin" "$setup" -silent -installpath 'C:\bench\install' >/dev/null 2>&1
}
now() { date +%s.%N; }
declare -A times
: >"$work/timeline.txt"
for ((r = 0; r < rounds; r++)); do
  for v in old new floor floor2; do
    if [ $v = floor ] || [ $v = floor2 ]; then
      rm -rf "$drive/floor"; mkdir -p "$drive/floor"
      "$winebin" "$floor" "$list_w" 'C:\bench\floor' 2 >/dev/null 2>&1
      sync; start=$(now)
      "$winebin" "$floor" "$list_w" 'C:\bench\floor' $([ $v = floor ] && echo 1 || echo 2) delete
      end=$(now)
    else
      install
      cp "$work/$v.exe" "$drive/install/Uninstall.exe"
      : >"$work/marks.txt"
      sync; start=$(now)
      "$winebin" 'C:\bench\install\Uninstall.exe' -silent >/dev/null 2>&1 || echo "$v: failed (status $?)"
      end=$(now)
      # Marks come from two processes; the second may still write after the first has ended.
      sleep 1
      if [ -d "$drive/install" ]; then echo "$v: the install folder is still there"; fi
      awk -F'\t' -v s="$start" -v e="$end" -v v="$v" -v r="$r" \
        '{ printf "%s\t%d\t%s\t%s\t%.0f\n", v, r, $2, $3, $4 - s * 1000 } END { printf "%s\t%d\t-\tcommand ended\t%.0f\n", v, r, (e - s) * 1000 }' \
        "$work/marks.txt" >>"$work/timeline.txt"
    fi
    times[$v]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
  done
  echo "round $((r + 1)): old${times[old]##* } new${times[new]##* } floor${times[floor]##* } floor2${times[floor2]##* }  load $(cut -d' ' -f1-3 /proc/loadavg)"
done
stats() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "median %.3f s  min %.3f s", v[int((NR + 1) / 2)], v[1] }'; }
for v in old new floor floor2; do printf '%-6s %s\n' "$v" "$(echo "${times[$v]}" | stats)"; done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# Each phase's median over the rounds, ms from the timed command's start (pid column dropped:
# the first process's marks come first in each round).
for v in old new; do
  echo "$v by phase (median ms since start; p1 = the process started, p2 = its temporary copy):"
  awk -F'\t' -v v="$v" '$1 == v {
      if ($3 == "-") { key = "   " $4 } else { if (!($2 SUBSEP $3 in proc)) { proc[$2, $3] = ++n[$2] } key = "p" proc[$2, $3] " " $4 }
      if (!(key in seen)) { seen[key] = ++order; names[order] = key }
      vals[key] = vals[key] " " $5 }
    END { for (i = 1; i <= order; i++) printf "%s\t%s\n", names[i], vals[names[i]] }' "$work/timeline.txt" |
    while IFS=$'\t' read -r key vals; do
      printf '  %-26s %s\n' "$key" "$(echo "$vals" | tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
    done
done
