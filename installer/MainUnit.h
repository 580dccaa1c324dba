#pragma once
// The installer's free functions: start-up, configuration, command line, install engine and
// report, working on the run's state (InstallerState.h). The window only drives these.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "installer/InstallerState.h"
#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "shared/ProgramEnd.h"
#include "shared/Restarts.h"
#include "utilities/FolderPath.h"
#include "zip/ZipExtractor.h"

namespace installer {

extern const std::wstring HelpText;

// What the engine and the command line need of the window; the window registers itself in
// State().View while it exists.
class TInstallView {
public:
    virtual ~TInstallView() = default;
    virtual bool IsVisible() const = 0;
    // Closes the window through its close handling without asking CloseInstaller again.
    virtual void CloseFromInstaller() = 0;
};

using tav::shared::ConsoleLine;
using tav::shared::ShowMessageDialog;
using tav::shared::Said;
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
