#pragma once
// The uninstaller's program-wide state (the record of UninstallerState.h) and its free functions:
// start-up, report, command line and the uninstall engine. The window only drives these.
#include <cstdint>
#include <string>

#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "shared/ProgramEnd.h"
#include "shared/Restarts.h"
#include "uninstaller/ReportCheck.h"
#include "uninstaller/UninstallerState.h"

namespace uninstaller {

extern const std::wstring HelpText;

using tav::shared::TProgramEnd;

// The main routine: the only place that ends the process (its EndProgram is its own).
int UninstallerMain();
void ShowMessageDialog(const std::wstring& title, const std::wstring& text);
// Says what stops the program (a "<!>" line and status 1 in silent mode, the "Error" dialog
// otherwise) and asks for the end.
[[nodiscard]] TProgramEnd EndWithError(const std::wstring& text);
// A text of the table: the console and the log say it in English, the dialog in the language.
[[nodiscard]] TProgramEnd EndWithError(const tav::shared::TSaid& text);

// The start-up steps and the command line say when the program must end; their caller ends it.
[[nodiscard]] TProgramEnd LocateReport();
[[nodiscard]] TProgramEnd ReadReport(const std::wstring& path);
// Whether the file (an executable's full path) lies directly in the install folder.
bool InInstallFolder(const std::wstring& file);
// Asks for the end when this process started the temporary copy (with the copy's status in
// silent mode) or could not make it.
[[nodiscard]] TProgramEnd RelaunchFromTemp();
// The relaunch's two sides: the copy asks whether the process that started it waits for its
// result, hands the result over (true when one waited) and waits for it to end.
bool LauncherWaits();
bool HandResultToLauncher(int status);
void WaitForLauncherInInstallFolder();
bool RunningAsTemporaryCopy();
// In silent mode runs the whole uninstall and asks for the end with its status.
[[nodiscard]] TProgramEnd ParseCommandLine();
// Always asks for the end: the elevated process carries on (its status, in silent mode).
using tav::shared::RestartElevated;
using tav::shared::ConsoleLine;

// Before anything is changed: the whole report checked and the application's lock held (waited
// for briefly); false, and said why, when the uninstall must not go on. Every step asks it.
bool BeginUninstall();
// The uninstall did not go on because another install or uninstall of the application held its lock.
bool AnotherInstallRunning();
// Before a silent uninstall changes anything: ends every running instance of the application as
// Terminate All does and waits for them; false, and said which one, when one is still running.
bool EndRunningApplication();
// Runs uninstall step `step` (1 to 3); false when it failed, which it also records in Failed.
bool RunStep(int step);
// Before the first step: an install of this application that was killed is rolled back, and
// what it kept aside goes (UnfinishedInstall.cpp).
void RollBackUnfinishedInstall();
// Once a launcher that waited has ended: what step 2 could not remove while it ran, then the
// uninstaller, the report and the manifest, which go last.
void RemoveInstallFolderRest();
void RemoveRegistryRecord();
// Why the uninstall failed, as its console line said; empty when nothing said why.
const std::wstring& FailureReason();
// The same in the chosen language, as the Fail page shows it.
const std::wstring& FailureShown();
bool AppRunning();
void UninstallTickTimer();
void Finish();
// Closes the window when one is shown (GoOn); without one, asks for the end with the result.
TProgramEnd CloseApp();
void Navigation_TerminateClick();

} // namespace uninstaller
