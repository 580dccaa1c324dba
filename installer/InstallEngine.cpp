#include <windows.h>

#include <stdexcept>

#include "installer/MainUnit.h"
#include "installer/Payload.h"
#include "shared/UninstallRecord.h"
#include "utilities/InstallManifest.h"
#include "utilities/InstallReport.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

namespace installer {
namespace {

// What this install placed, for the uninstaller (see InstallManifest.h).
tav::TInstallManifest gManifest;

std::wstring ArchiveFile() { return TempFolder + L"program.zip"; }
std::wstring InstallFolder() { return tav::IncludeTrailingPathDelimiter(InstallOptions.InstallPath); }
std::wstring ManifestFile() { return InstallFolder() + tav::kInstallManifestName; }

// A failed step says why on the console; the window shows its error page instead.
bool StepFailed(const std::wstring& why) {
    Failed = true;
    ConsoleLine(L"<!> Error: " + why);
    return false;
}

bool CreateFolderTree(const std::wstring& folder) {
    const std::wstring path = tav::ExcludeTrailingPathDelimiter(folder);
    if (path.empty()) return false;
    if (tav::DirectoryExists(path)) return true;
    const std::wstring parent = tav::ExtractFileDir(path);
    if (!parent.empty() && parent != path && !CreateFolderTree(parent)) return false;
    return CreateDirectoryW(tav::LongPathForm(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// An update into a folder made by an earlier installation of this application keeps that
// knowledge; a folder that existed for another reason is never claimed. The manifest is on disk
// before anything is placed and is written again before each new entry is.
bool StartManifest(bool folderExisted) {
    gManifest = tav::TInstallManifest{};
    gManifest.AppName = AppOptions.AppName;
    gManifest.CreatedFolder = !folderExisted;
    tav::TInstallManifest earlier;
    if (folderExisted && tav::ReadInstallManifest(InstallFolder() + tav::kInstallManifestName, earlier) &&
        earlier.AppName == AppOptions.AppName) {
        gManifest.CreatedFolder = earlier.CreatedFolder;
        gManifest.Merge(earlier);
    }
    gManifest.AddFile(tav::kInstallManifestName);
    gManifest.AddFile(tav::InstallReportName);
    return tav::WriteInstallManifest(ManifestFile(), gManifest);
}

bool StepPrepare() {
    InstallOptions.RegistryRecord = tav::shared::RecordKeyPath(AppOptions.AppName);
    InstallOptions.RegistryHIVE =
        InstallOptions.InstallPick == TInstallPick::User ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
    if (InstallOptions.InstallPath.empty())
        InstallOptions.InstallPath = InstallOptions.InstallPick == TInstallPick::AllUser ? InstallOptions.InstallPathAll
                                                                                        : InstallOptions.InstallPathUser;
    // Whatever set it, a folder with no absolute form would be made relative to the working folder.
    const std::wstring absolute = tav::AbsolutePath(InstallOptions.InstallPath);
    if (absolute.empty()) return StepFailed(L"The install folder is not an absolute path: " + InstallOptions.InstallPath);
    const bool existed = tav::DirectoryExists(absolute);
    if (!CreateFolderTree(absolute))
        return StepFailed(L"The install folder could not be created: " + InstallOptions.InstallPath);
    if (!StartManifest(existed)) return StepFailed(L"The install manifest could not be written: " + ManifestFile());
    return true;
}

bool StepExport() {
    if (!SaveResourceToFile(L"PROGRAM", ArchiveFile()))
        return StepFailed(L"The package could not be saved to " + ArchiveFile());
    return true;
}

bool StepExtract() {
    if (!tav::FileExists(ArchiveFile())) return StepFailed(L"The package file is missing: " + ArchiveFile());
    std::wstring error;
    if (!ExtractPayload(ArchiveFile(), InstallOptions.InstallPath, gManifest, ManifestFile(), error))
        return StepFailed(L"The package could not be extracted: " + error);
    return true;
}

void MakeShortcut(tav::shared::TShortcutFolder folder) {
    const std::wstring link = tav::shared::ShortcutPath(folder, AppOptions.AppName);
    tav::CreateShortcut(AppOptions.ExeLocation(), link, AppOptions.AppFullName, L"");
    if (!tav::FileExists(link)) throw std::runtime_error("shortcut");
}

bool StepWrite() {
    DeleteFileW(ArchiveFile().c_str());
    try {
        if (InstallOptions.CreateStartMenu) MakeShortcut(tav::shared::TShortcutFolder::StartMenuPrograms);
        if (InstallOptions.CreateDesktop) MakeShortcut(tav::shared::TShortcutFolder::Desktop);
    } catch (const std::exception&) {
        return StepFailed(L"A shortcut could not be created");
    }
    if (InstallOptions.EnableUninstaller) {
        gManifest.AddFile(tav::shared::UninstallerName);
        if (!tav::WriteInstallManifest(ManifestFile(), gManifest))
            return StepFailed(L"The install manifest could not be written: " + ManifestFile());
        if (!SaveResourceToFile(L"UNINSTALL", InstallFolder() + tav::shared::UninstallerName))
            return StepFailed(L"Uninstall.exe could not be written");
    }
    if (InstallOptions.AddRecordToRegistry && !WriteUninstallRecord())
        return StepFailed(L"The uninstall record could not be written");
    if (!WriteInstallReport(InstallOptions.InstallPath)) return StepFailed(L"The install report could not be written");
    return true;
}

bool StepVerify() {
    if (!tav::DirectoryExists(tav::ExcludeTrailingPathDelimiter(InstallOptions.InstallPath)))
        return StepFailed(L"The install folder is missing");
    if (InstallOptions.CanBeRun && !tav::FileExists(AppOptions.ExeLocation()))
        return StepFailed(L"The application's executable is missing: " + AppOptions.ExeLocation());
    return true;
}

} // namespace

void MakeTempFolder() {
    const std::wstring name = L"Tavren Installer";
    try {
        TempFolder = tav::AppDataFolder(name, true, true, tav::AppDataKind::Local) + L"Temp\\";
    } catch (const std::exception&) {
        // Not creatable: the steps that need it report the failure.
        TempFolder = tav::AppDataFolder(name, true, false, tav::AppDataKind::Local) + L"Temp\\";
    }
    CreateFolderTree(TempFolder);
}

void DeleteTemporaryFiles() {
    if (ShowMessageDialog(L"Are you sure?", L"Are you sure you want to delete all the temporary files",
                          TDialogButtons::YesNo) != TModalResult::Yes)
        return;
    DeleteFileW(ArchiveFile().c_str());
    if (!InstallOptions.InstallPath.empty()) {
        // A folder the user had before the install keeps everything but what the install put there.
        const tav::TDeleteResult r = gManifest.CreatedFolder
                                         ? tav::DeleteFolderTree(InstallOptions.InstallPath)
                                         : tav::DeleteManifestEntries(InstallOptions.InstallPath, gManifest);
        if (r == tav::TDeleteResult::Protected || r == tav::TDeleteResult::Invalid) Failed = true;
    }
    RemoveRegistryRecord();
}

bool RunStep(int step) {
    switch (step) {
    case 1: return StepPrepare();
    case 2: return StepExport();
    case 3: return StepExtract();
    case 4: return StepWrite();
    case 5: return StepVerify();
    default: return true;
    }
}

} // namespace installer
