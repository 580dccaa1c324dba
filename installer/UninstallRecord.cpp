#include <windows.h>

#include "installer/MainUnit.h"
#include "shared/UninstallRecord.h"
#include "utilities/Paths.h"
#include "utilities/RegistryObject.h"

namespace installer {

bool WriteUninstallRecord() {
    // A command line: unquoted, "C:\My Apps\Quill\Uninstall.exe" would start C:\My.exe first.
    const std::wstring uninstallString =
        L"\"" +
        (State().InstallOptions.EnableUninstaller
             ? tav::IncludeTrailingPathDelimiter(InstallPathText()) + tav::shared::UninstallerName
             : State().AppOptions.ExeLocation()) +
        L"\"";
    try {
        tav::RegistryObject reg(tav::shared::RecordAccess);
        reg.SetRootKey(tav::shared::RecordHive(State().InstallOptions.RegistryHIVE));
        if (!reg.OpenKey(State().InstallOptions.RegistryRecord, true)) return false;
        reg.WriteString(L"DisplayIcon", State().AppOptions.ExeLocation());
        reg.WriteString(L"DisplayName", State().AppOptions.AppFullName);
        const tav::TVersionRec& version = State().AppOptions.ProgramVersion;
        reg.WriteString(L"DisplayVersion", tav::shared::DisplayVersionText(version));
        reg.WriteInteger(L"VersionMajor", version.Major);
        reg.WriteInteger(L"VersionMinor", version.Minor);
        SYSTEMTIME today;
        GetLocalTime(&today);
        reg.WriteString(L"InstallDate", tav::shared::InstallDateText(today));
        reg.WriteInteger(L"EstimatedSize", static_cast<int32_t>(InstalledBytes() / 1024));
        reg.WriteString(L"InstallLocation", InstallPathText());
        reg.WriteInteger(L"NoModify", 1);
        reg.WriteInteger(L"NoRepair", 1);
        reg.WriteString(L"Publisher", State().AppOptions.Publisher);
        // The uninstaller takes a data folder outside the maker's folder only when the record agrees.
        if (State().AppOptions.PublisherFolder != tav::shared::DefaultPublisherFolder)
            reg.WriteString(tav::shared::PublisherFolderValue, State().AppOptions.PublisherFolder);
        reg.WriteString(L"UninstallString", uninstallString);
        // Without the uninstaller the command is the application itself: nothing to run silently.
        if (State().InstallOptions.EnableUninstaller)
            reg.WriteString(L"QuietUninstallString", tav::shared::QuietUninstallCommand(uninstallString));
        if (!State().AppOptions.HelpLink.empty()) reg.WriteString(L"URLInfoAbout", State().AppOptions.HelpLink);
        if (!State().AppOptions.SupportLink.empty()) reg.WriteString(L"HelpLink", State().AppOptions.SupportLink);
        if (!State().AppOptions.UpdateLink.empty()) reg.WriteString(L"URLUpdateInfo", State().AppOptions.UpdateLink);
    } catch (const tav::ERegistryException& e) {
        SetLastError(static_cast<DWORD>(e.Status()));
        return false;
    }
    return true;
}

void RemoveRegistryRecord() {
    tav::shared::RemoveRecord(State().InstallOptions.RegistryHIVE, State().InstallOptions.RegistryRecord);
}

} // namespace installer
