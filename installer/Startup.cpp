#include <windows.h>

#include "installer/Extract.h"
#include "installer/MainUnit.h"
#include "installer/OptionalParts.h"
#include "installer/PackageConfig.h"
#include "installer/PackageLanguages.h"
#include "shared/Language.h"
#include "installer/Requirements.h"
#include "shared/PhaseTimes.h"
#include "shared/ProgramCommandLine.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "utilities/AppNames.h"
#include "utilities/Console.h"
#include "utilities/Paths.h"
#include "utilities/SingleInstance.h"
#include "utilities/TestHooks.h"
#include "utilities/Utf8.h"

namespace installer {

// Twenty-six lines, each ended by a carriage return: split at them, the text gives twenty-seven
// pieces, the second and the last empty. "-log", "-extract" and "-lang" are this installer's own,
// after the original fourteen; the exit statuses follow.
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
    L"-extract <FOLDER> -> Write only the package's files into FOLDER (new or empty), install nothing",
    tav::shared::HelpLineLang,
    tav::shared::HelpLineStatusSuccess,
    tav::shared::HelpLineStatusFailed,
    tav::shared::HelpLineStatusInvalid,
    tav::shared::HelpLineStatusInUse,
    tav::shared::HelpLineStatusDiskFull,
    tav::shared::HelpLineStatusCancelled,
    tav::shared::HelpLineStatusRunning,
    tav::shared::HelpLineStatusNewer,
    tav::shared::HelpLineStatusNotSupported,
});

// Joined anew on each call from the current install path, so a path chosen later is followed.
// ExeOfPath is appended as it stands and therefore has to be relative to the install folder.
std::wstring TAppOptions::ExeLocation() const {
    return tav::IncludeTrailingPathDelimiter(InstallPathText()) + ExeOfPath;
}

// A text that FolderPath refuses gives nullopt, which callers have to expect. The second member
// keeps whether the text ended in a delimiter: "C:\Apps\Demo\" gives true, "C:\Apps\Demo" false.
std::optional<TInstallFolder> InstallFolderFromOutside(const std::wstring& text) {
    auto folder = tav::FolderPath::FromOutside(text);
    if (!folder) return std::nullopt;
    // The empty test has to come first, since back() on an empty string is undefined.
    return TInstallFolder{*std::move(folder), !text.empty() && (text.back() == L'\\' || text.back() == L'/')};
}

std::wstring InstallPathText() { return State().InstallOptions.InstallPath ? State().InstallOptions.InstallPath->Text() : L""; }

namespace {

tav::TVersionRec PackageVersion(const tav::pack::PackageSettings& pkg, int32_t build) {
    return tav::MakeVersion(static_cast<int32_t>(pkg.Version[0]), static_cast<int32_t>(pkg.Version[1]),
                            static_cast<int32_t>(pkg.Version[2]), build);
}

} // namespace

void ConfigureInstaller() {
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    State().AppOptions.AppName = tav::Utf8ToWide(pkg.AppName);
    State().AppOptions.AppFullName = tav::Utf8ToWide(pkg.AppFullName);
    // The packer writes both; a configuration made without it (the tests') takes the same defaults.
    State().AppOptions.AppId = pkg.AppId.empty() ? State().AppOptions.AppName : tav::Utf8ToWide(pkg.AppId);
    State().AppOptions.PublisherFolder = pkg.PublisherFolder.empty() ? tav::FolderSafeName(tav::Utf8ToWide(pkg.Publisher))
                                                                     : tav::Utf8ToWide(pkg.PublisherFolder);
    State().InstallOptions.InstallPathAll = InstallFolderFromOutside(L"%PROGRAMFILES%\\" + State().AppOptions.AppName + L"\\");
    State().InstallOptions.InstallPathUser = InstallFolderFromOutside(
        tav::shared::PublisherFolderPath(State().AppOptions.PublisherFolder) + State().AppOptions.AppFullName + L"\\");
    State().AppOptions.AppDataPath =
        tav::shared::DataFolderPath(State().AppOptions.AppName, State().AppOptions.PublisherFolder);
    State().AppOptions.Publisher = tav::Utf8ToWide(pkg.Publisher);
    State().AppOptions.ProgramVersion = PackageVersion(pkg, static_cast<int32_t>(pkg.Version[3]));
    State().AppOptions.HelpLink = tav::Utf8ToWide(pkg.HelpLink);
    State().AppOptions.SupportLink = tav::Utf8ToWide(pkg.SupportLink);
    State().AppOptions.UpdateLink = tav::Utf8ToWide(pkg.UpdateLink);
    State().InstallOptions.CanBeRun = true;
    State().AppOptions.ExeOfPath = tav::Utf8ToWide(pkg.Executable);
    for (int i = 0; i < 3; ++i) {
        State().AppOptions.OptionCaptions[i] = tav::Utf8ToWide(pkg.Options[i]);
        State().AppOptions.ExtensionCaptions[i] = tav::Utf8ToWide(pkg.Extensions[i]);
    }
    State().InstallOptions.InstallSupport = static_cast<TInstallSupport>(pkg.InstallSupport);
    State().InstallOptions.EnableUninstaller = pkg.EnableUninstaller;
    State().InstallOptions.AddRecordToRegistry = pkg.AddRecordToRegistry;
    State().InstallOptions.AllowCustomPath = pkg.AllowCustomPath;
    State().InstallOptions.AllowOptions = pkg.AllowOptions;
    State().InstallOptions.AllowExtensions = pkg.AllowExtensions;
    State().InstallOptions.AllowCreateShortcut = pkg.AllowCreateShortcut;
    State().InstallOptions.HasEULA = pkg.HasEula;
    ApplyPartDefaults();
    if (State().InstallOptions.AllowCreateShortcut) {
        State().InstallOptions.CreateDesktop = true;
        State().InstallOptions.CreateStartMenu = true;
    }
    switch (State().InstallOptions.InstallSupport) {
    case TInstallSupport::Both: State().InstallOptions.InstallPick = TInstallPick::Unset; break;
    case TInstallSupport::AllUser: State().InstallOptions.InstallPick = TInstallPick::AllUser; break;
    case TInstallSupport::ThisUser: State().InstallOptions.InstallPick = TInstallPick::User; break;
    }
}

