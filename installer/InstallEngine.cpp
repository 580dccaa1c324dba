#include <windows.h>

#include <stdexcept>
#include <vector>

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
// The package and what extracting it placed (step 2 and step 3).
tav::ZipArchiveSource gPayload;
uint64_t gPayloadBytes = 0;
// The shortcuts this install made, for the cleanup after a failed or abandoned install.
std::vector<std::wstring> gShortcuts;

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

// The package is read where it lies in this executable: copying it out first cost a write and a
// read of the whole archive before extraction could start.
bool StepExport() {
    gPayload = {};
    if (!LocateResource(L"PROGRAM", gPayload)) return StepFailed(L"The package could not be found in the installer");
    return true;
}

bool StepExtract() {
    if (gPayload.Path.empty()) return StepFailed(L"The package has not been located");
    std::wstring error;
    if (!ExtractPayload(gPayload, InstallOptions.InstallPath, gManifest, ManifestFile(), error, gPayloadBytes))
        return StepFailed(L"The package could not be extracted: " + error);
    return true;
}

void MakeShortcut(tav::shared::TShortcutFolder folder) {
    const std::wstring link = tav::shared::ShortcutPath(folder, AppOptions.AppName);
    tav::CreateShortcut(AppOptions.ExeLocation(), link, AppOptions.AppFullName, L"");
    if (!tav::FileExists(link)) throw std::runtime_error("shortcut");
    gShortcuts.push_back(link);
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

void UsePayload(const tav::ZipArchiveSource& payload) {
    gPayload = payload;
    gPayloadBytes = 0;
}

uint64_t InstalledBytes() {
    uint64_t bytes = gPayloadBytes;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (InstallOptions.EnableUninstaller &&
        GetFileAttributesExW(tav::LongPathForm(InstallFolder() + tav::shared::UninstallerName).c_str(),
                             GetFileExInfoStandard, &data))
        bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return bytes;
}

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
    RemoveInstallLeftovers();
}

void RemoveInstallLeftovers() {
    DeleteFileW(ArchiveFile().c_str());
    // A shortcut left behind would start nothing.
    for (const auto& link : gShortcuts) DeleteFileW(link.c_str());
    gShortcuts.clear();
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
