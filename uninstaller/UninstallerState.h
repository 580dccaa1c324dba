#pragma once
// The uninstaller's whole run in one record: what the report says, what the command line asked,
// where the window stands, and what the engine has learnt so far. Lives for the whole run.
#include <cstdint>
#include <optional>
#include <string>

#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "uninstaller/ReportCheck.h"
#include "utilities/Processes.h"

namespace uninstaller {

// What the install report says about the installation (its folders in their absolute form), and
// what the uninstall makes of it.
struct TAppOptions : tav::TInstallReport {
    // The folders every step works on, normalised where the report was read.
    TReportFolders Folders;
    bool RemoveProgramData = false;
    // The whole report has been checked, and the value it refused (empty when none).
    bool Checked = false;
    std::wstring Refused;
};

// The window's pages; the numbers are the pages' tags. None stays where the window is.
enum class TPage : std::uint8_t { None = 0, Welcome = 1, Processes = 2, Uninstall = 3, Success = 4, Fail = 5 };

// What the window offers the engine; the window sets View when it exists.
class TUninstallView {
public:
    virtual ~TUninstallView() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void StopTimer() = 0;
    virtual void ShowResultPage(bool failed) = 0;  // the Fail page when failed, else the Success page
    virtual void Close() = 0;                      // the window's close goes through CloseApp
};

struct TUninstallerState {
    TAppOptions AppOptions;
    std::wstring ReportPath;
    bool AutoDelete = false;
    bool IsAdmin = false;
    bool CloseAfterFinish = false;
    TPage StartPage = TPage::Welcome;
    TPage CurrentPage = TPage::None;
    bool Failed = false;
    int StepCounter = 0;
    bool DataFolderRemoved = false;  // this run deleted the data folder
    tav::TProcess FoundProcess;
    TUninstallView* View = nullptr;

    // Why the uninstall failed, for the console line and the Fail page.
    std::wstring Failure, FailureShown;
    // What step 2 learnt of the install folder, and from which manifest file: the last files go
    // after it is gone, and a launcher that waited has them removed once it has ended.
    std::optional<tav::TInstallManifest> Manifest;
    std::wstring ManifestReadFrom;
    // Another install or uninstall of the application held its lock.
    bool LockHeldElsewhere = false;
    // The application still ran after the silent uninstall tried to end it.
    bool ApplicationInUse = false;
};

TUninstallerState& State();
// A fresh record, as at the start of a run (for tests).
void ResetState();

} // namespace uninstaller
