#include "uninstaller/ReportCheck.h"

#include <windows.h>

#include "shared/UninstallRecord.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"
#include "utilities/TextFunctions.h"

namespace uninstaller {
namespace {

std::wstring Value(const wchar_t* key, const std::wstring& value) { return std::wstring(key) + L"=" + value; }

// An unknown hive name means the current user's hive; any other hive is refused.
bool HiveUsable(const std::wstring& hiveName) {
    const HKEY hive = tav::shared::RecordHive(hiveName);
    return hive == HKEY_CURRENT_USER || hive == HKEY_LOCAL_MACHINE;
}

// No record at all, or exactly this application's uninstall record (key names ignore case).
bool RecordUsable(const tav::TInstallReport& report) {
    return report.RegistryRecord.empty() ||
           tav::LowerCase(report.RegistryRecord) == tav::LowerCase(tav::shared::RecordKeyPath(report.AppName));
}

// The install folder may be any absolute folder that is no system or user folder, nothing below
// the Windows folder and nothing in another user's profile.
bool InstallFolderUsable(const std::optional<tav::FolderPath>& folder) {
    return folder && !tav::IsProtectedFolder(*folder) && !tav::IsSystemOrOtherUsersFolder(*folder);
}

// The data folder is exactly the one the installer names for this application.
bool DataFolderUsable(const std::optional<tav::FolderPath>& folder, const std::wstring& appName) {
    std::optional<tav::FolderPath> expected;
    try {
        expected = tav::FolderPath::FromOutside(tav::AppDataFolder(appName, true, false, tav::AppDataKind::Local));
    } catch (const std::exception&) {
        return false;
    }
    return folder && expected && *folder == *expected;
}

} // namespace

TReportFolders FoldersOf(const tav::TInstallReport& report) {
    return {tav::FolderPath::FromOutside(report.InstallPath), tav::FolderPath::FromOutside(report.AppDataPath)};
}

std::wstring RefusedReportValue(const tav::TInstallReport& report, const TReportFolders& folders) {
    // The name comes first: the record key, the shortcuts and the data folder are made from it.
    if (!tav::IsPlainName(report.AppName) || report.AppName.find(L"..") != std::wstring::npos)
        return Value(L"Name", report.AppName);
    if (!HiveUsable(report.RegistryHIVE)) return Value(L"Registry HIVE", report.RegistryHIVE);
    if (!RecordUsable(report)) return Value(L"Registry Record", report.RegistryRecord);
    // An empty folder names nothing to remove.
    if (!report.InstallPath.empty() && !InstallFolderUsable(folders.Install))
        return Value(L"Install Path", report.InstallPath);
    if (!report.AppDataPath.empty() && !DataFolderUsable(folders.Data, report.AppName))
        return Value(L"Data Path", report.AppDataPath);
    return {};
}

} // namespace uninstaller
