# Sourced by every end-to-end script: the Wine prefix of the run, a scratch folder, and the
# helpers the scripts read like.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"
tav_wine_init
# Without a display of its own the run gets the virtual one the unit tests' wrapper starts.
tav_display

: "${TAV_TEST_BIN:?run through ctest}"
E2E_NAME=$(basename "$0" .sh)
SCRATCH=$(mktemp -d "${TAV_WINE_ROOT}/e2e-${E2E_NAME}.XXXXXX")
DIALOG_LOG=$SCRATCH/dialogs.log
SHELL_LOG=$SCRATCH/shell.log
FAILURES=0
OUT_FILE=$SCRATCH/out.txt

# Every program a test starts answers its dialogs and records them; nothing waits on a user.
export TAV_TEST_DIALOG_LOG=$(tav_winpath "$DIALOG_LOG")
export TAV_TEST_DIALOG_ANSWER=${TAV_TEST_DIALOG_ANSWER:-ok}

# Wine lacks "timeout", which the programs' delayed self-deletion runs.
if [ -f "$TAV_TEST_BIN/tools/timeout.exe" ] && [ ! -f "$WINEPREFIX/drive_c/windows/system32/timeout.exe" ]; then
  cp "$TAV_TEST_BIN/tools/timeout.exe" "$WINEPREFIX/drive_c/windows/system32/timeout.exe"
fi

# The sample package's record among the installing user's uninstall entries.
SAMPLE_KEY='HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Quillfetch'

# local_appdata: the prefix user's local application-data folder (a Unix path), where the sample installs.
local_appdata() { find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -path '*/AppData/Local' | head -1; }

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

# run_console EXE ARGS...: starts EXE from a command interpreter, as a user at a prompt would.
# Sets OUT (console text, without carriage returns; also in $OUT_FILE, trailing lines kept) and STATUS.
run_console() {
  local exe=$1; shift
  (cd "$(dirname "$exe")" && tav_wine cmd /c "$(basename "$exe")" "$@" >"$SCRATCH/out" 2>/dev/null </dev/null)
  STATUS=$?
  tr -d '\r' <"$SCRATCH/out" >"$OUT_FILE"
  OUT=$(cat "$OUT_FILE")
}

# run_desktop EXE ARGS...: starts EXE directly (no console parent). Sets OUT and STATUS.
run_desktop() {
  local exe=$1; shift
  tav_wine "$exe" "$@" >"$SCRATCH/out" 2>/dev/null </dev/null
  STATUS=$?
  tr -d '\r' <"$SCRATCH/out" >"$OUT_FILE"
  OUT=$(cat "$OUT_FILE")
}

# Wine hands the shell only the low 8 bits of a Windows exit status (1618 arrives as 82); a script
# that needs all of it reads %errorlevel% or the run's log.
expect_status() { # expected what
  if [ "$STATUS" = "$1" ] || { [ "$1" -gt 255 ] && [ "$STATUS" = $(($1 & 255)) ]; }; then pass "$2: status $1"
  else fail "$2: expected status $1, got $STATUS"; fi
}
expect_out_line() { # line what
  if grep -qxF -- "$1" <<<"$OUT"; then pass "$2"; else fail "$2: expected the line '$1' in:"$'\n'"$OUT"; fi
}
expect_no_out() { # what
  if [ -z "$OUT" ]; then pass "$1"; else fail "$1: expected no console output, got:"$'\n'"$OUT"; fi
}
expect_log_line() { # file line what
  if [ -f "$1" ] && grep -qxF -- "$2" "$1" ; then pass "$3"
  else fail "$3: expected the line '$2' in $1:"$'\n'"$(cat "$1" 2>/dev/null)"; fi
}
expect_log_match() { # file regex what
  if [ -f "$1" ] && grep -qE -- "$2" "$1"; then pass "$3"
  else fail "$3: expected a line matching '$2' in $1:"$'\n'"$(cat "$1" 2>/dev/null)"; fi
}
expect_no_log_match() { # file regex what
  if [ -f "$1" ] && grep -qE -- "$2" "$1"; then fail "$3: unexpected line matching '$2':"$'\n'"$(cat "$1")"
  else pass "$3"; fi
}
# Processes whose command line matches the pattern and that run in this test's Wine prefix (other
# runs on the machine have their own prefixes and are not ours to wait for).
prefix_pids() { # pattern
  local p
  for p in $(pgrep -f -i "$1"); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}

# key_exists KEY: whether the registry key is there. Only Wine's own "not found" answer counts as
# missing; any other failure of the query (a server that is just ending, say) is asked again, and
# said, so that a check never reports a key deleted because one query failed.
key_exists() {
  local try out
  for try in 1 2 3; do
    out=$(tav_wine reg query "$1" 2>&1 >/dev/null) && return 0
    grep -q 'Unable to find' <<<"$out" && return 1
    echo "note: reg query $1 failed (try $try): ${out:-no message}" >&2
    sleep 1
  done
  return 1
}

# reg_value KEY NAME: the data of one value of a registry key ("    Name    REG_TYPE    data" -> data).
# Asked once more when reg fails: under load a reg start has been seen to answer nothing once (a
# missing value then costs one more start).
reg_value() {
  local out _
  for _ in 1 2; do
    out=$(tav_wine reg query "$1" /v "$2" 2>/dev/null) && break
  done
  tr -d '\r' <<<"$out" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# wait_for_chain [WHAT [PATTERN]]: the uninstaller's temporary copy (by default any) ends on its own.
wait_for_chain() {
  local pattern=${2:-'uninstaller_temp\.exe'}
  for _ in $(seq 150); do [ -n "$(prefix_pids "$pattern")" ] || return 0; sleep 0.2; done
  fail "${1:+$1: }the uninstaller's temporary copy did not end"
}

clear_logs() { rm -f "$DIALOG_LOG" "$SHELL_LOG"; }

finish() {
  rm -rf "$SCRATCH"
  if [ "$FAILURES" -ne 0 ]; then echo "$FAILURES check(s) failed"; exit 1; fi
  echo "all checks passed"
  exit 0
}
