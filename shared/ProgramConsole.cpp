/*
 * Sends program text to the run log and the console, and reads the silent mode from the command
 * line.
 */
#include "shared/ProgramConsole.h"

#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/Processes.h"
#include "utilities/TextFunctions.h"

namespace tav::shared {

void ConsoleLine(const std::wstring& text) {
    LogLine(text);
    if (sysconsole::ConsoleCalled()) sysconsole::QuickOutput(text);
}

void LogConsoleState() {
    if (Logging()) LogLine(L"console: " + sysconsole::Describe());
}

void PrintHelpLines(const std::wstring& helpText) {
    for (const auto& line : SplitText(helpText, L"\r")) {
        LogLine(line);
        // Unlike ConsoleLine, this prints without asking ConsoleCalled first.
        sysconsole::QuickOutput(line);
    }
    sysconsole::Disconnect();
}

bool SilentRequested() {
    bool silent = false;
    for (int i = 1; i <= ParamCount(); ++i) {
        // A log file named "-silent" must not switch the mode.
        if (IsLogValue(i)) continue;
        const std::wstring t = ParamText(i);
        // "-start -silent" gives true, "-silent -start" false.
        if (t == L"-silent") silent = true;
        if (t == L"-start") silent = false;
    }
    return silent;
}

} // namespace tav::shared
