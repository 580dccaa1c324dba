#pragma once
// The uninstaller's program-wide state and its free functions: start-up, report, command line
// and the uninstall engine. The window only drives these.
#include <cstdint>
#include <string>

#include "shared/ProgramConsole.h"
#include "shared/Restarts.h"
#include "utilities/Processes.h"

namespace uninstaller {

// What the install report says about the installation.
struct TAppOptions {
    std::wstring AppName;
    std::wstring InstallPath;
    std::wstring AppDataPath;
    std::wstring ExeLocation;
    bool UserInstall = false;
    std::wstring RegistryRecord;
    std::wstring RegistryHIVE;
    bool CreateStartMenu = false;
    bool CreateDesktop = false;
    bool RemoveProgramData = false;
    // The report names this installer as its writer, so a manifest must lie beside it.
    bool ManifestExpected = false;
};

extern TAppOptions AppOptions;
extern std::wstring ReportPath;
extern bool AutoDelete;
extern bool IsAdmin;
extern bool CloseAfterFinish;
extern uint8_t StartPage;
extern uint8_t CurrentPage;
extern bool Failed;
extern int StepCounter;
extern tav::TProcess FoundProcess;
extern const std::wstring HelpText;

// What the window offers the engine; the window sets View when it exists.
class TUninstallView {
public:
    virtual ~TUninstallView() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void StopTimer() = 0;
    virtual void ShowResultPage(bool failed) = 0;  // page 5 when failed, else page 4
    virtual void Close() = 0;                      // the window's close goes through CloseApp
};
extern TUninstallView* View;

int UninstallerMain();
[[noreturn]] void EndProgram(int status = 0);
void ShowMessageDialog(const std::wstring& title, const std::wstring& text);

void LocateReport();
void ReadReport(const std::wstring& path);
// The folder's absolute form, lower case, with a trailing delimiter: what folder comparisons use.
std::wstring LowerFolder(const std::wstring& path);
void RelaunchFromTemp();
// The relaunch's two sides: the copy asks whether the process that started it waits for its
// result, hands the result over (true when one waited) and waits for it to end.
bool LauncherWaits();
bool HandResultToLauncher(int status);
void WaitForLauncherInInstallFolder();
bool RunningAsTemporaryCopy();
void ParseCommandLine();
[[noreturn]] void RestartElevated(std::wstring prefix);
using tav::shared::ConsoleLine;

void RunStep(int step);
// Step 2's removal of the install folder once more, for what a process still running kept in it.
void RemoveInstallFolderRest();
void RemoveRegistryRecord();
bool AppRunning();
void UninstallTickTimer();
void Finish();
void CloseApp();
void Navigation_TerminateClick();

} // namespace uninstaller
