#pragma once
// The installer's program-wide state and its free functions: start-up, configuration, command
// line, install engine and report. The window only drives these.
#include <windows.h>

#include <cstdint>
#include <string>

#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "utilities/Processes.h"
#include "utilities/Version.h"

namespace installer {

enum class TInstallSupport : uint8_t { Both = 0, AllUser = 1, ThisUser = 2 };
enum class TInstallPick : uint8_t { Unset = 0, AllUser = 1, User = 2 };
enum class TFinishAction : uint8_t { None, Close, StartApp };

struct TAppOptions {
    std::wstring AppName;
    std::wstring AppFullName;
    std::wstring AppDataPath;
    std::wstring ExeOfPath;
    tav::TVersionRec ProgramVersion;
    std::wstring Publisher;
    std::wstring HelpLink;
    std::wstring UpdateLink;
    std::wstring SupportLink;
    std::wstring OptionCaptions[3];
    std::wstring ExtensionCaptions[3];

    // InstallPath with a trailing delimiter, then ExeOfPath; follows later changes of InstallPath.
    std::wstring ExeLocation() const;
};

struct TInstallOptions {
    std::wstring InstallPath;
    std::wstring InstallPathAll;
    std::wstring InstallPathUser;
    std::wstring RegistryRecord;
    std::wstring RegistryHIVE;
    bool EnableUninstaller = false;
    bool AddRecordToRegistry = false;
    TInstallSupport InstallSupport = TInstallSupport::Both;
    TInstallPick InstallPick = TInstallPick::Unset;
    bool CreateStartMenu = false;
    bool CreateDesktop = false;
    bool CanBeRun = false;
    bool Option1 = false, Option2 = false, Option3 = false;
    bool Extension1 = false, Extension2 = false, Extension3 = false;
    bool HasEULA = false;
    bool AllowCreateShortcut = false;
    bool AllowCustomPath = false;
    bool AllowExtensions = false;
    bool AllowOptions = false;
};

struct TPreviousInstall {
    bool Exists = false;
    std::wstring InstallPath;
    uint8_t Kind = 0;  // 1: HKEY_LOCAL_MACHINE, 2: HKEY_CURRENT_USER
    tav::TVersionRec Version;
};

extern TAppOptions AppOptions;
extern TInstallOptions InstallOptions;
extern TPreviousInstall PreviousInstall;
extern bool ForceMode;
extern bool IsAdmin;
extern bool AutoDelete;
extern tav::TVersionRec InstallerVersion;
extern tav::TVersionRec ReportVersion;
extern int StepCounter;
extern bool Failed;
extern TFinishAction FinishAction;
extern std::wstring TitleSuffix;
extern uint8_t StartPage;
extern uint8_t CurrentPage;
extern const std::wstring HelpText;
extern std::wstring TempFolder;
extern tav::TProcess FoundProcess;

using tav::shared::ConsoleLine;
using tav::shared::TDialogButtons;
using tav::shared::TModalResult;

// A folder from outside (command line, registry) in the form the installer keeps and writes into
// the record and the report: absolute, variables expanded, with a trailing delimiter when it was
// given one. Empty when it has no absolute form.
std::wstring InstallFolderFromOutside(const std::wstring& text);

// The main routine; returns the process exit status.
int InstallerMain();
// Ends the process at once with the given status (0 unless a safety rule says otherwise).
[[noreturn]] void EndProgram(int status = 0);

void ConfigureInstaller();
void DetectPreviousInstall();
void ParseCommandLine();
[[noreturn]] void RestartElevated(std::wstring prefix);
void RunFinishAction();
void StartAppAndClose();
void CloseInstaller();

// Runs install step `step` (1 to 5); records a failure in Failed.
void RunStep(int step);
// Makes TempFolder (the window does it when created; a silent install before step 1).
void MakeTempFolder();
// The uninstall registry record; false when it could not be written.
bool WriteUninstallRecord();
void RemoveRegistryRecord();
// Writes InstallReport.ini into `folder`; false when it could not be written.
bool WriteInstallReport(const std::wstring& folder);
// The failed install's "Delete temporary files": asks, then removes what the install left.
void DeleteTemporaryFiles();
// Removes what this install placed (archive, folder or its recorded entries, shortcuts, record).
void RemoveInstallLeftovers();

// The wizard window (Installer.h): creates it and runs the message loop until it closes.
int RunInstallerWindow();
// Closes the main window through its close handling; false when there is none to close.
bool CloseMainWindow();
// The window a message dialog belongs to: the main window while it is shown, else none.
HWND DialogParent();
// The programs' shared message dialog, owned by the wizard window while it is shown.
TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons);

} // namespace installer
