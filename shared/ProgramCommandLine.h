#pragma once
// The command line as both programs read it: the run mode, "-help", "-ad", the mode's log line and
// the restart as administrator. Each program reads its own options and runs its own silent work.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "shared/ProgramEnd.h"

namespace tav::shared {

// The window, the window working at once ("-start"), or no window at all ("-silent").
enum class TRunMode { None, Normal, Silent };

// Arguments 1 to N as options are compared: a leading "/" reads as "-".
using TArguments = std::vector<std::wstring>;
TArguments ProgramArguments();

// The element at `index` is the value of "-log", which no option walk reads as an option.
bool IsLogValueAt(const TArguments& arguments, size_t index);
// The later of "-silent" and "-start" counts.
TRunMode RunModeOf(const TArguments& arguments);

// A help text: the lines both programs open with (the options they share), then `lines`, each
// ended by a carriage return.
std::wstring HelpTextOf(std::initializer_list<const wchar_t*> lines);
// Help lines of options both programs have, worded alike.
inline constexpr wchar_t HelpLineCloseAfterFinish[] =
    L"-closeafterfinish -> Close the installer after the installation is finnished";
inline constexpr wchar_t HelpLineAutoDelete[] = L"-ad -> Auto-delete installer when closed";
inline constexpr wchar_t HelpLineLang[] =
    L"-lang <CODE> -> Show the windows in the language CODE (en, de, fr, es, it, pt-BR, nl, pl, ru, tr, ja, zh-CN, ko)";
// The exit statuses, after the options in the same form, for the scripts and tools that start a program.
inline constexpr wchar_t HelpLineStatusSuccess[] = L"0 -> Exit status: success (also after -help)";
inline constexpr wchar_t HelpLineStatusFailed[] = L"1 -> Exit status: failed";
inline constexpr wchar_t HelpLineStatusInvalid[] = L"2 -> Exit status: invalid command line";
inline constexpr wchar_t HelpLineStatusInUse[] = L"32 -> Exit status: the application is running and could not be closed";
inline constexpr wchar_t HelpLineStatusDiskFull[] = L"112 -> Exit status: not enough disk space";
inline constexpr wchar_t HelpLineStatusCancelled[] = L"1602 -> Exit status: cancelled by the user";
inline constexpr wchar_t HelpLineStatusRunning[] = L"1618 -> Exit status: another install or uninstall is running";
inline constexpr wchar_t HelpLineStatusNewer[] = L"1638 -> Exit status: a newer version is installed";
inline constexpr wchar_t HelpLineStatusNotSupported[] = L"1633 -> Exit status: this system is not supported (an older Windows than the application needs)";

// What each program says where the two runs begin alike.
struct TRunStart {
    const wchar_t* WorkAtOnce;  // the "-start" mode's work in the log line: "installing"
    const wchar_t* Beginning;   // the first console line of a run with a mode
    std::wstring InstallType;   // for the log line: "this user", "all users"
    bool ForAllUsers;           // the installation needs administrator rights
    bool IsAdmin;
};
// "mode: ...; install type: ...; administrator: ...".
std::wstring ModeLineText(TRunMode mode, const TRunStart& start);

// A program's own option at `position` (1-based, for the values that follow it), its text `t`.
using TOwnOption = std::function<TProgramEnd(int position, const std::wstring& t)>;

class TCommandLine {
public:
    TCommandLine(TArguments arguments, bool fromConsole);
    // This process's arguments; whether it was started from a console is asked here, once.
    static TCommandLine OfProcess();

    bool FromConsole() const { return FFromConsole; }
    TRunMode Mode() const { return RunModeOf(FArguments); }

    // Walks the arguments in order: "-ad" sets `autoDelete`, "-help" answers with `helpText` (its
    // lines on the console, or the "Help" dialog) and asks for the end; every argument but "-help"
    // then goes to `own`, which ends the walk when it asks for the end. The value of "-log" goes
    // to neither.
    [[nodiscard]] TProgramEnd Walk(const std::wstring& helpText, bool& autoDelete, const TOwnOption& own) const;
    // After the walk: the mode's log line; an installation for all users without administrator
    // rights restarts elevated (said on the console) and asks for the end; with a mode, its first
    // console line.
    [[nodiscard]] TProgramEnd Begin(const TRunStart& start) const;

private:
    TArguments FArguments;
    bool FFromConsole;
};

} // namespace tav::shared
