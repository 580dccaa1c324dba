#include <windows.h>

#include "uninstaller/MainUnit.h"
#include "shared/PhaseTimes.h"
#include "shared/ProgramCommandLine.h"
#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/TextFunctions.h"

namespace uninstaller {
namespace {

TProgramEnd RunSilentUninstall() {
    ConsoleLine(L"(!) Uninstall type: silent");
    State().CloseAfterFinish = true;
    // Nothing is changed while another install or uninstall of the application runs, nor while
    // the application does: nobody is there to press Terminate All, so it is ended here. As in
    // the window, a failed step ends the run: the record stays for a retry.
    const bool begun = BeginUninstall();
    tav::shared::MarkPhase(L"report checked");
    if (begun && EndRunningApplication())
        for (int step = 1; step <= 3 && !State().Failed; ++step) RunStep(step);
    ConsoleLine(State().Failed ? L"<!> Error: an error occured" : L"(!) Successfully uninstalled!");
    // A failed silent uninstall ends with status 1, so that scripts can tell (one that found
    // another at work, with the status package managers know); a launcher that waits ends with
    // it, and its executable goes afterwards.
    const int status = AnotherInstallRunning()    ? tav::shared::kStatusAnotherInstallRunning
                       : State().ApplicationInUse ? tav::shared::kStatusApplicationInUse
                       : State().Failed           ? tav::shared::kStatusFailed
                                                  : 0;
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

// The uninstaller's own options; none of them ends the program.
TProgramEnd ApplyArgument(int, const std::wstring& t) {
    if (t == L"-closeafterfinish") State().CloseAfterFinish = true;
    if (t == L"-keepappdata") State().AppOptions.RemoveProgramData = false;
    return TProgramEnd::GoOn();
}

} // namespace

TProgramEnd ParseCommandLine() {
    const auto line = tav::shared::TCommandLine::OfProcess();
    if (const TProgramEnd end = line.Walk(HelpText, State().AutoDelete, ApplyArgument)) return end;
    const TUninstallerState& state = State();
    if (const TProgramEnd end = line.Begin({.WorkAtOnce = L"uninstalling",
                                            .Beginning = L"(!) Beginning uninstalation",
                                            .InstallType = state.AppOptions.UserInstall ? L"this user" : L"all users",
                                            .ForAllUsers = !state.AppOptions.UserInstall,
                                            .IsAdmin = state.IsAdmin}))
        return end;
    const tav::shared::TRunMode mode = line.Mode();
    if (mode == tav::shared::TRunMode::None) return TProgramEnd::GoOn();
    if (State().AppOptions.UserInstall && !State().IsAdmin)
        ConsoleLine(L"(!) User Install Type: " + tav::BoolToText(State().IsAdmin));
    if (mode == tav::shared::TRunMode::Silent) return RunSilentUninstall();
    ConsoleLine(L"(!) Uninstall type: normal");
    State().StartPage = TPage::Uninstall;
    return TProgramEnd::GoOn();
}

} // namespace uninstaller
