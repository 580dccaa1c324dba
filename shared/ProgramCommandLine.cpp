#include "shared/ProgramCommandLine.h"

#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "shared/Restarts.h"
#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/Processes.h"

namespace tav::shared {
namespace {

// The options the walk and the mode read, in the order both help texts name them.
constexpr wchar_t kHelpTextOpening[] =
    L"Avalabile Parameters:\r"
    L"\r"
    L"------------------------\r"
    L"-help -> Shows this information\r"
    L"-silent -> Installs the program in the background with no GUI\r"
    L"-start -> Starts the instalation process after opening the program\r";

TProgramEnd AnswerHelp(const std::wstring& helpText, bool fromConsole) {
    if (fromConsole)
        PrintHelpLines(helpText);
    else
        ShowMessageDialog(L"Help", helpText, TDialogButtons::Ok);
    return TProgramEnd::EndNow();
}

} // namespace

TArguments ProgramArguments() {
    TArguments arguments;
    const int count = ParamCount();
    for (int i = 1; i <= count; ++i) arguments.push_back(ParamText(i));
    return arguments;
}

bool IsLogValueAt(const TArguments& arguments, size_t index) {
    return index >= 1 && index < arguments.size() && arguments[index - 1] == L"-log";
}

TRunMode RunModeOf(const TArguments& arguments) {
    TRunMode mode = TRunMode::None;
    for (size_t k = 0; k < arguments.size(); ++k) {
        if (IsLogValueAt(arguments, k)) continue;
        if (arguments[k] == L"-start") mode = TRunMode::Normal;
        if (arguments[k] == L"-silent") mode = TRunMode::Silent;
    }
    return mode;
}

std::wstring HelpTextOf(std::initializer_list<const wchar_t*> lines) {
    std::wstring text = kHelpTextOpening;
    for (const wchar_t* line : lines) text += std::wstring(line) + L"\r";
    return text;
}

std::wstring ModeLineText(TRunMode mode, const TRunStart& start) {
    const std::wstring name = mode == TRunMode::Silent   ? L"silent"
                              : mode == TRunMode::Normal ? L"window, " + std::wstring(start.WorkAtOnce) + L" at once (-start)"
                                                         : L"window";
    return L"mode: " + name + L"; install type: " + start.InstallType + L"; administrator: " +
           (start.IsAdmin ? L"yes" : L"no");
}

TCommandLine::TCommandLine(TArguments arguments, bool fromConsole)
    : FArguments(std::move(arguments)), FFromConsole(fromConsole) {}

TCommandLine TCommandLine::OfProcess() { return TCommandLine(ProgramArguments(), sysconsole::ConsoleCalled()); }

TProgramEnd TCommandLine::Walk(const std::wstring& helpText, bool& autoDelete, const TOwnOption& own) const {
    for (size_t k = 0; k < FArguments.size(); ++k) {
        if (IsLogValueAt(FArguments, k)) continue;
        const std::wstring& t = FArguments[k];
        if (t == L"-ad") autoDelete = true;
        if (t == L"-help") return AnswerHelp(helpText, FFromConsole);
        if (const TProgramEnd end = own(static_cast<int>(k) + 1, t)) return end;
    }
    return TProgramEnd::GoOn();
}

TProgramEnd TCommandLine::Begin(const TRunStart& start) const {
    const TRunMode mode = Mode();
    LogLine(ModeLineText(mode, start));
    if (start.ForAllUsers && !start.IsAdmin) {
        ConsoleLine(L"(!) Restarting as administrator");
        return RestartElevated(L"-alluser");
    }
    if (mode != TRunMode::None) ConsoleLine(start.Beginning);
    return TProgramEnd::GoOn();
}

} // namespace tav::shared
