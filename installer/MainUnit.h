#pragma once
// The installer's program-wide state and its free functions: start-up, configuration, command
// line, install engine and report. The window only drives these.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "shared/ProgramEnd.h"
#include "shared/Restarts.h"
#include "utilities/FolderPath.h"
#include "utilities/Processes.h"
#include "utilities/Version.h"
#include "zip/ZipExtractor.h"

namespace installer {

enum class TInstallSupport : uint8_t { Both = 0, AllUser = 1, ThisUser = 2 };
enum class TInstallPick : uint8_t { Unset = 0, AllUser = 1, User = 2 };
enum class TFinishAction : uint8_t { None, Close, StartApp };

// The install folder in the one form every step uses, and whether it was written with a trailing
// delimiter: the record, the report and the edit box keep the text as it was given.
struct TInstallFolder {
    tav::FolderPath Folder;
    bool Delimited = false;
    std::wstring Text() const { return Delimited ? Folder.WithDelimiter() : Folder.Text(); }
};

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
    // None until something chose a folder: the command line, an earlier installation, the
    // settings page, or step 1 with the install type's default.
    std::optional<TInstallFolder> InstallPath;
    std::optional<TInstallFolder> InstallPathAll;
    std::optional<TInstallFolder> InstallPathUser;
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
using tav::shared::ShowMessageDialog;
using tav::shared::TDialogButtons;
using tav::shared::TModalResult;
using tav::shared::TProgramEnd;

// A folder from outside (command line, registry, edit box, the configured defaults) in the form the
// installer keeps: absolute, variables expanded, remembering a trailing delimiter. None when it
// has no absolute form.
std::optional<TInstallFolder> InstallFolderFromOutside(const std::wstring& text);
// The install folder's text as the record, the report and the window show it; empty when none.
std::wstring InstallPathText();

// The main routine: the only place that ends the process (its EndProgram is its own); returns the
// exit status.
int InstallerMain();

// The start-up steps, the command line and the finish actions say when the program must end;
// their caller ends it.
void ConfigureInstaller();
[[nodiscard]] TProgramEnd DetectPreviousInstall();
// In silent mode runs the whole install and asks for the end with its status.
[[nodiscard]] TProgramEnd ParseCommandLine();
// Always asks for the end: the elevated process carries on (its status, in silent mode).
using tav::shared::RestartElevated;
[[nodiscard]] TProgramEnd RunFinishAction();
[[nodiscard]] TProgramEnd StartAppAndClose();
[[nodiscard]] TProgramEnd CloseInstaller();

// Runs install step `step` (1 to 5); false when it failed, which it also records in Failed.
bool RunStep(int step);
// Makes TempFolder (the window does it when created; a silent install before step 1).
void MakeTempFolder();
// The package step 3 extracts: step 2 locates it where it lies in this executable (no copy is
// written); the engine's tests point it at an archive file.
void UsePayload(const tav::ZipArchiveSource& payload);
// What the install placed, in bytes: the package's files and the uninstaller, as the record's
// size gives them.
uint64_t InstalledBytes();
// The uninstall registry record; false when it could not be written.
bool WriteUninstallRecord();
void RemoveRegistryRecord();
// Writes InstallReport.ini into `folder`; false when it could not be written.
bool WriteInstallReport(const tav::FolderPath& folder);
// The failed install's "Delete temporary files": asks, then removes what the install left.
void DeleteTemporaryFiles();
// What is left after a failed or abandoned install: the temporary files, and whatever the
// rollback has not put back yet (it rolls back when that has not happened).
void RemoveInstallLeftovers();
// After the last step or the first failure: a failed install is rolled back, a complete one
// drops what it kept of the earlier installation; then the application's lock is let go.
void EndInstall();
// Before step 1: the application's lock (one install, update or uninstall of it at a time),
// waited for briefly. False when another holds it: said so, Failed set, nothing changed.
bool TakeInstallLock();
// The install ended before step 1 because another install or uninstall held the lock.
bool AnotherInstallRunning();
void ReleaseInstallLock();
// The lock again, for a clean-up after the install has ended; false (said so) when another holds it.
bool TakeLockForCleanUp();
// Puts back what this install replaced and removes what it added; says so on the console.
void RollBackInstall();
// Rolls back an install of this application that never finished (the process was killed), if
// its journal is in the installer's state folder; false when one is there and could not be.
bool RollBackUnfinishedInstall();

// The wizard window (Installer.h): creates it and runs the message loop until it closes.
int RunInstallerWindow();
// Closes the main window through its close handling; false when there is none to close.
bool CloseMainWindow();

} // namespace installer
