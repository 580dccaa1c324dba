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
        (InstallOptions.EnableUninstaller
             ? tav::IncludeTrailingPathDelimiter(InstallPathText()) + tav::shared::UninstallerName
             : AppOptions.ExeLocation()) +
        L"\"";
    try {
        tav::RegistryObject reg(tav::shared::RecordAccess);
        reg.SetRootKey(tav::shared::RecordHive(InstallOptions.RegistryHIVE));
        if (!reg.OpenKey(InstallOptions.RegistryRecord, true)) return false;
        reg.WriteString(L"DisplayIcon", AppOptions.ExeLocation());
        reg.WriteString(L"DisplayName", AppOptions.AppFullName);
        reg.WriteString(L"DisplayVersion", AppOptions.ProgramVersion.ToString());
        reg.WriteInteger(L"EstimatedSize", static_cast<int32_t>(InstalledBytes() / 1024));
        reg.WriteString(L"InstallLocation", InstallPathText());
        reg.WriteInteger(L"NoModify", 1);
        reg.WriteInteger(L"NoRepair", 1);
        reg.WriteString(L"Publisher", AppOptions.Publisher);
        reg.WriteString(L"UninstallString", uninstallString);
        if (!AppOptions.HelpLink.empty()) reg.WriteString(L"URLInfoAbout", AppOptions.HelpLink);
        if (!AppOptions.SupportLink.empty()) reg.WriteString(L"HelpLink", AppOptions.SupportLink);
        if (!AppOptions.UpdateLink.empty()) reg.WriteString(L"URLUpdateInfo", AppOptions.UpdateLink);
    } catch (const tav::ERegistryException& e) {
        SetLastError(static_cast<DWORD>(e.Status()));
        return false;
    }
    return true;
}

void RemoveRegistryRecord() { tav::shared::RemoveRecord(InstallOptions.RegistryHIVE, InstallOptions.RegistryRecord); }

} // namespace installer
