#!/usr/bin/env bash
# A/B of a few command variants on a shared machine: the variants take turns within each round,
# so that a change in load hits them alike; prints per variant the median and minimum wall time,
# the median CPU time of the process and of the Wine server it talks to, and the load average
# of each round. Compare figures from one run only.
#
#   bash bench/alternate.sh ROUNDS PREPARE 'LABEL::COMMAND' 'LABEL::COMMAND' ...
#
# PREPARE runs (untimed) before every variant, e.g. removing the last output. Each COMMAND is
# a program run through env, so settings may lead: 'big buffers::SIZE=4194304 wine64 tool.exe'.
# Wine programs use the prefix of scripts/wine-env.sh (TAV_WINE_ROOT), started here once.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n 2,11p "$0"; exit 2; }
rounds=$1 prepare=$2
shift 2
source scripts/wine-env.sh
tav_wine_init
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT

# CPU seconds used so far by the Wine server of this prefix (0 when none runs).
server_cpu() {
  local pid dir
  dir=$(printf 'server-%x-%x' "0x$(stat -c %D "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
    if [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == */"$dir" ]]; then
      awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / hz }' "/proc/$pid/stat"
      return
    fi
  done
  echo 0
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

labels=() commands=() walls=() cpus=() servers=()
for v in "$@"; do
  labels+=("${v%%::*}")
  commands+=("${v#*::}")
done
loads=""
for ((r = 0; r < rounds; r++)); do
  loads+=" $(cut -d' ' -f1 /proc/loadavg)"
  for i in "${!labels[@]}"; do
    eval "$prepare"
    sync
    s0=$(server_cpu)
    start=$(date +%s.%N)
    eval "/usr/bin/time -f '%U %S' -o '$cpu_file' env ${commands[$i]}" >/dev/null
    end=$(date +%s.%N)
    s1=$(server_cpu)
    walls[$i]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
    cpus[$i]+=" $(awk '{ printf "%.2f", $1 + $2 }' "$cpu_file")"
    servers[$i]+=" $(awk -v a="$s0" -v b="$s1" 'BEGIN { printf "%.2f", (b >= a ? b - a : b) }')"
  done
done
printf '%d rounds; load average (1 min) at each round:%s\n' "$rounds" "$loads"
printf '  %-36s %8s %8s %8s %8s\n' variant median min cpu server
for i in "${!labels[@]}"; do
  printf '  %-36s %7ss %7ss %7ss %7ss\n' "${labels[$i]}" "$(echo "${walls[$i]}" | median)" \
    "$(echo "${walls[$i]}" | tr ' ' '\n' | grep . | sort -g | head -1)" \
    "$(echo "${cpus[$i]}" | median)" "$(echo "${servers[$i]}" | median)"
done
