#include <windows.h>

#include <stdexcept>
#include <vector>

#include "installer/DiskSpace.h"
#include "installer/EarlierShortcuts.h"
#include "installer/InstallFolderCheck.h"
#include "installer/MainUnit.h"
#include "installer/OptionalParts.h"
#include "installer/Payload.h"
#include "installer/UpdateDifference.h"
#include "installer/Registrations.h"
#include "shared/Rollback.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "shared/InstallState.h"
#include "shared/ShortcutOwner.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"
#include "utilities/TestHooks.h"

namespace installer {
namespace {

std::wstring ManifestFile() { return InstallFolder().WithDelimiter() + tav::kInstallManifestName; }

bool AllUsers() { return State().InstallOptions.InstallPick == TInstallPick::AllUser; }

TRollbackPlaces RollbackPlaces() {
    return {State().StateFolder ? State().StateFolder->Child(L"Rollback") : std::nullopt,
            tav::shared::ShortcutPath(tav::shared::TShortcutFolder::StartMenuPrograms, State().AppOptions.AppName,
                                      AllUsers()),
            tav::shared::ShortcutPath(tav::shared::TShortcutFolder::Desktop, State().AppOptions.AppName, AllUsers()),
            tav::shared::RecordKeyPath(State().AppOptions.AppId),
            State().StateFolder,
            AllUsers() ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER"};
}

// A failed step says why on the console; the window shows its error page instead. The log also
// gets the Windows error behind it, when there is one.
bool StepFailed(const std::wstring& why, DWORD error = 0) {
    State().Failed = true;
    ConsoleLine(L"<!> Error: " + why);
    tav::shared::LogError(error);
    return false;
}

// An update into a folder made by an earlier installation of this application keeps that
// knowledge; a folder that existed for another reason is never claimed. The manifest is on disk
// before anything is placed and is written again before each new entry is.
bool StartManifest(bool folderExisted) {
    State().Manifest = tav::TInstallManifest{};
    State().Manifest.AppName = State().AppOptions.AppId;
    State().Manifest.CreatedFolder = !folderExisted;
    // The new manifest lists only what this version places; the earlier version's rest goes.
    State().Earlier = {};
    if (folderExisted) RememberEarlierInstall();
    if (State().Earlier.Manifest) State().Manifest.CreatedFolder = State().Earlier.Manifest->CreatedFolder;
    State().EarlierRegistrations.clear();
    if (State().Earlier.Manifest) State().EarlierRegistrations = State().Earlier.Manifest->Registrations;
    State().Manifest.AddFile(tav::kInstallManifestName);
    State().Manifest.AddFile(tav::InstallReportName);
    // Both are rewritten in place (the report keeps keys it does not know), so they are copied.
    return State().Rollback.WillPlace(tav::InstallReportName, true) &&
           State().Rollback.WillPlace(tav::kInstallManifestName, true) &&
           tav::WriteInstallManifest(ManifestFile(), State().Manifest);
}

bool StepPrepare() {
    State().InstallOptions.RegistryRecord = tav::shared::RecordKeyPath(State().AppOptions.AppId);
    State().InstallOptions.RegistryHIVE =
        State().InstallOptions.InstallPick == TInstallPick::User ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
    ChooseDefaultInstallFolder();
    tav::shared::LogLine(L"install folder: " + InstallPathText() + L"; uninstall record: " +
                         State().InstallOptions.RegistryHIVE + L"\\" + State().InstallOptions.RegistryRecord);
    // Only a default could be missing here: every folder from outside was refused where it came in.
    if (!State().InstallOptions.InstallPath) return StepFailed(L"The install folder is not an absolute path");
    if (const std::wstring refused = RefusedInstallFolder(InstallFolder()); !refused.empty())
        return StepFailed(L"The install folder cannot be used: " + refused);
    if (!CheckDiskSpace(InstallFolder())) return false;
    NoteEarlierUserShortcuts();
    const tav::FolderPath& folder = InstallFolder();
    std::wstring why;
    State().StateFolder = tav::shared::InstallStateFolder(AllUsers(), State().AppOptions.AppId, true, why);
    if (!State().StateFolder)
        return StepFailed(L"The installer's state folder cannot be used, so nothing was installed: " + why);
    if (!RollBackUnfinishedInstall()) return StepFailed(L"Nothing was installed, so that the earlier installation is not lost");
    const bool existed = folder.IsFolder();
    if (const DWORD error = folder.CreateFolderTree())
        return StepFailed(L"The install folder could not be created: " + InstallPathText(), error);
    if (!State().Rollback.Begin(folder, State().AppOptions.AppId, !existed, RollbackPlaces())) {
        const DWORD error = GetLastError();
        // Nothing can be undone without the journal, so nothing is placed; the folder made goes.
        if (!existed) RemoveDirectoryW(folder.LongForm().c_str());
        return StepFailed(L"The install journal could not be written in " + State().StateFolder->Text(), error);
    }
    if (!StartManifest(existed))
        return StepFailed(L"The install manifest could not be written: " + ManifestFile(), GetLastError());
    return true;
}

// Export only finds the package inside this executable; Extract reads it from there.
bool StepExport() {
    State().Payload = {};
    if (!FindPackagePart(tav::pack::kPartProgram, State().Payload))
        return StepFailed(L"The package could not be found in the installer", GetLastError());
    return true;
}

bool StepExtract() {
    if (State().Payload.Path.empty()) return StepFailed(L"The package has not been located");
    std::wstring error;
    if (!ExtractPayload(State().Payload, InstallFolder(), State().Manifest, ManifestFile(), State().Rollback, error,
                        State().PayloadBytes, ChosenParts()))
        return StepFailed(L"The package could not be extracted: " + error);
    return true;
}

void MakeShortcut(tav::shared::TShortcutFolder folder) {
    const std::wstring link = tav::shared::ShortcutPath(folder, State().AppOptions.AppName, AllUsers());
    // Another publisher's application of the same short name keeps its shortcut; this install
    // makes none there, and its report says so, so that its uninstall leaves that one alone.
    if (tav::shared::ShortcutOfAnotherApplication(link, InstallFolder())) {
        ConsoleLine(L"(!) The shortcut " + link + L" belongs to another application and is kept");
        (folder == tav::shared::TShortcutFolder::Desktop ? State().InstallOptions.CreateDesktop
                                                         : State().InstallOptions.CreateStartMenu) = false;
        return;
    }
    if (!State().Rollback.WillMakeLink(folder == tav::shared::TShortcutFolder::Desktop ? TJournalLink::Desktop
                                                                             : TJournalLink::StartMenu))
        throw std::runtime_error("journal");
    tav::CreateShortcut(State().AppOptions.ExeLocation(), link, State().AppOptions.AppFullName, L"");
    if (!tav::FileExists(link)) throw std::runtime_error("shortcut");
    tav::shared::LogLine(L"shortcut made: " + link);
}

bool StepWrite() {
    if (!RemoveUnwantedShortcuts())
        return StepFailed(L"The earlier version's shortcut could not be kept aside", GetLastError());
    try {
        if (State().InstallOptions.CreateStartMenu) MakeShortcut(tav::shared::TShortcutFolder::StartMenuPrograms);
        if (State().InstallOptions.CreateDesktop) MakeShortcut(tav::shared::TShortcutFolder::Desktop);
    } catch (const std::exception&) {
        return StepFailed(L"A shortcut could not be created", GetLastError());
    }
    if (State().InstallOptions.EnableUninstaller) {
        const std::wstring uninstaller = InstallFolder().WithDelimiter() + tav::shared::UninstallerName;
        State().Manifest.AddFile(tav::shared::UninstallerName);
        if (!tav::WriteInstallManifest(ManifestFile(), State().Manifest))
            return StepFailed(L"The install manifest could not be written: " + ManifestFile(), GetLastError());
        if (!State().Rollback.WillPlace(tav::shared::UninstallerName))
            return StepFailed(L"The earlier Uninstall.exe could not be kept aside", GetLastError());
        if (!SavePackagePart(tav::pack::kPartUninstaller, uninstaller))
            return StepFailed(L"Uninstall.exe could not be written", GetLastError());
        tav::shared::LogLine(L"uninstaller written: " + uninstaller);
    }
    // Everything is placed and listed by now; what goes is gone before the record counts the folder's size.
    if (!RemoveDroppedFiles())
        return StepFailed(L"A file of the earlier version could not be kept aside", GetLastError());
    if (!MakeRegistrations()) return false;
    const std::wstring record = State().InstallOptions.RegistryHIVE + L"\\" + State().InstallOptions.RegistryRecord;
    if (State().InstallOptions.AddRecordToRegistry &&
        !State().Rollback.WillWriteRecord(State().InstallOptions.RegistryHIVE))
        return StepFailed(L"The earlier uninstall record could not be kept", GetLastError());
    if (State().InstallOptions.AddRecordToRegistry && !WriteUninstallRecord())
        return StepFailed(L"The uninstall record could not be written: " + record, GetLastError());
    if (State().InstallOptions.AddRecordToRegistry) tav::shared::LogLine(L"uninstall record written: " + record);
    if (!WriteInstallReport(InstallFolder()))
        return StepFailed(L"The install report could not be written", GetLastError());
    tav::shared::LogLine(L"install report written: " + InstallFolder().WithDelimiter() + tav::InstallReportName);
    return true;
}

bool StepVerify() {
    if (!InstallFolder().IsFolder())
        return StepFailed(L"The install folder is missing", ERROR_PATH_NOT_FOUND);
    if (State().InstallOptions.CanBeRun && !tav::FileExists(State().AppOptions.ExeLocation()))
        return StepFailed(L"The application's executable is missing: " + State().AppOptions.ExeLocation(),
                          ERROR_FILE_NOT_FOUND);
    return true;
}

} // namespace

void UsePayload(const tav::ZipArchiveSource& payload) {
    State().Payload = payload;
    State().PayloadBytes = 0;
}

uint64_t InstalledBytes() {
    uint64_t bytes = State().PayloadBytes;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const auto uninstaller =
        State().InstallOptions.InstallPath ? InstallFolder().Child(tav::shared::UninstallerName) : std::nullopt;
    if (State().InstallOptions.EnableUninstaller && uninstaller &&
        GetFileAttributesExW(uninstaller->LongForm().c_str(), GetFileExInfoStandard, &data))
        bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return bytes;
}

void MakeTempFolder() {
    const std::wstring name = L"Tavren Installer";
    try {
        State().TempFolder = tav::AppDataFolder(name, true, true, tav::AppDataKind::Local) + L"Temp\\";
    } catch (const std::exception&) {
        // Not creatable: the steps that need it report the failure.
        State().TempFolder = tav::AppDataFolder(name, true, false, tav::AppDataKind::Local) + L"Temp\\";
    }
    if (const auto temp = tav::FolderPath::FromSystem(State().TempFolder)) temp->CreateFolderTree();
}

void DeleteTemporaryFiles() {
    if (ShowMessageDialog(L"Are you sure?", L"Are you sure you want to delete all the temporary files",
                          TDialogButtons::YesNo) != TModalResult::Yes)
        return;
    // Another install of the application may be at work on the same folder by now.
    if (!TakeLockForCleanUp()) return;
    RemoveInstallLeftovers();
    ReleaseInstallLock();
}

// Once the install was rolled back nothing of it is left; an earlier version that was put back is
// never touched. A rollback that could not finish is tried once more.
void RemoveInstallLeftovers() {
    if (State().Rollback.Active()) RollBackInstall();
    else if (State().StateFolder) RollBackUnfinishedInstall();
}

void RollBackInstall() {
    std::wstring why;
    switch (State().Rollback.RollBack(why)) {
    case TRollbackResult::Nothing: return;
    case TRollbackResult::RolledBack:
        ConsoleLine(L"(!) The installation was rolled back: everything it changed is as it was before");
        return;
    default:
        State().Failed = true;
        ConsoleLine(L"<!> The installation could not be rolled back completely: " + why);
        return;
    }
}

// A new install over one whose rollback could not finish would replace its journal, and with it
// the only record of the earlier files still kept aside: it does not start.
bool RollBackUnfinishedInstall() {
    std::wstring why;
    switch (RollBackUnfinished(State().AppOptions.AppId, RollbackPlaces(), why)) {
    case TRollbackResult::Nothing: return true;
    case TRollbackResult::RolledBack: ConsoleLine(L"(!) An unfinished installation was found and rolled back first"); return true;
    case TRollbackResult::Incomplete:
        ConsoleLine(L"<!> An unfinished installation was found but could not be rolled back completely: " + why);
        return false;
    case TRollbackResult::Refused:
    default:
        ConsoleLine(L"<!> An unfinished installation was found but nothing was rolled back, because " + why);
        return false;
    }
}

void EndInstall() {
    if (State().Failed) RollBackInstall();
    else {
        if (State().Rollback.Active()) RemoveOutdatedRegistrations();
        State().Rollback.Commit();
        RemoveDroppedFolders();
        // Only a complete update takes them: a failed one leaves the earlier installation as it was.
        RemoveEarlierUserShortcuts();
    }
    tav::shared::LogLine(State().Failed ? L"the installation failed" : L"the installation succeeded");
    ReleaseInstallLock();
}

bool RunStep(int step) {
    static const wchar_t* const names[] = {L"Prepare", L"Export", L"Extract", L"Write", L"Verify"};
    if (step < 1 || step > 5) return true;
    tav::testhooks::HoldBeforeStep(step);
    return tav::shared::RunLoggedStep(step, names[step - 1], [step] {
        switch (step) {
        case 1: return StepPrepare();
        case 2: return StepExport();
        case 3: return StepExtract();
        case 4: return StepWrite();
        default: return StepVerify();
        }
    });
}

} // namespace installer
