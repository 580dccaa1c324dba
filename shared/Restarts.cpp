#include "shared/Restarts.h"

#include <windows.h>

#include "shared/ProgramConsole.h"
#include "utilities/Console.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"

namespace tav::shared {

int RestartElevated(std::wstring prefix) {
    if (!prefix.empty()) prefix += L" ";
    const std::wstring params = prefix + L"-force " + AllParamsText();
    const bool wait = SilentRequested();
    if (wait && sysconsole::ConsoleCalled()) sysconsole::HandOn();
    const platform::UniqueKernelHandle elevated = ShellStart(ExecutablePath(), true, params, true, L"");
    if (wait && elevated) return WaitForExitStatus(elevated.get());
    Sleep(500);
    return 0;
}

void ScheduleSelfDeletion() {
    static bool scheduled = false;
    if (scheduled) return;
    scheduled = true;
    const std::wstring params = L"/c \"timeout /t 3 && del \"" + ExecutablePath() + L"\"\"";
    ShellRun(L"cmd", false, params, false, ExpandPath(L"%SYSTEMROOT%"));
}

} // namespace tav::shared
