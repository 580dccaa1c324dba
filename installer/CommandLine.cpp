#include <windows.h>

#include "installer/DiskSpace.h"
#include "installer/InstallFolderCheck.h"
#include "installer/MainUnit.h"
#include "installer/RunningApp.h"
#include "shared/ProgramCommandLine.h"
#include "shared/Restarts.h"
#include "shared/RunLog.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

namespace installer {
namespace {

// An invalid command line ends the program with status 2, so that scripts can tell it apart.
constexpr int kInvalidCommandLine = tav::shared::kStatusInvalidCommandLine;

void PickInstallType(TInstallPick pick) {
    if (State().InstallOptions.InstallSupport != TInstallSupport::Both) {
        ConsoleLine(L"(!) Installation does not allow changing install type.");
        return;
    }
    State().InstallOptions.InstallPick = pick;
}

// The folder that would contain the path must exist; the path itself need not. A path with no
// absolute form (relative, drive-relative, an unknown variable) would land wherever the program
// happens to run, so it is invalid, as is a drive root, which no folder contains. So is a folder
// the uninstaller could never remove the installation from.
TProgramEnd ApplyInstallPath(const std::wstring& given, bool fromConsole) {
    const auto path = InstallFolderFromOutside(given);
    const auto parent = path ? path->Folder.Parent() : std::nullopt;
    const std::wstring refused = parent ? RefusedInstallFolder(path->Folder) : L"";
    if (!refused.empty()) tav::shared::LogLine(L"-installpath refused: " + refused);
    if (parent && parent->IsFolder() && refused.empty()) {
        State().InstallOptions.InstallPath = path;
        return TProgramEnd::GoOn();
    }
    if (fromConsole)
        ConsoleLine(L"(!) Attention: The installation path provided is invalid!");
    else
        ShowMessageDialog(L"Error", L"The provided instalation path is invalid!", TDialogButtons::Ok);
    return TProgramEnd::EndNow(kInvalidCommandLine);
}

TProgramEnd ApplyOption(const std::wstring& id, const std::wstring& value, bool fromConsole) {
    int32_t n = 0;
    try {
        n = tav::StrToInt(id);
    } catch (const tav::EConvertError&) {
        if (fromConsole)
            ConsoleLine(L"<!> Error: The provided parameter is incorrect");
        else
            ShowMessageDialog(L"Error", L"The provided parameters are invalid!", TDialogButtons::Ok);
        return TProgramEnd::EndNow(kInvalidCommandLine);
    }
    const bool on = tav::TextToBool(value);
    if (n == 1) State().InstallOptions.Option1 = on;
    if (n == 2) State().InstallOptions.Option2 = on;
    if (n == 3) State().InstallOptions.Option3 = on;
    return TProgramEnd::GoOn();
}

const wchar_t* InstallTypeName(TInstallPick pick) {
    switch (pick) {
    case TInstallPick::User: return L"this user";
    case TInstallPick::AllUser: return L"all users";
    default: return L"not chosen yet";
    }
}

TProgramEnd RunSilentInstall() {
    // Before anything is changed, the temporary folder included; no finish action follows, so
    // "-ad" keeps the installer for another try.
    if (!TakeInstallLock()) {
        ConsoleLine(L"(!) Installation has failed");
        return TProgramEnd::EndNow(tav::shared::kStatusAnotherInstallRunning);
    }
    ChooseDefaultInstallFolder();
    if (EndApplicationInInstallFolder()) MakeTempFolder();
    for (int step = 1; step <= 5 && !State().Failed; ++step) {
        State().StepCounter = step;
        RunStep(step);
    }
    EndInstall();
    ConsoleLine(State().Failed ? L"(!) Installation has failed" : L"(!) Installation successfull");
    // Every finish action of a silent install ends the program; this is the backstop.
    if (const TProgramEnd end = RunFinishAction()) return end;
    return TProgramEnd::EndNow(State().Failed ? 1 : 0);
}

// The installer's own option at position `i`; what it says that ends the program, in the order given.
TProgramEnd ApplyArgument(int i, const std::wstring& t, bool fromConsole) {
    if (t == L"-startafterfinish") State().FinishAction = TFinishAction::StartApp;
    if (t == L"-user") PickInstallType(TInstallPick::User);
    if (t == L"-alluser") PickInstallType(TInstallPick::AllUser);
    if (t == L"-closeafterfinish") State().FinishAction = TFinishAction::Close;
    if (t == L"-installpath") return ApplyInstallPath(tav::ParamStr(i + 1), fromConsole);
    if (t == L"-option") return ApplyOption(tav::ParamStr(i + 1), tav::ParamStr(i + 2), fromConsole);
    return TProgramEnd::GoOn();
}

} // namespace

TProgramEnd ParseCommandLine() {
    const auto line = tav::shared::TCommandLine::OfProcess();
    const auto own = [&line](int i, const std::wstring& t) { return ApplyArgument(i, t, line.FromConsole()); };
    if (const TProgramEnd end = line.Walk(HelpText, State().AutoDelete, own)) return end;
    const TInstallPick pick = State().InstallOptions.InstallPick;
    if (const TProgramEnd end = line.Begin({.WorkAtOnce = L"installing",
                                            .Beginning = L"(!) Beginning instalation",
                                            .InstallType = InstallTypeName(pick),
                                            .ForAllUsers = pick == TInstallPick::AllUser,
                                            .IsAdmin = State().IsAdmin}))
        return end;
    const tav::shared::TRunMode mode = line.Mode();
    if (mode == tav::shared::TRunMode::None) return TProgramEnd::GoOn();
    if (mode == tav::shared::TRunMode::Normal) {
        ConsoleLine(L"(!) Installation type: normal");
        State().StartPage = TPage::Installing;
        return TProgramEnd::GoOn();
    }
    ConsoleLine(L"(!) Installation type: silent");
    State().FinishAction = TFinishAction::Close;
    return RunSilentInstall();
}

TProgramEnd RunFinishAction() {
    switch (State().FinishAction) {
    case TFinishAction::Close: return CloseInstaller();
    case TFinishAction::StartApp: return StartAppAndClose();
    case TFinishAction::None: break;
    }
    return TProgramEnd::GoOn();
}

TProgramEnd StartAppAndClose() {
    if (State().InstallOptions.CanBeRun) {
        const std::wstring exe = State().AppOptions.ExeLocation();
        tav::ShellRun(exe, true, L"", false, tav::ExtractFileDir(exe));
        Sleep(500);
    }
    return CloseInstaller();
}

TProgramEnd CloseInstaller() {
    if (State().AutoDelete) tav::shared::ScheduleSelfDeletion();
    // With the window shown, its close handling ends the program; without one the program ends.
    // A failed install reports status 1.
    if (CloseMainWindow()) return TProgramEnd::GoOn();
    return TProgramEnd::EndNow(AnotherInstallRunning() ? tav::shared::kStatusAnotherInstallRunning
                               : ApplicationWasInUse() ? tav::shared::kStatusApplicationInUse
                               : DiskWasFull()         ? tav::shared::kStatusDiskFull
                               : State().Failed        ? 1
                                                       : 0);
}

} // namespace installer
