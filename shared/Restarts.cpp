#include "shared/Restarts.h"

#include <windows.h>

#include "shared/Language.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"

namespace tav::shared {

TProgramEnd RestartElevated(std::wstring prefix) {
    if (!prefix.empty()) prefix += L" ";
    // The elevated process speaks the language chosen here, also one the display language chose
    // (an administrator's account may have another).
    const std::wstring language = LanguageArgument(ProgramArguments()).Given
                                      ? L""
                                      : L"-lang " + std::wstring(texts::CurrentLanguage().Code) + L" ";
    const std::wstring params = prefix + L"-force " + language + ArgumentsPassedOn();
    const bool wait = SilentRequested();
    if (wait && sysconsole::ConsoleCalled()) sysconsole::HandOn();
    LogLine(L"restarting elevated: " + ExecutablePath() + L" " + params);
    const base::UniqueKernelHandle elevated = ShellStart(ExecutablePath(), true, params, true, L"");
    const DWORD startError = elevated ? ERROR_SUCCESS : GetLastError();
    if (wait && elevated) {
        const int status = WaitForExitStatus(elevated.get());
        LogLine(L"the elevated process ended with status " + std::to_wstring(status));
        return TProgramEnd::EndNow(status);
    }
    // A refused prompt: nothing was installed or removed, which a script must not read as success;
    // a declined one is the user's answer, told apart from a start that failed.
    if (wait && startError != ERROR_SUCCESS) {
        LogFailure(L"the elevated process could not be started", ExecutablePath(), startError);
        ConsoleLine(L"<!> Error: The restart as administrator was refused or failed, so nothing was done");
        return TProgramEnd::EndNow(startError == ERROR_CANCELLED ? kStatusCancelledByUser : kStatusFailed);
    }
    // The window gives way to the elevated copy; a declined prompt ends it as the user's answer.
    if (startError == ERROR_CANCELLED) return TProgramEnd::EndNow(kStatusCancelledByUser);
    Sleep(500);
    return TProgramEnd::EndNow();
}

void ScheduleSelfDeletion() {
    static bool scheduled = false;
    if (scheduled) return;
    scheduled = true;
    // By full path, also the delay: the command interpreter, like any program, would look in its
    // working folder first.
    const std::wstring params =
        L"/c \"\"" + SystemProgramPath(L"timeout.exe") + L"\" /t 3 && del \"" + ExecutablePath() + L"\"\"";
    LogLine(L"deleting itself once it has ended: " + ExecutablePath());
    ShellRun(SystemProgramPath(L"cmd.exe"), false, params, false, ExpandPath(L"%SYSTEMROOT%"));
}

} // namespace tav::shared
