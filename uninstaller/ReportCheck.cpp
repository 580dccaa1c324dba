#include "uninstaller/ReportCheck.h"

#include <windows.h>

#include "shared/InstallFolder.h"
#include "shared/UninstallRecord.h"
#include "utilities/AppNames.h"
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
           tav::LowerCase(report.RegistryRecord) == tav::LowerCase(tav::shared::RecordKeyPath(report.Id()));
}

// The install folder is one the installer would install into: the rule both programs share.
bool InstallFolderUsable(const std::optional<tav::FolderPath>& folder) {
    return folder && tav::shared::MayHoldInstallation(*folder);
}

// The report beside the uninstaller must be the record's own application: a record that names
// an install folder names this one. A missing record does not stop the uninstall (a run that was
// cut short after the record went is finished off), nor does a report or record that names none.
std::wstring RecordOfAnotherFolder(const tav::TInstallReport& report, const tav::FolderPath& folder) {
    if (report.RegistryRecord.empty()) return {};
    const auto location = tav::shared::RecordInstallLocation(report.RegistryHIVE, report.RegistryRecord);
    if (!location || location->empty()) return {};
    const auto named = tav::FolderPath::FromOutside(*location);
    if (named && *named == folder) return {};
    return Value(L"Registry Record", report.RegistryRecord) + L" (its InstallLocation is \"" + *location + L"\")";
}

// The data folder is exactly the one the installer names for this application. Outside the
// maker's folder the report alone does not say so (it may lie in a folder every user can write):
// the record must name the same publisher's folder, or there must be nothing to delete (the
// record goes after the data folder, so an uninstall cut short has none).
bool DataFolderUsable(const std::optional<tav::FolderPath>& folder, const tav::TInstallReport& report) {
    if (!folder || !tav::shared::IsDataFolderOf(*folder, report.AppName, report.PublisherFolder)) return false;
    if (tav::LowerCase(report.PublisherFolder) == tav::LowerCase(tav::shared::DefaultPublisherFolder)) return true;
    const auto named = tav::shared::RecordText(report.RegistryHIVE, report.RegistryRecord, tav::shared::PublisherFolderValue);
    if (!named) return !folder->IsFolder();
    return tav::LowerCase(*named) == tav::LowerCase(report.PublisherFolder);
}

} // namespace

TReportFolders FoldersOf(const tav::TInstallReport& report) {
    return {tav::FolderPath::FromOutside(report.InstallPath), tav::FolderPath::FromOutside(report.AppDataPath)};
}

std::wstring RefusedReportValue(const tav::TInstallReport& report, const TReportFolders& folders) {
    // The names come first: the record key, the shortcuts and the data folder are made from them,
    // by the rule the installer and the packer hold them to.
    if (!tav::AppNameProblem(report.AppName).empty()) return Value(L"Name", report.AppName);
    if (!tav::AppNameProblem(report.Id()).empty()) return Value(L"Id", report.AppId);
    if (!tav::AppNameProblem(report.PublisherFolder).empty()) return Value(L"Publisher Folder", report.PublisherFolder);
    if (!HiveUsable(report.RegistryHIVE)) return Value(L"Registry HIVE", report.RegistryHIVE);
    if (!RecordUsable(report)) return Value(L"Registry Record", report.RegistryRecord);
    // The folders every user sees hold shortcuts only of an all-users installation.
    if (report.SharedShortcuts && tav::shared::RecordHive(report.RegistryHIVE) != HKEY_LOCAL_MACHINE)
        return Value(L"Shortcut-Place", L"All Users");
    // An empty folder names nothing to remove.
    if (!report.InstallPath.empty() && !InstallFolderUsable(folders.Install))
        return Value(L"Install Path", report.InstallPath);
    if (!report.InstallPath.empty())
        if (std::wstring other = RecordOfAnotherFolder(report, *folders.Install); !other.empty()) return other;
    if (!report.AppDataPath.empty() && !DataFolderUsable(folders.Data, report))
        return Value(L"Data Path", report.AppDataPath);
    return {};
}

std::wstring InstallationAtDataFolder(const tav::FolderPath& data, const std::optional<tav::FolderPath>& install) {
    // A record that names a drive root or a system folder (some installers write such values)
    // would otherwise hold every data folder: for those only "is" and "holds" count.
    const auto overlaps = [&](const tav::FolderPath& folder) {
        return data.Contains(folder) || (folder.Contains(data) && !tav::IsProtectedFolder(folder));
    };
    if (install && overlaps(*install)) return L"this application's own install folder " + install->Text();
    for (const auto& record : tav::shared::InstallFoldersOfRecords())
        if (overlaps(record.Folder)) return L"the install folder " + record.Folder.Text() + L" of " + record.Record;
    return {};
}

} // namespace uninstaller