namespace {

// A second copy from the same path runs only when "-force" is among its arguments.
TProgramEnd CheckSingleInstance() {
    if (!tav::AnotherInstanceRunning()) return TProgramEnd::GoOn();
    for (int i = 1; i <= tav::ParamCount(); ++i)
        if (tav::ParamText(i) == L"-force") {
            State().ForceMode = true;
            break;
        }
    if (State().ForceMode) return TProgramEnd::GoOn();
    ShowMessageDialog(L"Program is already running", L"A instance of the installer is already running.",
                      TDialogButtons::Ok);
    // Nothing was installed: a tool that reads the status must not take this for success.
    return TProgramEnd::EndNow(tav::shared::kStatusAnotherInstallRunning);
}

// The status the program ends with, as the log tells it.
int Ends(int status) {
    // Logged ahead of the status line; the status is handed back so that callers can log and
    // return in one expression.
    tav::shared::LogConsoleState();
    tav::shared::LogLine(L"the installer ends with status " + std::to_wstring(status));
    return status;
}

// Ends the process at once with the given status (0 unless a safety rule says otherwise).
[[noreturn]] void EndProgram(int status) { ExitProcess(static_cast<UINT>(Ends(status))); }

// Everything before the window, in the order the installer takes it.
TProgramEnd StartUp() {
    // Before anything is said, the start-up's own questions included.
    if (const TProgramEnd end = tav::shared::ChooseLanguage(tav::shared::ProgramArguments(), nullptr, OfferedLanguages(),
                                                            tav::sysconsole::ConsoleCalled()))
        return end;
    State().IsAdmin = tav::IsAdministrator();
    if (const TProgramEnd end = CheckSingleInstance()) return end;
    ConfigureInstaller();
    if (const TProgramEnd end = ExtractIfAsked()) return end;
    // Before an earlier installation is asked about or anything is written.
    if (const TProgramEnd end = CheckRequirements()) return end;
    if (const TProgramEnd end = DetectPreviousInstall()) return end;
    return ParseCommandLine();
}

// What the window would open with, for the tests' record.
std::wstring WindowStateText() {
    return L"StartPage=" + std::to_wstring(static_cast<int>(State().StartPage)) +
           L" InstallPick=" + std::to_wstring(static_cast<int>(State().InstallOptions.InstallPick)) +
           L" InstallPath=" + InstallPathText() +
           L" Options=" + std::to_wstring(State().InstallOptions.Option1) + std::to_wstring(State().InstallOptions.Option2) +
           std::to_wstring(State().InstallOptions.Option3) + L" Finish=" + std::to_wstring(static_cast<int>(State().FinishAction)) +
           L" AutoDelete=" + std::to_wstring(State().AutoDelete) + L" ForceMode=" + std::to_wstring(State().ForceMode) +
           L" Language=" + tav::texts::CurrentLanguage().Code + L" Title=" + State().AppOptions.AppFullName + State().TitleSuffix;
}

} // namespace

int InstallerMain() {
    tav::shared::StartPhaseTimes(L"install");
    tav::shared::MarkPhase(L"main entered");
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    tav::shared::StartRunLog(L"Tavren Installer " + State().InstallerVersion.ToString() + L" for " +
                             tav::Utf8ToWide(pkg.AppFullName) + L" " + PackageVersion(pkg, 0).ToString());
    if (const TProgramEnd end = StartUp()) EndProgram(end.Status());
    tav::shared::MarkPhase(L"start-up checks");
    if (tav::testhooks::SuppressMainWindow(WindowStateText())) return Ends(0);
    return Ends(RunInstallerWindow());
}

} // namespace installer
