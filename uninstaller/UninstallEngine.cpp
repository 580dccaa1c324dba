#include <windows.h>

#include <cmath>

#include "uninstaller/MainUnit.h"
#include "platform/UniqueHandle.h"
#include "utilities/Registry.h"
#include "utilities/InstallManifest.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

namespace uninstaller {
namespace {

// The record lives in the 64-bit view, where the installer wrote it.
constexpr REGSAM kRecordAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

HKEY RecordHive() { return tav::TWinRegistry::StringToHive(AppOptions.RegistryHIVE, HKEY_CURRENT_USER); }

void DeleteShortcut(bool wanted, tav::UserFolderKind folder) {
    const std::wstring link = tav::IncludeTrailingPathDelimiter(tav::UserShellFolder(folder)) + AppOptions.AppName + L".lnk";
    if (wanted && tav::FileExists(link)) DeleteFileW(link.c_str());
}

// Rule of thumb for the install folder: a folder an installation of this application created is
// removed whole; a folder that was there before loses only what the installation placed in it.
tav::TDeleteResult DeleteInstallFolder() {
    tav::TInstallManifest manifest;
    const std::wstring manifestPath = tav::IncludeTrailingPathDelimiter(AppOptions.InstallPath) + tav::kInstallManifestName;
    if (tav::ReadInstallManifest(manifestPath, manifest) && !manifest.CreatedFolder)
        return tav::DeleteManifestEntries(AppOptions.InstallPath, manifest);
    return tav::DeleteFolderTree(AppOptions.InstallPath);
}

bool Succeeded(tav::TDeleteResult r) { return r == tav::TDeleteResult::Deleted || r == tav::TDeleteResult::Missing; }

// Whether the report's folders can be used at all: an empty one names nothing, any other must be
// absolute. A report that fails this removes nothing, shortcuts and record included; the first
// step says why.
bool ReportFoldersUsable(int step) {
    for (const std::wstring* path : {&AppOptions.InstallPath, &AppOptions.AppDataPath})
        if (!path->empty() && tav::AbsolutePath(*path).empty()) {
            Failed = true;
            if (step == 1)
                ConsoleLine(L"<!> Error: The install report names a folder that is not an absolute path: " + *path);
            return false;
        }
    return true;
}

void StepDeleteFolders() {
    if (!AppOptions.InstallPath.empty() && !Succeeded(DeleteInstallFolder())) {
        Failed = true;
        return;
    }
    if (AppOptions.RemoveProgramData && !AppOptions.AppDataPath.empty() && !Succeeded(tav::DeleteFolderTree(AppOptions.AppDataPath)))
        Failed = true;
}

// Subkeys first, deepest first; a key the system refuses to delete simply stays.
void DeleteKeyTree(HKEY parent, const std::wstring& path) {
    platform::UniqueRegKey key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, kRecordAccess, key.put()) != ERROR_SUCCESS) return;
    for (;;) {
        wchar_t name[256];
        DWORD len = 256;
        if (RegEnumKeyExW(key.get(), 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const DWORD before = len;
        DeleteKeyTree(key.get(), name);
        // A subkey that could not go would come back first forever.
        wchar_t again[256];
        len = 256;
        if (RegEnumKeyExW(key.get(), 0, again, &len, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            len == before && std::wstring(again) == name)
            break;
    }
    key.reset();
    RegDeleteKeyExW(parent, path.c_str(), KEY_WOW64_64KEY, 0);
}

} // namespace

void RemoveRegistryRecord() {
    if (AppOptions.RegistryRecord.empty()) return;
    DeleteKeyTree(RecordHive(), AppOptions.RegistryRecord);
}

void RunStep(int step) {
    if (step >= 1 && step <= 3 && !ReportFoldersUsable(step)) return;
    switch (step) {
    case 1:
        DeleteShortcut(AppOptions.CreateStartMenu, 13);
        DeleteShortcut(AppOptions.CreateDesktop, 5);
        break;
    case 2: StepDeleteFolders(); break;
    case 3: RemoveRegistryRecord(); break;
    default: break;
    }
}

bool AppRunning() {
    if (!tav::FileExists(AppOptions.ExeLocation)) return false;
    const std::wstring name = tav::ExtractFileName(AppOptions.ExeLocation);
    if (name.empty()) return false;
    for (const auto& p : tav::GetProcesses())
        if (p.Module == name) {
            FoundProcess = p;
            return true;
        }
    return false;
}

void Navigation_TerminateClick() { FoundProcess.KillProcess(); }

void UninstallTickTimer() {
    if (View) View->SetProgress(static_cast<int>(std::nearbyint(StepCounter / 3.0 * 100)));
    ++StepCounter;
    // After a failed step the record stays: the Fail page asks the user to retry, and the list
    // of programs is where a retry starts.
    if (StepCounter > 3 || Failed) {
        Finish();
        return;
    }
    RunStep(StepCounter);
}

void Finish() {
    if (View) View->StopTimer();
    if (View && View->IsVisible()) View->ShowResultPage(Failed);
    if (CloseAfterFinish) {
        if (View) View->Close();
        else CloseApp();
    }
}

void CloseApp() {
    if (AutoDelete) {
        const std::wstring params = L"/c \"timeout /t 3 && del \"" + tav::ExecutablePath() + L"\"\"";
        tav::ShellRun(L"cmd", false, params, false, tav::ExpandPath(L"%SYSTEMROOT%"));
    }
    if (!View || !View->IsVisible()) EndProgram(Failed ? 1 : 0);
    View->Close();
}

} // namespace uninstaller
