#include <windows.h>

#include <vector>

#include "uninstaller/MainUnit.h"
#include "shared/MessageDialog.h"
#include "platform/Application.h"
#include "base/UniqueHandle.h"
#include "shared/Language.h"
#include "shared/PhaseTimes.h"
#include "shared/ProgramCommandLine.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "uninstaller/OwnPackage.h"
#include "uninstaller/UninstallerWindow.h"
#include "utilities/Console.h"
#include "shared/InstallReport.h"
#include "utilities/Paths.h"
#include "utilities/TestHooks.h"
#include "utilities/TextFunctions.h"

namespace uninstaller {

// Seventeen lines, each ended by a carriage return: split at them, eighteen pieces, the last empty.
// "-log" and "-lang" are this uninstaller's own, after the original ten; the exit statuses it can
// end with follow.
const std::wstring HelpText = tav::shared::HelpTextOf({
    tav::shared::HelpLineCloseAfterFinish,
    L"-keepappdata -> Set the install path",
    tav::shared::HelpLineAutoDelete,
    L"-r <filename> -> Load installer report",
    L"-log <FILE> -> Append a log of the uninstall to FILE",
    tav::shared::HelpLineLang,
    tav::shared::HelpLineStatusSuccess,
    tav::shared::HelpLineStatusFailed,
    tav::shared::HelpLineStatusInUse,
    tav::shared::HelpLineStatusCancelled,
    tav::shared::HelpLineStatusRunning,
});

void ShowMessageDialog(const std::wstring& title, const std::wstring& text) {
    tav::shared::ShowMessageDialog(title, text, tav::shared::TDialogButtons::Ok);
}

TProgramEnd EndWithError(const std::wstring& text) {
    // A silent run never opens a window: nobody may be there to close it.
    if (tav::shared::SilentRequested()) {
        ConsoleLine(L"<!> Error: " + text);
        return TProgramEnd::EndNow(1);
    }
    ShowMessageDialog(L"Error", text);
    return TProgramEnd::EndNow();
}

TProgramEnd EndWithError(const tav::shared::TSaid& text) {
    if (tav::shared::SilentRequested()) return EndWithError(text.English);
    tav::shared::ShowMessageDialog(tav::shared::Said(tav::texts::TText::DialogError), text,
                                   tav::shared::TDialogButtons::Ok);
    return TProgramEnd::EndNow();
}

namespace {

// The last file in the working directory whose relative path contains "InstallReport".
std::wstring ReportInWorkingDirectory() {
    std::wstring found;
    WIN32_FIND_DATAW fd;
    const base::UniqueFind find(FindFirstFileW(L".\\*", &fd));
    if (!find) return found;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring path = std::wstring(L".\\") + fd.cFileName;
        if (path.find(L"InstallReport") != std::wstring::npos) found = path;
    } while (FindNextFileW(find.get(), &fd));
    return found;
}

// A path a user typed or the working folder's listing gave, against the working folder; absolute
// paths keep their meaning.
std::wstring FromWorkingFolder(const std::wstring& path) {
    std::vector<wchar_t> full(MAX_PATH * 4);
    DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    const std::wstring absolute = n > 0 && n < full.size() ? tav::AbsolutePath(std::wstring(full.data(), n)) : L"";
    return absolute.empty() ? path : absolute;
}

} // namespace

// Folders compare in their one form, so that "C:\App", "c:/app/" and a short name agree.
bool InInstallFolder(const std::wstring& file) {
    const auto folder = tav::FolderPath::FromSystem(tav::ExtractFileDir(file));
    return folder && State().AppOptions.Folders.Install && *folder == *State().AppOptions.Folders.Install;
}

namespace {

std::wstring WindowStateText() {
    const auto& state = State();
    return L"StartPage=" + std::to_wstring(static_cast<int>(state.StartPage)) +
           L" AutoDelete=" + std::to_wstring(state.AutoDelete) +
           L" CloseAfterFinish=" + std::to_wstring(state.CloseAfterFinish) +
           L" RemoveProgramData=" + std::to_wstring(state.AppOptions.RemoveProgramData) +
           L" Language=" + tav::texts::CurrentLanguage().Code + L" Report=" + state.ReportPath;
}

void RunMainWindow() {
    auto* window = new TUninstaller(nullptr);
    platform::Application::Current()->SetMainForm(window);
    platform::Application::Current()->Run();
    delete window;
}

} // namespace

