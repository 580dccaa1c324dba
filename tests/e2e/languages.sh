#!/usr/bin/env bash
# The language the two windows speak: the display language Wine takes from LC_ALL (per process,
# so the run's prefix serves every case), "-lang" over it, the install's language in its report
# for the uninstaller, and the elevated restart's; console lines stay English throughout.
source "$(dirname "$0")/lib.sh"
export TAV_TEST_NO_WINDOW=1
SETUP=$TAV_TEST_BIN/QuillfetchSetup.exe
LOCAL=$(local_appdata)
INSTALL=$LOCAL/TavrenSoftware/Quillfetcher
uninstall_from() { # args...: as the list of programs starts it, from the install folder
  (cd "$INSTALL" && tav_wine "$(tav_winpath "$INSTALL/Uninstall.exe")" "$@" >/dev/null 2>&1)
}
window_language() { sed -n 's/^window|.* Language=\([^ ]*\) .*/\1/p' "$DIALOG_LOG" | tail -1 | tr -d '\r'; }

# The display language, then its primary language, then English; -lang over all of them.
declare -A display_cases=(
  [en_US.UTF-8]=en [de_DE.UTF-8]=de [de_AT.UTF-8]=de [ja_JP.UTF-8]=ja [pt_BR.UTF-8]=pt-BR
  [pt_PT.UTF-8]=pt-BR [zh_CN.UTF-8]=zh-CN [zh_TW.UTF-8]=zh-CN [ko_KR.UTF-8]=ko [et_EE.UTF-8]=en
)
for locale in "${!display_cases[@]}"; do
  clear_logs
  LC_ALL=$locale LANG=$locale run_desktop "$SETUP"
  [ "$(window_language)" = "${display_cases[$locale]}" ] && pass "display $locale: ${display_cases[$locale]}" ||
    fail "display $locale: expected ${display_cases[$locale]}, got '$(window_language)'"
done
for given in "ja ja" "pt-br pt-BR" "ZH-cn zh-CN" "en en"; do
  set -- $given
  clear_logs
  LC_ALL=de_DE.UTF-8 run_desktop "$SETUP" -lang "$1"
  [ "$(window_language)" = "$2" ] && pass "-lang $1 over a German display: $2" ||
    fail "-lang $1 over a German display: got '$(window_language)'"
done

# An unknown code is an invalid command line: said on the console in English, or in a dialog in
# the display language; nothing else happens.
clear_logs
LC_ALL=de_DE.UTF-8 run_console "$SETUP" -lang xx -silent
expect_status 2 "-lang xx"
expect_out_line "<!> Error: The language code xx is unknown. Known codes: en, de, fr, es, it, pt-BR, nl, pl, ru, tr, ja, zh-CN, ko" \
  "-lang xx is said on the console, in English"
expect_no_out_match() { grep -q 'Beginning' <<<"$OUT" && fail "$1" || pass "$1"; }
expect_no_out_match "-lang xx installs nothing"
clear_logs
LC_ALL=de_DE.UTF-8 run_desktop "$SETUP" -lang
expect_status 2 "-lang without a code"
expect_log_line "$DIALOG_LOG" "Fehler|Der Sprachcode  ist unbekannt. Bekannte Codes: en, de, fr, es, it, pt-BR, nl, pl, ru, tr, ja, zh-CN, ko|OK" \
  "-lang without a code: the dialog in the display language"
expect_no_log_match "$DIALOG_LOG" '^window' "-lang without a code opens no window"

# A package that offers en, de and ja: a display language it lacks gives English, -lang one it
# lacks is an invalid command line.
POLY=$TAV_TEST_BIN/PolyglotSetup.exe
for given in "fr_FR.UTF-8 en" "ja_JP.UTF-8 ja" "de_CH.UTF-8 de"; do
  set -- $given
  clear_logs
  LC_ALL=$1 run_desktop "$POLY"
  [ "$(window_language)" = "$2" ] && pass "offered en, de, ja; display $1: $2" ||
    fail "offered en, de, ja; display $1: got '$(window_language)'"
done
LC_ALL=ja_JP.UTF-8 run_console "$POLY" -lang fr
expect_status 2 "-lang fr where the package offers en, de, ja"
expect_out_line "<!> Error: The language code fr is unknown. Known codes: en, de, ja" "-lang fr names the codes offered"

# The help dialog speaks the language, its option names as typed; at a prompt the lines stay English.
clear_logs
run_desktop "$SETUP" -lang ja -help
expect_log_match "$DIALOG_LOG" '^ヘルプ\|使用できるパラメーター:~~-{24}~-help -> この情報を表示します~.*~-lang <CODE> -> ウィンドウを CODE の言語で表示します .*~1638 -> 終了コード: 新しいバージョンがインストール済み~1633 -> 終了コード: このシステムはサポートされていません [^~]*~\|OK$' \
  "the Help dialog in Japanese"
