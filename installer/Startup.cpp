#include <windows.h>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "shared/PhaseTimes.h"
#include "shared/ProgramCommandLine.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "utilities/Paths.h"
#include "utilities/SingleInstance.h"
#include "utilities/TestHooks.h"
#include "utilities/Utf8.h"

namespace installer {

TAppOptions AppOptions;
TInstallOptions InstallOptions;
TPreviousInstall PreviousInstall;
bool ForceMode = false;
bool IsAdmin = false;
bool AutoDelete = false;
tav::TVersionRec InstallerVersion = tav::MakeVersion(tav::shared::ReleaseVersion[0], tav::shared::ReleaseVersion[1],
                                                    tav::shared::ReleaseVersion[2], 0);
tav::TVersionRec ReportVersion = tav::MakeVersion(1, 0, 0, 0);
int StepCounter = 0;
bool Failed = false;
TFinishAction FinishAction = TFinishAction::None;
std::wstring TitleSuffix;
uint8_t StartPage = 2;
uint8_t CurrentPage = 0;
std::wstring TempFolder;
tav::TProcess FoundProcess;

// Fifteen lines, each ended by a carriage return: split at them, the text gives sixteen pieces,
// the second and the last empty. "-log" is this installer's own, after the original fourteen.
const std::wstring HelpText = tav::shared::HelpTextOf({
    L"-startafterfinish -> Starts the program after the installation is finished",
    tav::shared::HelpLineCloseAfterFinish,
    L"-installpath <PATH> -> Set the install path",
    L"-option <ID> TRUE/FALSE -> Set a option to a boolean value",
    L"-user -> Install application for this user",
    L"-force -> Force multiple instances of the installer, also bypasses dialog confirmations",
    L"-alluser -> Install application for all users",
    tav::shared::HelpLineAutoDelete,
    L"-log <FILE> -> Append a log of the installation to FILE",
});

std::wstring TAppOptions::ExeLocation() const {
    return tav::IncludeTrailingPathDelimiter(InstallPathText()) + ExeOfPath;
}

std::optional<TInstallFolder> InstallFolderFromOutside(const std::wstring& text) {
    auto folder = tav::FolderPath::FromOutside(text);
    if (!folder) return std::nullopt;
    return TInstallFolder{*std::move(folder), !text.empty() && (text.back() == L'\\' || text.back() == L'/')};
}

std::wstring InstallPathText() { return InstallOptions.InstallPath ? InstallOptions.InstallPath->Text() : L""; }

namespace {

tav::TVersionRec PackageVersion(const tav::pack::PackageSettings& pkg, int32_t build) {
    return tav::MakeVersion(static_cast<int32_t>(pkg.Version[0]), static_cast<int32_t>(pkg.Version[1]),
                            static_cast<int32_t>(pkg.Version[2]), build);
}

} // namespace

void ConfigureInstaller() {
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    AppOptions.AppName = tav::Utf8ToWide(pkg.AppName);
    AppOptions.AppFullName = tav::Utf8ToWide(pkg.AppFullName);
    InstallOptions.InstallPathAll = InstallFolderFromOutside(L"%PROGRAMFILES%\\" + AppOptions.AppName + L"\\");
    InstallOptions.InstallPathUser =
        InstallFolderFromOutside(tav::AppDataFolder(AppOptions.AppFullName, true, false, tav::AppDataKind::Local));
    AppOptions.AppDataPath = tav::shared::DataFolderPath(AppOptions.AppName);
    AppOptions.Publisher = tav::Utf8ToWide(pkg.Publisher);
    AppOptions.ProgramVersion = PackageVersion(pkg, static_cast<int32_t>(pkg.Version[3]));
    AppOptions.HelpLink = tav::Utf8ToWide(pkg.HelpLink);
    AppOptions.SupportLink = tav::Utf8ToWide(pkg.SupportLink);
    AppOptions.UpdateLink = tav::Utf8ToWide(pkg.UpdateLink);
    InstallOptions.CanBeRun = true;
    AppOptions.ExeOfPath = tav::Utf8ToWide(pkg.Executable);
    for (int i = 0; i < 3; ++i) {
        AppOptions.OptionCaptions[i] = tav::Utf8ToWide(pkg.Options[i]);
        AppOptions.ExtensionCaptions[i] = tav::Utf8ToWide(pkg.Extensions[i]);
    }
    InstallOptions.InstallSupport = static_cast<TInstallSupport>(pkg.InstallSupport);
    InstallOptions.EnableUninstaller = pkg.EnableUninstaller;
    InstallOptions.AddRecordToRegistry = pkg.AddRecordToRegistry;
    InstallOptions.AllowCustomPath = pkg.AllowCustomPath;
    InstallOptions.AllowOptions = pkg.AllowOptions;
    InstallOptions.AllowExtensions = pkg.AllowExtensions;
    InstallOptions.AllowCreateShortcut = pkg.AllowCreateShortcut;
    InstallOptions.HasEULA = pkg.HasEula;
    if (InstallOptions.AllowCreateShortcut) {
        InstallOptions.CreateDesktop = true;
        InstallOptions.CreateStartMenu = true;
    }
    switch (InstallOptions.InstallSupport) {
    case TInstallSupport::Both: InstallOptions.InstallPick = TInstallPick::Unset; break;
    case TInstallSupport::AllUser: InstallOptions.InstallPick = TInstallPick::AllUser; break;
    case TInstallSupport::ThisUser: InstallOptions.InstallPick = TInstallPick::User; break;
    }
}

namespace {

// A second copy from the same path runs only when "-force" is among its arguments.
TProgramEnd CheckSingleInstance() {
    if (!tav::AnotherInstanceRunning()) return TProgramEnd::GoOn();
    for (int i = 1; i <= tav::ParamCount(); ++i)
        if (tav::ParamText(i) == L"-force") {
            ForceMode = true;
            break;
        }
    if (ForceMode) return TProgramEnd::GoOn();
    ShowMessageDialog(L"Program is already running", L"A instance of the installer is already running.",
                      TDialogButtons::Ok);
    return TProgramEnd::EndNow();
}

// The status the program ends with, as the log tells it.
int Ends(int status) {
    tav::shared::LogConsoleState();
    tav::shared::LogLine(L"the installer ends with status " + std::to_wstring(status));
    return status;
}

// Ends the process at once with the given status (0 unless a safety rule says otherwise).
[[noreturn]] void EndProgram(int status) { ExitProcess(static_cast<UINT>(Ends(status))); }

// Everything before the window, in the order the installer takes it.
TProgramEnd StartUp() {
    IsAdmin = tav::IsAdministrator();
    if (const TProgramEnd end = CheckSingleInstance()) return end;
    ConfigureInstaller();
    if (const TProgramEnd end = DetectPreviousInstall()) return end;
    return ParseCommandLine();
}

// What the window would open with, for the tests' record.
std::wstring WindowStateText() {
    return L"StartPage=" + std::to_wstring(StartPage) +
           L" InstallPick=" + std::to_wstring(static_cast<int>(InstallOptions.InstallPick)) +
           L" InstallPath=" + InstallPathText() +
           L" Options=" + std::to_wstring(InstallOptions.Option1) + std::to_wstring(InstallOptions.Option2) +
           std::to_wstring(InstallOptions.Option3) + L" Finish=" + std::to_wstring(static_cast<int>(FinishAction)) +
           L" AutoDelete=" + std::to_wstring(AutoDelete) + L" ForceMode=" + std::to_wstring(ForceMode) +
           L" Title=" + AppOptions.AppFullName + TitleSuffix;
}

} // namespace

int InstallerMain() {
    tav::shared::StartPhaseTimes(L"install");
    tav::shared::MarkPhase(L"main entered");
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    tav::shared::StartRunLog(L"Tavren Installer " + InstallerVersion.ToString() + L" for " +
                             tav::Utf8ToWide(pkg.AppFullName) + L" " + PackageVersion(pkg, 0).ToString());
    if (const TProgramEnd end = StartUp()) EndProgram(end.Status());
    tav::shared::MarkPhase(L"start-up checks");
    if (tav::testhooks::SuppressMainWindow(WindowStateText())) return Ends(0);
    return Ends(RunInstallerWindow());
}

} // namespace installer