TProgramEnd ReadReport(const std::wstring& path) {
    // Missing installation keys keep what the reader holds already.
    tav::TInstallReport report = State().AppOptions;
    if (!tav::ReadInstallReportFile(path, report))
        return EndWithError(L"The installer report version is mismatched. Installation cannot continue");
    static_cast<tav::TInstallReport&>(State().AppOptions) = report;
    State().AppOptions.Folders = FoldersOf(report);
    // Messages and the log show a folder in the form the steps use; text with no absolute form
    // stays as written, so that the check can say which value it refuses.
    if (State().AppOptions.Folders.Install) State().AppOptions.InstallPath = State().AppOptions.Folders.Install->Text();
    if (State().AppOptions.Folders.Data) State().AppOptions.AppDataPath = State().AppOptions.Folders.Data->Text();
    return TProgramEnd::GoOn();
}

TProgramEnd LocateReport() {
    const int count = tav::ParamCount();
    for (int i = 1; i <= count; ++i)
        if (tav::ParamText(i) == L"-r" && !tav::shared::IsLogValue(i)) {
            State().ReportPath = tav::ParamText(i + 1);
            break;
        }
    if (State().ReportPath.empty())
        State().ReportPath =
            tav::IncludeTrailingPathDelimiter(tav::ExtractFileDir(tav::ExecutablePath())) + tav::InstallReportName;
    if (!tav::FileExists(State().ReportPath)) {
        const std::wstring found = ReportInWorkingDirectory();
        if (!found.empty()) State().ReportPath = found;
    }
    if (!tav::FileExists(State().ReportPath))
        return EndWithError(L"The uninstaller cannot start as there is no install report file avalabile");
    // Made absolute where it enters: the relaunched copy works from another folder, and the
    // private-profile functions look for a bare name in the Windows folder.
    State().ReportPath = FromWorkingFolder(State().ReportPath);
    if (const TProgramEnd end = ReadReport(State().ReportPath)) return end;
    const TAppOptions& options = State().AppOptions;
    tav::shared::LogLine(L"install report: " + State().ReportPath + L"; install folder: " + options.InstallPath +
                         L"; uninstall record: " + options.RegistryHIVE + L"\\" + options.RegistryRecord);
    State().AppOptions.RemoveProgramData = true;
    return TProgramEnd::GoOn();
}

namespace {

// However the program ends, the temporary copy does not stay behind.
[[noreturn]] void EndProgram(int status = 0) {
    tav::shared::MarkPhase(L"ending");
    tav::shared::LogConsoleState();
    tav::shared::LogLine(L"the uninstaller ends with status " + std::to_wstring(status));
    if (RunningAsTemporaryCopy()) {
        // The deleting command outlives this process: on the console of a terminal that closes
        // with the launcher it would be ended before it deletes anything.
        tav::sysconsole::Disconnect();
        tav::shared::ScheduleSelfDeletion();
    }
    ExitProcess(static_cast<UINT>(status));
}

// Everything before the window, in the order the uninstaller takes it.
TProgramEnd StartUp() {
    const tav::shared::TArguments arguments = tav::shared::ProgramArguments();
    const bool fromConsole = tav::sysconsole::ConsoleCalled();
    // Before anything is said; once the report is read, the language the install spoke.
    if (const TProgramEnd end = tav::shared::ChooseLanguage(arguments, nullptr, {}, fromConsole)) return end;
    State().IsAdmin = tav::IsAdministrator();
    if (const TProgramEnd end = LoadOwnPackage()) return end;
    if (const TProgramEnd end = LocateReport()) return end;
    if (const TProgramEnd end = tav::shared::ChooseLanguage(
            arguments, tav::texts::FindLanguage(State().AppOptions.Language), {}, fromConsole))
        return end;
    tav::shared::MarkPhase(L"report read");
    if (const TProgramEnd end = RelaunchFromTemp()) return end;
    // A launcher that waits for this copy's result ends only after it; one that does not is
    // waited for, so that its executable does not survive the uninstall.
    if (!LauncherWaits()) WaitForLauncherInInstallFolder();
    tav::shared::MarkPhase(L"launcher checked");
    return ParseCommandLine();
}

} // namespace

int UninstallerMain() {
    tav::shared::StartPhaseTimes(L"uninstall");
    tav::shared::MarkPhase(L"main entered");
    platform::Application application;
    tav::shared::MarkPhase(L"application");
    const int* release = tav::shared::ReleaseVersion;
    tav::shared::StartRunLog(L"Tavren Uninstaller " + tav::MakeVersion(release[0], release[1], release[2], 0).ToString());
    if (const TProgramEnd end = StartUp()) EndProgram(end.Status());
    // A test run without a window behaves as if the window opened and was closed at once.
    if (tav::testhooks::SuppressMainWindow(WindowStateText())) EndProgram(CloseApp().Status());
    RunMainWindow();
    EndProgram();
}

} // namespace uninstaller
