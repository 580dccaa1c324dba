#include "shared/Restarts.h"

#include <windows.h>

#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"

namespace tav::shared {

int RestartElevated(std::wstring prefix) {
    if (!prefix.empty()) prefix += L" ";
    const std::wstring params = prefix + L"-force " + ArgumentsPassedOn();
    const bool wait = SilentRequested();
    if (wait && sysconsole::ConsoleCalled()) sysconsole::HandOn();
    LogLine(L"restarting elevated: " + ExecutablePath() + L" " + params);
    const platform::UniqueKernelHandle elevated = ShellStart(ExecutablePath(), true, params, true, L"");
    const DWORD error = GetLastError();
    if (wait && elevated) {
        const int status = WaitForExitStatus(elevated.get());
        LogLine(L"the elevated process ended with status " + std::to_wstring(status));
        return status;
    }
    if (wait) LogFailure(L"the elevated process could not be started", ExecutablePath(), error);
    Sleep(500);
    return 0;
}

void ScheduleSelfDeletion() {
    static bool scheduled = false;
    if (scheduled) return;
    scheduled = true;
    const std::wstring params = L"/c \"timeout /t 3 && del \"" + ExecutablePath() + L"\"\"";
    LogLine(L"deleting itself once it has ended: " + ExecutablePath());
    ShellRun(L"cmd", false, params, false, ExpandPath(L"%SYSTEMROOT%"));
}

} // namespace tav::shared
