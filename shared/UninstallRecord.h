#pragma once
// Where the uninstall record lives and where the shortcuts go: the installer writes them, the
// uninstaller removes them.
#include <windows.h>

#include <string>

#include "utilities/FolderPath.h"
#include "utilities/Version.h"

namespace tav::shared {

inline constexpr wchar_t UninstallKeyPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr wchar_t UninstallerName[] = L"Uninstall.exe";
// The record lives in the 64-bit view whatever the process's bitness.
inline constexpr REGSAM RecordAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

// The record's key below its hive: the uninstall key followed by the application's short name.
std::wstring RecordKeyPath(const std::wstring& appName);
// The publisher's folder a report without one names: the maker's own.
inline constexpr wchar_t DefaultPublisherFolder[] = L"TavrenSoftware";
// The record's value that names any other publisher's folder (a record in HKEY_LOCAL_MACHINE is
// the administrators' word, a report beside an all-users installation may not be).
inline constexpr wchar_t PublisherFolderValue[] = L"PublisherFolder";
// The publisher's folder in the user's local application data, with a trailing delimiter.
std::wstring PublisherFolderPath(const std::wstring& publisherFolder);
// The application's data folder, with a trailing delimiter: its name in the publisher's folder of
// the user's local application data. The installer names it in the report.
std::wstring DataFolderPath(const std::wstring& appName, const std::wstring& publisherFolder = DefaultPublisherFolder);
// Whether `folder` is exactly that folder (in any spelling of it): the only data folder the
// uninstaller removes; false when that folder cannot be made out.
bool IsDataFolderOf(const FolderPath& folder, const std::wstring& appName,
                    const std::wstring& publisherFolder = DefaultPublisherFolder);
// The hive a report or the installer names; an unknown or empty name is the current user's.
HKEY RecordHive(const std::wstring& hiveName);
// Deletes the record with everything below it; a missing record, or one the system refuses to
// delete, simply stays (false).
bool RemoveRecord(const std::wstring& hiveName, const std::wstring& keyPath);
// Whether the record is there (in the 64-bit view, as written); false for an empty key path.
bool RecordExists(const std::wstring& hiveName, const std::wstring& keyPath);

// The record's DisplayVersion: every part the package gives, so that two builds differ for a
// package manager; the fourth only when it is not 0, as three-part versions always read.
std::wstring DisplayVersionText(const TVersionRec& version);
// The record's InstallDate: yyyymmdd of that (local) day.
std::wstring InstallDateText(const SYSTEMTIME& day);
// The record's QuietUninstallString: the quoted command line with the silent switch.
std::wstring QuietUninstallCommand(const std::wstring& quotedCommand);

enum class TShortcutFolder { StartMenuPrograms, Desktop };
// The application's shortcut file in the folder of that kind: the current user's, or for an
// all-users install the common Start menu's programs and the public desktop, which every user sees.
std::wstring ShortcutPath(TShortcutFolder folder, const std::wstring& appName, bool allUsers = false);

} // namespace tav::shared
