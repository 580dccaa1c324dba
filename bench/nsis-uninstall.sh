#!/usr/bin/env bash
# Runs NSIS's uninstaller as the list of programs starts it and returns once its work is done:
# the first process copies the uninstaller to the temporary folder, starts the copy and ends at
# once, and the copy does the work. bash bench/nsis-uninstall.sh WINE UNINSTALLER ARGS...
# With NSIS_COPY_CPU_FILE set, the copy's CPU seconds go there (its last reading before it ended).
"$@"
status=$?
hz=$(getconf CLK_TCK)
cpu=0
# The copy's command line names its temporary folder ("~nsu*.tmp\Un.exe").
for pid in $(pgrep -f -- 'nsu[^ ]*\.tmp\\Un\.exe'); do
  last=0
  # Ended once it is gone or a zombie (nobody may be there to reap it).
  while read -r -a stat 2>/dev/null <"/proc/$pid/stat" && [ "${stat[2]}" != Z ]; do
    last=$((stat[13] + stat[14]))
    sleep 0.005
  done
  cpu=$((cpu + last))
done
if [ -n "${NSIS_COPY_CPU_FILE:-}" ]; then awk -v t="$cpu" -v hz="$hz" 'BEGIN { printf "%.3f\n", t / hz }' >"$NSIS_COPY_CPU_FILE"; fi
exit $status
