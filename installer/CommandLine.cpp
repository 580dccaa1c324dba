#include <windows.h>

#include "installer/MainUnit.h"
#include "shared/Restarts.h"
#include "utilities/Console.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

namespace installer {
namespace {

enum class InstallMode { None, Normal, Silent };

// An invalid command line ends the program with status 2, so that scripts can tell it apart.
constexpr int kInvalidCommandLine = 2;

void PrintHelpAndEnd(bool fromConsole) {
    if (fromConsole)
        tav::shared::PrintHelpLines(HelpText);
    else
        ShowMessageDialog(L"Help", HelpText, TDialogButtons::Ok);
    EndProgram();
}

void PickInstallType(TInstallPick pick) {
    if (InstallOptions.InstallSupport != TInstallSupport::Both) {
        ConsoleLine(L"(!) Installation does not allow changing install type.");
        return;
    }
    InstallOptions.InstallPick = pick;
}

// The folder that would contain the path must exist; the path itself need not. A path with no
// absolute form (relative, drive-relative, an unknown variable) would land wherever the program
// happens to run, so it is invalid, as is a drive root, which no folder contains.
void ApplyInstallPath(const std::wstring& given, bool fromConsole) {
    const std::wstring path = InstallFolderFromOutside(given);
    const std::wstring absolute = tav::AbsolutePath(path);
    if (!absolute.empty() && !tav::IsRootPath(absolute) && tav::DirectoryExists(tav::ExtractFileDir(absolute))) {
        InstallOptions.InstallPath = path;
        return;
    }
    if (fromConsole)
        ConsoleLine(L"(!) Attention: The installation path provided is invalid!");
    else
        ShowMessageDialog(L"Error", L"The provided instalation path is invalid!", TDialogButtons::Ok);
    EndProgram(kInvalidCommandLine);
}

void ApplyOption(const std::wstring& id, const std::wstring& value, bool fromConsole) {
    int32_t n = 0;
    try {
        n = tav::StrToInt(id);
    } catch (const tav::EConvertError&) {
        if (fromConsole)
            ConsoleLine(L"<!> Error: The provided parameter is incorrect");
        else
            ShowMessageDialog(L"Error", L"The provided parameters are invalid!", TDialogButtons::Ok);
        EndProgram(kInvalidCommandLine);
    }
    const bool on = tav::TextToBool(value);
    if (n == 1) InstallOptions.Option1 = on;
    if (n == 2) InstallOptions.Option2 = on;
    if (n == 3) InstallOptions.Option3 = on;
}

void RunSilentInstall() {
    MakeTempFolder();
    for (int step = 1; step <= 5 && !Failed; ++step) {
        StepCounter = step;
        RunStep(step);
    }
    ConsoleLine(Failed ? L"(!) Installation has failed" : L"(!) Installation successfull");
    RunFinishAction();
    // Every finish action of a silent install ends the program; this is the backstop.
    EndProgram(Failed ? 1 : 0);
}

} // namespace

void ParseCommandLine() {
    const bool fromConsole = tav::sysconsole::ConsoleCalled();
    InstallMode mode = InstallMode::None;
    const int count = tav::ParamCount();
    for (int i = 1; i <= count; ++i) {
        const std::wstring t = tav::ParamText(i);
        if (t == L"-ad") AutoDelete = true;
        if (t == L"-help") PrintHelpAndEnd(fromConsole);
        if (t == L"-startafterfinish") FinishAction = TFinishAction::StartApp;
        if (t == L"-user") PickInstallType(TInstallPick::User);
        if (t == L"-alluser") PickInstallType(TInstallPick::AllUser);
        if (t == L"-closeafterfinish") FinishAction = TFinishAction::Close;
        if (t == L"-start") mode = InstallMode::Normal;
        if (t == L"-silent") mode = InstallMode::Silent;
        if (t == L"-installpath") ApplyInstallPath(tav::ParamStr(i + 1), fromConsole);
        if (t == L"-option") ApplyOption(tav::ParamStr(i + 1), tav::ParamStr(i + 2), fromConsole);
    }
    if (InstallOptions.InstallPick == TInstallPick::AllUser && !IsAdmin) {
        ConsoleLine(L"(!) Restarting as administrator");
        RestartElevated(L"-alluser");
    }
    if (mode == InstallMode::None) return;
    ConsoleLine(L"(!) Beginning instalation");
    if (mode == InstallMode::Normal) {
        ConsoleLine(L"(!) Installation type: normal");
        StartPage = 7;
        return;
    }
    ConsoleLine(L"(!) Installation type: silent");
    FinishAction = TFinishAction::Close;
    RunSilentInstall();
}

// The new process gets ForceMode: this one still holds the single-instance marker meanwhile.
void RestartElevated(std::wstring prefix) { EndProgram(tav::shared::RestartElevated(std::move(prefix))); }

void RunFinishAction() {
    switch (FinishAction) {
    case TFinishAction::Close: CloseInstaller(); break;
    case TFinishAction::StartApp: StartAppAndClose(); break;
    case TFinishAction::None: break;
    }
}

void StartAppAndClose() {
    if (InstallOptions.CanBeRun) {
        const std::wstring exe = AppOptions.ExeLocation();
        tav::ShellRun(exe, true, L"", false, tav::ExtractFileDir(exe));
        Sleep(500);
    }
    CloseInstaller();
}

void CloseInstaller() {
    if (AutoDelete) tav::shared::ScheduleSelfDeletion();
    // With the window shown, its close handling ends the program; without one it ends here.
    // A failed install reports status 1.
    if (CloseMainWindow()) return;
    EndProgram(Failed ? 1 : 0);
}

} // namespace installer
