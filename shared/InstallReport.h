#pragma once
// The install report, InstallReport.ini: the one channel from the installer to the uninstaller.
// Written and read through the system's private-profile functions, key by key.
// windows.h comes first everywhere, so that its CreateDesktop macro renames the field alike.
#include <windows.h>

#include <array>
#include <string>

#include "utilities/Version.h"

namespace tav {

inline constexpr wchar_t InstallReportName[] = L"InstallReport.ini";
// The "File Type" of every report this installer writes; such a report has a manifest beside it.
inline constexpr wchar_t InstallReportFileType[] = L"Tavren Software Installer Report";
// The only "Report Version" a reader accepts.
inline constexpr wchar_t InstallReportFormat[] = L"1.0.0";

struct TInstallReport {
    std::wstring FileType = InstallReportFileType;
    TVersionRec InstallerVersion;
    TVersionRec ReportVersion;
    std::wstring AppName;
    // The identity (record key, lock, manifest) and the publisher's folder (of the data folder):
    // written only when they differ from the name and the maker's folder, read as those when missing.
    std::wstring AppId;  // empty: the name
    std::wstring PublisherFolder = L"TavrenSoftware";
    const std::wstring& Id() const { return AppId.empty() ? AppName : AppId; }
    std::wstring InstallPath;
    std::wstring AppDataPath;
    std::wstring ExeLocation;
    bool CreateStartMenu = false;
    bool CreateDesktop = false;
    // The shortcuts lie in the common Start menu and the public desktop; a report without the
    // key (an older one) has them in the current user's folders.
    bool SharedShortcuts = false;
    std::array<bool, 3> Options{};
    std::array<bool, 3> Extensions{};
    bool HasEULA = false;
    bool UserInstall = false;
    std::wstring RegistryRecord;
    std::wstring RegistryHIVE;
};

// Writes every key in the format's order, creating the file or updating an existing one in
// place (other keys stay). Throws std::system_error when a key cannot be written.
void WriteInstallReportFile(const std::wstring& file, const TInstallReport& report);

// Reads what the uninstaller needs into `report`: the file type and the application keys (empty
// when missing), the
// shortcut flags and their place (false when missing) and the installation keys (the values `report` holds when
// missing). False, with nothing read, when "Report Version" is not exactly InstallReportFormat.
bool ReadInstallReportFile(const std::wstring& file, TInstallReport& report);

} // namespace tav
