#pragma once
// Everything the installer keeps for one run, in one record: the package's identity, the install
// settings, what start-up found, the install's progress and what the engine keeps while it works.
// Start-up, the command line, the engine and the window all read and change State().
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "installer/UpdateDifference.h"
#include "installer/pages/Page.h"
#include "shared/InstallManifest.h"
#include "shared/ProgramConsole.h"
#include "shared/Rollback.h"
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
    // The installation's identity: the record key, the earlier-install check, the lock, the
    // manifest and the journal. APP_ID, else APP_NAME.
    std::wstring AppId;
    // The folder below the local application data that holds the default folder and the data folder.
    std::wstring PublisherFolder;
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

class TInstallView;

struct TInstallerState {
    TAppOptions AppOptions;
    TInstallOptions InstallOptions;
    TPreviousInstall PreviousInstall;
    bool ForceMode = false;
    bool IsAdmin = false;
    bool AutoDelete = false;
    tav::TVersionRec InstallerVersion = tav::MakeVersion(
        tav::shared::ReleaseVersion[0], tav::shared::ReleaseVersion[1], tav::shared::ReleaseVersion[2], 0);
    tav::TVersionRec ReportVersion = tav::MakeVersion(1, 0, 0, 0);
    int StepCounter = 0;
    bool Failed = false;
    TFinishAction FinishAction = TFinishAction::None;
    std::wstring TitleSuffix;
    TPage StartPage = TPage::Welcome;
    TPage CurrentPage = TPage::None;
    std::wstring TempFolder;
    tav::TProcess FoundProcess;

    // What the engine keeps while it works.
    // What this install placed, for the uninstaller (see InstallManifest.h).
    tav::TInstallManifest Manifest;
    // What an update finds of the earlier version, and what of it goes.
    TEarlierInstall Earlier;
    // The earlier installation's registrations in this folder, to compare with this one's.
    std::vector<std::wstring> EarlierRegistrations;
    // The package and what extracting it placed (step 2 and step 3).
    tav::ZipArchiveSource Payload;
    uint64_t PayloadBytes = 0;
    // What this install replaced and added, so that a failure leaves things as they were.
    TInstallRollback Rollback;
    // The installer's own folder for this application's journal and kept copies (step 1 finds or
    // makes it for the install type before anything is written).
    std::optional<tav::FolderPath> StateFolder;
    // The install ended before step 1 because another install or uninstall held the lock.
    bool LockHeldByAnother = false;

    // The window while it exists (it registers itself).
    TInstallView* View = nullptr;
};

TInstallerState& State();
// A fresh record, as at the program's start (for tests).
void ResetState();

// The folder the install goes into, in the form every check and file operation uses. Set by the
// time step 1 has run (before any step that places something).
const tav::FolderPath& InstallFolder();
// When nothing chose a folder yet: the install type's default, InstallPathAll for all users,
// InstallPathUser otherwise.
void ChooseDefaultInstallFolder();

} // namespace installer
