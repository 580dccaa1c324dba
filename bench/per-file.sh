#!/usr/bin/env bash
# What each installed (and uninstalled) file costs, ours against NSIS, in measures that do not
# depend on the machine's load: bash bench/per-file.sh [ROUNDS]
#
# Uses what bench/run.sh built (run it first): the small payload's installers (5,000 files) and
# the 8 KB sample's (ours and NSIS's of the same payload). Each figure is the small payload's run
# minus the sample's, divided by the difference in files, so that the fixed cost of a run drops
# out:
#   - Wine server requests by request type, counted from the server's own trace (a server
#     started with WINEDEBUG=+server; bench/server-requests.py counts the run's processes only);
#   - system calls of the programs (strace -c -f) and of the Wine server (strace -c -p), in a run
#     without the trace;
#   - microseconds: the median wall time and CPU time (programs and server) of ROUNDS untraced
#     rounds (default 3), the variants taking turns.
# Settings: TAV_BENCH_DIR as for bench/run.sh; TAV_PER_FILE_OUT, the folder for the traces and
# counts (default $TAV_BENCH_DIR/per-file).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(cd "${TAV_BENCH_DIR:-$root/build/bench}" && pwd)
out=${TAV_PER_FILE_OUT:-$work/per-file}
rounds=${1:-3}
export TAV_WINE_ROOT=${TAV_WINE_ROOT:-$work/wine}
mkdir -p "$out"
for f in "$work/dist/BenchSmallSetup.exe" "$work/dist/QuillfetchSetup.exe" "$work/nsis/NsisSmallSetup.exe" \
         "$work/nsis/NsisSampleSetup.exe"; do
  [ -f "$f" ] || { echo "missing $f: run bench/run.sh first" >&2; exit 1; }
done
unset DISPLAY
source scripts/wine-env.sh
winebin=$(command -v wine64 || command -v wine)
drive=$WINEPREFIX/drive_c/bench
mkdir -p "$drive"
small_files=$(wc -l <"$work/pkg-small/files.txt")
sample_files=$(find "$work/windows/packages/Quillfetch/release/payload" -type f | wc -l)
per_file=$((small_files - sample_files))
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# --- the variants ----------------------------------------------------------------------------
# name: program, install or uninstall, payload; each has a preparation and a command.
variants=(ours-install-small ours-install-sample nsis-install-small nsis-install-sample
          ours-uninstall-small ours-uninstall-sample nsis-uninstall-small nsis-uninstall-sample)
setup_of() {
  case $1 in
    ours-*-small) echo "$work/dist/BenchSmallSetup.exe" ;;
    ours-*-sample) echo "$work/dist/QuillfetchSetup.exe" ;;
    nsis-*-small) echo "$work/nsis/NsisSmallSetup.exe" ;;
    *) echo "$work/nsis/NsisSampleSetup.exe" ;;
  esac
}
app_of() { case $1 in ours-*-small) echo BenchSmall ;; ours-*) echo Quillfetch ;; nsis-*-small) echo NsisSmall ;; *) echo NsisSample ;; esac; }
clean() {
  rm -rf "$drive/install" "$drive/nsis"
  "$winebin" reg delete "$key\\$(app_of "$1")" /f >/dev/null 2>&1 || true
}
install() {
  case $1 in
    ours-*) "$winebin" "$(setup_of "$1")" -silent -installpath 'C:\bench\install' >/dev/null 2>&1 ;;
    *) "$winebin" "$(setup_of "$1")" /S '/D=C:\bench\nsis' >/dev/null 2>&1 ;;
  esac
}
prepare() {
  clean "$1"
  case $1 in *-uninstall-*) install "$1" ;; esac
}
# The timed command, as an array in $cmd.
command_of() {
  case $1 in
    *-install-*) case $1 in
        ours-*) cmd=("$winebin" "$(setup_of "$1")" -silent -installpath 'C:\bench\install') ;;
        *) cmd=("$winebin" "$(setup_of "$1")" /S '/D=C:\bench\nsis') ;;
      esac ;;
    ours-*) cmd=("$winebin" 'C:\bench\install\Uninstall.exe' -silent) ;;
    *) cmd=(bash bench/nsis-uninstall.sh "$winebin" 'C:\bench\nsis\Uninstall.exe' /S) ;;
  esac
}

