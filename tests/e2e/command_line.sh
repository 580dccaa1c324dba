#!/usr/bin/env bash
# The installer's command line, as a user types it at a prompt or starts it from the desktop.
source "$(dirname "$0")/lib.sh"
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
export TAV_TEST_NO_WINDOW=1

# -help at a prompt: twenty-seven lines (the original fifteen with "-log", "-extract" and "-lang"
# before the empty last one, then the nine exit statuses), the second and the last empty.
run_console "$SETUP" -help
expect_status 0 "-help from a console"
mapfile -t lines <"$OUT_FILE"
if [ "${#lines[@]}" -eq 27 ] && [ "${lines[0]}" = "Avalabile Parameters:" ] && [ -z "${lines[1]}" ] &&
   [ "${lines[2]}" = "------------------------" ] && [ "${lines[13]}" = "-ad -> Auto-delete installer when closed" ] &&
   [ "${lines[14]}" = "-log <FILE> -> Append a log of the installation to FILE" ] &&
   [ "${lines[15]}" = "-extract <FOLDER> -> Write only the package's files into FOLDER (new or empty), install nothing" ] &&
   [ "${lines[16]}" = "-lang <CODE> -> Show the windows in the language CODE (en, de, fr, es, it, pt-BR, nl, pl, ru, tr, ja, zh-CN, ko)" ] &&
   [ "${lines[17]}" = "0 -> Exit status: success (also after -help)" ] &&
   [ "${lines[24]}" = "1638 -> Exit status: a newer version is installed" ] &&
   [ "${lines[25]}" = "1633 -> Exit status: this system is not supported (an older Windows than the application needs)" ] &&
   [ -z "${lines[26]}" ]; then pass "help text has twenty-seven lines, the statuses last"
else fail "help text: got ${#lines[@]} lines:"$'\n'"$OUT"; fi
statuses=$(printf '%s\n' "${lines[@]:17:9}" | sed 's/ ->.*//' | tr '\n' ' ')
[ "$statuses" = "0 1 2 32 112 1602 1618 1638 1633 " ] && pass "help lists every exit status" ||
  fail "help's statuses: $statuses"
expect_no_log_match "$DIALOG_LOG" '^window' "-help ends the program before any window"

# -help from the desktop: the Help dialog with the same text.
clear_logs
run_desktop "$SETUP" -help
expect_status 0 "-help from the desktop"
expect_log_match "$DIALOG_LOG" '^Help\|Avalabile Parameters:~~-{24}~-help -> Shows this information~.*~-ad -> Auto-delete installer when closed~-log <FILE> -> Append a log of the installation to FILE~-extract <FOLDER> -> [^~]*~-lang <CODE> -> [^~]*~0 -> Exit status: success \(also after -help\)~.*~1638 -> Exit status: a newer version is installed~1633 -> Exit status: this system is not supported \(an older Windows than the application needs\)~\|OK$' "Help dialog"
expect_no_out "no console lines from the desktop"

# "/" stands for "-"; option names are case-sensitive.
clear_logs
run_console "$SETUP" /start
expect_out_line "(!) Beginning instalation" "/start begins"
expect_out_line "(!) Installation type: normal" "/start is a normal install"
expect_log_match "$DIALOG_LOG" '^window\|StartPage=7 ' "/start opens the window on the installing page"
clear_logs
run_console "$SETUP" -Start -Silent
expect_no_out "-Start and -Silent match nothing"
expect_log_match "$DIALOG_LOG" '^window\|StartPage=2 ' "the window opens normally"

# -installpath: the folder that would hold the path must exist.
for args in "-installpath C:\\no\\such\\parent\\App" "-installpath"; do
  clear_logs
  # shellcheck disable=SC2086
  run_console "$SETUP" $args
  expect_status 2 "$args"
  expect_out_line "(!) Attention: The installation path provided is invalid!" "$args is refused"
  expect_no_log_match "$DIALOG_LOG" '^window' "$args ends before any window"
done
clear_logs
run_desktop "$SETUP" -installpath 'C:\no\such\parent\App'
expect_status 2 "invalid -installpath from the desktop"
expect_log_line "$DIALOG_LOG" "Error|The provided instalation path is invalid!|OK" "invalid path dialog"
clear_logs
run_console "$SETUP" -installpath 'C:\NewApp'
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPath=C:\\NewApp ' "a path whose parent exists is kept as given"

# -option ID VALUE.
declare -A option_cases=(
  ["-option 2 TRUE"]="Options=010"
  ["-option 2 yes"]="Options=000"
  ["-option 1 -1 -option 3 true"]="Options=101"
  ["-option 4 TRUE"]="Options=000"
  ["-option 3"]="Options=000"
)
for args in "${!option_cases[@]}"; do
  clear_logs
  # shellcheck disable=SC2086
  run_console "$SETUP" $args
  expect_status 0 "$args"
  expect_log_match "$DIALOG_LOG" "^window\\|.* ${option_cases[$args]} " "$args gives ${option_cases[$args]}"
done
clear_logs
run_console "$SETUP" -option two TRUE
expect_status 2 "-option two TRUE"
expect_out_line "<!> Error: The provided parameter is incorrect" "a non-numeric option id is refused"
clear_logs
run_desktop "$SETUP" -option two TRUE
expect_log_line "$DIALOG_LOG" "Error|The provided parameters are invalid!|OK" "option error dialog"

# The install type of a package that allows only one.
clear_logs
run_console "$SETUP" -alluser
expect_out_line "(!) Installation does not allow changing install type." "-alluser refused by a this-user package"
expect_log_match "$DIALOG_LOG" '^window\|.* InstallPick=2 ' "install type stays this-user"

# Finish actions and auto-delete are remembered for the window.
clear_logs
run_console "$SETUP" -startafterfinish -ad
expect_log_match "$DIALOG_LOG" '^window\|.* Finish=2 AutoDelete=1 ' "-startafterfinish -ad"
clear_logs
run_console "$SETUP" -startafterfinish -closeafterfinish
expect_log_match "$DIALOG_LOG" '^window\|.* Finish=1 ' "the later finish option counts"
finish
