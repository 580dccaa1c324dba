#include <windows.h>

#include "uninstaller/MainUnit.h"
#include "shared/PhaseTimes.h"
#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/TextFunctions.h"

namespace uninstaller {
namespace {

enum class UninstallMode { None, Normal, Silent };

TProgramEnd AnswerHelp(bool fromConsole) {
    if (fromConsole)
        tav::shared::PrintHelpLines(HelpText);
    else
        ShowMessageDialog(L"Help", HelpText);
    return TProgramEnd::EndNow();
}

TProgramEnd RunSilentUninstall() {
    ConsoleLine(L"(!) Uninstall type: silent");
    State().CloseAfterFinish = true;
    // Nothing is changed while another install or uninstall of the application runs, nor while
    // the application does: nobody is there to press Terminate All, so it is ended here. As in
    // the window, a failed step ends the run: the record stays for a retry.
    if (BeginUninstall() && EndRunningApplication())
        for (int step = 1; step <= 3 && !State().Failed; ++step) RunStep(step);
    ConsoleLine(State().Failed ? L"<!> Error: an error occured" : L"(!) Successfully uninstalled!");
    // A failed silent uninstall ends with status 1, so that scripts can tell (one that found
    // another at work, with the status package managers know); a launcher that waits ends with
    // it, and its executable goes afterwards.
    const int status = AnotherInstallRunning() ? tav::shared::kStatusAnotherInstallRunning : State().Failed ? 1 : 0;
    // The launcher ends on this result, and with it the terminal that started it may close its
    // console and end every process still attached: the clean-up below must not be one of them.
    tav::sysconsole::Disconnect();
    if (HandResultToLauncher(status)) {
        tav::shared::MarkPhase(L"result handed");
        tav::shared::LogLine(L"the result went to the process that started this copy");
        WaitForLauncherInInstallFolder();
        tav::shared::MarkPhase(L"launcher ended");
        if (!State().Failed) RemoveInstallFolderRest();
    }
    // The launcher has its result already; this process's own status tells the log what came after.
    return TProgramEnd::EndNow(State().Failed && status == 0 ? 1 : status);
}

} // namespace

TProgramEnd ParseCommandLine() {
    const bool fromConsole = tav::sysconsole::ConsoleCalled();
    UninstallMode mode = UninstallMode::None;
    const int count = tav::ParamCount();
    for (int i = 1; i <= count; ++i) {
        if (tav::shared::IsLogValue(i)) continue;
        const std::wstring t = tav::ParamText(i);
        if (t == L"-ad") State().AutoDelete = true;
        if (t == L"-help") return AnswerHelp(fromConsole);
        if (t == L"-start") mode = UninstallMode::Normal;
        if (t == L"-silent") mode = UninstallMode::Silent;
        if (t == L"-closeafterfinish") State().CloseAfterFinish = true;
        if (t == L"-keepappdata") State().AppOptions.RemoveProgramData = false;
    }
    tav::shared::LogLine(std::wstring(L"mode: ") +
                         (mode == UninstallMode::Silent   ? L"silent"
                          : mode == UninstallMode::Normal ? L"window, uninstalling at once (-start)"
                                                          : L"window") +
                         L"; install type: " + (State().AppOptions.UserInstall ? L"this user" : L"all users") +
                         L"; administrator: " + (State().IsAdmin ? L"yes" : L"no"));
    if (!State().AppOptions.UserInstall && !State().IsAdmin) {
        ConsoleLine(L"(!) Restarting as administrator");
        return RestartElevated(L"-alluser");
    }
    if (mode == UninstallMode::None) return TProgramEnd::GoOn();
    ConsoleLine(L"(!) Beginning uninstalation");
    if (State().AppOptions.UserInstall && !State().IsAdmin)
        ConsoleLine(L"(!) User Install Type: " + tav::BoolToText(State().IsAdmin));
    if (mode == UninstallMode::Silent) return RunSilentUninstall();
    ConsoleLine(L"(!) Uninstall type: normal");
    State().StartPage = TPage::Uninstall;
    return TProgramEnd::GoOn();
}

TProgramEnd RestartElevated(std::wstring prefix) {
    return TProgramEnd::EndNow(tav::shared::RestartElevated(std::move(prefix)));
}

} // namespace uninstaller