expect_log_match "$DIALOG_LOG" '~-extract <FOLDER> -> パッケージのファイルだけを FOLDER .*~112 -> 終了コード: ディスクの空き領域が不足しています~' \
  "the Help dialog's -extract and status 112 in Japanese"
LC_ALL=ja_JP.UTF-8 run_console "$SETUP" -help
expect_out_line "Avalabile Parameters:" "help at a prompt stays English"

# The checks before an install and -extract say their values inside the language's sentence.
clear_logs
run_desktop "$SETUP" -lang de -extract
expect_status 2 "-extract without a folder"
expect_log_line "$DIALOG_LOG" "Fehler|Der Ordner zum Entpacken kann nicht verwendet werden: Es wurde kein Ordner angegeben.|OK" \
  "-extract without a folder: the dialog in German, its reason too"
clear_logs
mkdir -p "$WINEPREFIX/drive_c/Disk Test"
TAV_TEST_FREE_BYTES=1 TAV_TEST_NO_WINDOW='' run_desktop "$SETUP" -lang de -start -closeafterfinish -installpath 'C:\Disk Test\Quill'
expect_status 112 "the window on a drive too full, in German"
expect_log_match "$DIALOG_LOG" '^Nicht genügend Speicherplatz\|Für die Installation in C:\\Disk Test\\Quill ist nicht genügend Speicherplatz vorhanden: Benötigt werden [0-9]+ MB, frei sind 1 MB\.\|OK$' \
  "the disk-space dialog in German, with the folder and the sizes"
rm -rf "$WINEPREFIX/drive_c/Disk Test"

# The elevated restart speaks what this process chose, from the display language too.
clear_logs
export TAV_TEST_SHELL_LOG=$(tav_winpath "$SHELL_LOG")
BOTH=$TAV_TEST_BIN/BothtypesSetup.exe
LC_ALL=pl_PL.UTF-8 TAV_TEST_NOT_ADMIN=1 TAV_TEST_SHELL_DRYRUN=1 run_console "$BOTH" -alluser -silent
expect_log_line "$SHELL_LOG" "runas|$(tav_winpath "$BOTH")|-alluser -force -lang pl -alluser -silent||shown" \
  "the elevated restart gets the display language's choice"
clear_logs
LC_ALL=pl_PL.UTF-8 TAV_TEST_NOT_ADMIN=1 TAV_TEST_SHELL_DRYRUN=1 run_console "$BOTH" -alluser -lang tr -silent
expect_log_line "$SHELL_LOG" "runas|$(tav_winpath "$BOTH")|-alluser -force -alluser -lang tr -silent||shown" \
  "a -lang given is passed on as it was"
unset TAV_TEST_SHELL_LOG

# An install in German: its console lines English, its report says de, and the uninstaller speaks
# German on an English display unless its own -lang says otherwise.
uninstall_from -silent 2>/dev/null
clear_logs
LC_ALL=en_US.UTF-8 run_console "$SETUP" -silent -lang de
expect_status 0 "a silent install with -lang de"
expect_out_line "(!) Installation successfull" "its console lines stay English"
grep -qx 'Language=de' <(tr -d '\r' <"$INSTALL/InstallReport.ini") && pass "the report says Language=de" ||
  fail "the report's language: $(grep Language "$INSTALL/InstallReport.ini")"
clear_logs
LC_ALL=en_US.UTF-8 uninstall_from
wait_for_chain "the uninstaller's window starts"
[ "$(window_language)" = de ] && pass "the uninstaller speaks the install's language" ||
  fail "the uninstaller's language: '$(window_language)'"
clear_logs
LC_ALL=en_US.UTF-8 uninstall_from -lang fr
wait_for_chain "the uninstaller's window starts with -lang"
[ "$(window_language)" = fr ] && pass "the uninstaller's -lang over the install's language" ||
  fail "the uninstaller's -lang fr: '$(window_language)'"
wait_for_chain "the uninstaller's window starts"

# A report whose language no table has is refused whole: nothing is removed.
sed -i 's/^Language=de/Language=xx/' "$INSTALL/InstallReport.ini"
(cd "$INSTALL" && tav_wine cmd /c Uninstall.exe -silent >"$SCRATCH/out" 2>/dev/null </dev/null)
STATUS=$?
OUT=$(tr -d '\r' <"$SCRATCH/out")
wait_for_chain "the refused report"
expect_status 1 "a report with Language=xx"
grep -q 'Language=xx' <<<"$OUT" && pass "the refusal names Language=xx" || fail "the refusal: $OUT"
[ -f "$INSTALL/Quillrun.exe" ] && pass "a refused report removes nothing" || fail "the refused report removed files"
sed -i 's/^Language=xx/Language=de/' "$INSTALL/InstallReport.ini"
uninstall_from -silent
wait_for_chain "the uninstall"
[ ! -e "$INSTALL/Quillrun.exe" ] && pass "the report in German uninstalls" || fail "the uninstall left the application"
finish