server_pid() {
  local pid dir
  dir=$(printf 'server-%x-%x' "0x$(stat -c %D "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
    if [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == */"$dir" ]]; then echo "$pid"; return; fi
  done
}
# A server of this prefix's own, started here (with $1 as its debug level: 1 traces every
# request), and the prefix warmed up.
start_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -f -p -d"$1" 2>"$out/server.txt" &
  server=$!
  tav_wine_init
  "$winebin" cmd /c exit >/dev/null 2>&1 || true
}
stop_server() {
  wineserver -k 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stop_server EXIT

# --- 1. server requests ----------------------------------------------------------------------
echo "Counting server requests (traced server)..."
start_server 1
for v in "${variants[@]}"; do
  prepare "$v"
  command_of "$v"
  from=$(stat -c %s "$out/server.txt")
  "${cmd[@]}" >/dev/null 2>&1 || echo "$v: exit status $?"
  sleep 0.2
  to=$(stat -c %s "$out/server.txt")
  python3 bench/server-requests.py "$out/server.txt" "$from" "$to" >"$out/requests-$v.txt"
done
clean ours-install-small; clean nsis-install-small
stop_server
rm -f "$out/server.txt"

# --- 2. system calls -------------------------------------------------------------------------
echo "Counting system calls..."
start_server 0
for v in "${variants[@]}"; do
  prepare "$v"
  command_of "$v"
  strace -c -q -p "$(server_pid)" -o "$out/server-syscalls-$v.txt" &
  tracer=$!
  sleep 0.5
  strace -c -q -f -o "$out/syscalls-$v.txt" "${cmd[@]}" >/dev/null 2>&1 || echo "$v: exit status $?"
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null || true
done
clean ours-install-small; clean nsis-install-small

# --- 3. time ---------------------------------------------------------------------------------
echo "Timing $rounds rounds..."
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat" 2>/dev/null || echo 0; }
declare -A walls cpus
for ((r = 0; r < rounds; r++)); do
  for v in "${variants[@]}"; do
    prepare "$v"
    command_of "$v"
    sync
    s0=$(cpu_of "$(server_pid)")
    start=$(date +%s.%N)
    NSIS_COPY_CPU_FILE=$out/copy-cpu /usr/bin/time -f '%U %S' -o "$out/cpu" "${cmd[@]}" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    s1=$(cpu_of "$(server_pid)")
    copy=0
    if [ -s "$out/copy-cpu" ]; then copy=$(cat "$out/copy-cpu"); rm -f "$out/copy-cpu"; fi
    walls[$v]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
    cpus[$v]+=" $(awk -v u="$(tail -1 "$out/cpu")" -v a="$s0" -v b="$s1" -v c="$copy" \
      'BEGIN { split(u, t, " "); printf "%.3f", t[1] + t[2] + (b - a) + c }')"
  done
done
clean ours-install-small; clean nsis-install-small
stop_server
trap - EXIT
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for v in "${variants[@]}"; do
  printf '%s\t%s\t%s\n' "$v" "$(echo "${walls[$v]}" | median)" "$(echo "${cpus[$v]}" | median)"
done >"$out/times.txt"

# --- the table -------------------------------------------------------------------------------
echo "Load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" "$per_file" "$small_files" "$sample_files" <<'EOF'
import os, re, sys
out, n, small, sample = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def requests(v):
    rows = [l.split("\t") for l in open(os.path.join(out, "requests-%s.txt" % v)).read().split("\n") if l]
    return {k: int(c) for k, c in rows}

def syscalls(name):
    calls = {}
    for line in open(os.path.join(out, name)):
        parts = line.split()
        if len(parts) >= 5 and re.match(r"^[\d.]+$", parts[0]) and parts[-1] != "total":
            calls[parts[-1]] = int(parts[3])
    return calls

times = {l.split("\t")[0]: (float(l.split("\t")[1]), float(l.split("\t")[2]))
         for l in open(os.path.join(out, "times.txt")).read().split("\n") if l}

def per(a, b):  # small minus sample, per file
    return (a - b) / n

for work in ("install", "uninstall"):
    ours = {k: requests("ours-%s-%s" % (work, k)) for k in ("small", "sample")}
    nsis = {k: requests("nsis-%s-%s" % (work, k)) for k in ("small", "sample")}
    names = set(ours["small"]) | set(nsis["small"]) | set(ours["sample"]) | set(nsis["sample"])
    names.discard("total")
    pf = lambda d, k: per(d["small"].get(k, 0), d["sample"].get(k, 0))
    print("\nSilent %s, per file (%s files minus the sample's %s):" % (work, small, sample))
    print("  %-28s %10s %10s" % ("", "ours", "NSIS"))
    print("  %-28s %10.2f %10.2f" % ("server requests", pf(ours, "total"), pf(nsis, "total")))
    rest_o = rest_n = 0.0
    for k in sorted(names, key=lambda k: -max(abs(pf(ours, k)), abs(pf(nsis, k)))):
        o, s = pf(ours, k), pf(nsis, k)
        if max(abs(o), abs(s)) >= 0.05:
            print("    %-26s %10.2f %10.2f" % (k, o, s))
        else:
            rest_o += o
            rest_n += s
    print("    %-26s %10.2f %10.2f" % ("(the others)", rest_o, rest_n))
    for label, prefix in (("system calls, programs", "syscalls"), ("system calls, server", "server-syscalls")):
        o = {k: syscalls("%s-ours-%s-%s.txt" % (prefix, work, k)) for k in ("small", "sample")}
        s = {k: syscalls("%s-nsis-%s-%s.txt" % (prefix, work, k)) for k in ("small", "sample")}
        tot = lambda d: per(sum(d["small"].values()), sum(d["sample"].values()))
        print("  %-28s %10.2f %10.2f" % (label, tot(o), tot(s)))
        top = set(o["small"]) | set(s["small"])
        cp = lambda d, k: per(d["small"].get(k, 0), d["sample"].get(k, 0))
        for k in sorted(top, key=lambda k: -max(cp(o, k), cp(s, k)))[:6]:
            print("    %-26s %10.2f %10.2f" % (k, cp(o, k), cp(s, k)))
    for i, label in ((0, "microseconds, wall"), (1, "microseconds, CPU")):
        o = per(times["ours-%s-small" % work][i], times["ours-%s-sample" % work][i]) * 1e6
        s = per(times["nsis-%s-small" % work][i], times["nsis-%s-sample" % work][i]) * 1e6
        print("  %-28s %10.0f %10.0f" % (label, o, s))
    print("  fixed cost (the sample's whole run): %d requests, %.2f s ours; %d requests, %.2f s NSIS" % (
        ours["sample"]["total"], times["ours-%s-sample" % work][0], nsis["sample"]["total"],
        times["nsis-%s-sample" % work][0]))
EOF
