#include "shared/ProgramConsole.h"

#include "shared/ProgramCommandLine.h"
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

bool SilentRequested() { return RunModeOf(ProgramArguments()) == TRunMode::Silent; }

} // namespace tav::shared
