/*
 * Works out the key path, folders, shortcut files and text values that belong to an uninstall
 * record, and looks up or deletes the record itself. The functions keep no state between calls.
 * Lookup and deletion both resolve the hive through RecordHive and use the 64-bit view, so they
 * speak of the same key.
 */
#include "shared/UninstallRecord.h"

#include <exception>
#include <optional>

#include <shlobj.h>

#include "base/UniqueHandle.h"
#include "utilities/Paths.h"
#include "utilities/Registry.h"
#include "utilities/RegistryObject.h"

namespace tav::shared {

std::wstring RecordKeyPath(const std::wstring& appName) { return UninstallKeyPath + appName; }

std::wstring PublisherFolderPath(const std::wstring& publisherFolder) {
    return AppDataFolder(publisherFolder, false, false, AppDataKind::Local);
}

std::wstring DataFolderPath(const std::wstring& appName, const std::wstring& publisherFolder) {
    return PublisherFolderPath(publisherFolder) + appName + L"\\";
}

// Compares folder objects, not strings. An exception while the expected path is built, or a path
// that gives no folder, means no match.
bool IsDataFolderOf(const FolderPath& folder, const std::wstring& appName, const std::wstring& publisherFolder) {
    std::optional<FolderPath> expected;
    try {
        expected = FolderPath::FromOutside(DataFolderPath(appName, publisherFolder));
    } catch (const std::exception&) {
        return false;
    }
    return expected && folder == *expected;
}

HKEY RecordHive(const std::wstring& hiveName) { return TWinRegistry::StringToHive(hiveName, HKEY_CURRENT_USER); }

bool RemoveRecord(const std::wstring& hiveName, const std::wstring& keyPath) {
    if (keyPath.empty()) return false;
    RegistryObject parent(RecordAccess);
    parent.SetRootKey(RecordHive(hiveName));
    // A trailing backslash would leave an empty child name after the cut. "A\B\Demo\" is split
    // into the parent "A\B" and the child "Demo"; a path without a backslash is a child of the
    // hive itself.
    const std::wstring path = ExcludeTrailingPathDelimiter(keyPath);
    const size_t cut = path.find_last_of(L'\\');
    if (!parent.OpenKey(cut == std::wstring::npos ? L"" : path.substr(0, cut), false)) return false;
    return parent.DeleteKey(cut == std::wstring::npos ? path : path.substr(cut + 1));
}

bool RecordExists(const std::wstring& hiveName, const std::wstring& keyPath) {
    if (keyPath.empty()) return false;
    base::UniqueRegKey key;
    // Asks for read access only, so a user who may not change the record can still find it. Any
    // failure to open counts as absent.
    return RegOpenKeyExW(RecordHive(hiveName), keyPath.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) ==
           ERROR_SUCCESS;
}

std::wstring DisplayVersionText(const TVersionRec& version) { return version.ToString(version.Build != 0); }

std::wstring InstallDateText(const SYSTEMTIME& day) {
    wchar_t text[16];
    // Zero padding keeps the width at eight: 5 March 2024 gives 20240305.
    swprintf(text, 16, L"%04u%02u%02u", static_cast<unsigned>(day.wYear), static_cast<unsigned>(day.wMonth),
             static_cast<unsigned>(day.wDay));
    return text;
}

std::wstring QuietUninstallCommand(const std::wstring& quotedCommand) { return quotedCommand + L" -silent"; }

namespace {

// Empty when the system does not know the folder: no shortcut is made or removed there.
std::wstring CommonFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path) result = path;
    // Freed on failure too, as the shell call requires; a null pointer is accepted.
    CoTaskMemFree(path);
    return result;
}

} // namespace

std::wstring ShortcutPath(TShortcutFolder folder, const std::wstring& appName, bool allUsers) {
    const bool desktop = folder == TShortcutFolder::Desktop;
    const std::wstring place = allUsers ? CommonFolder(desktop ? FOLDERID_PublicDesktop : FOLDERID_CommonPrograms)
                                        : UserShellFolder(desktop ? UserFolder::Desktop : UserFolder::Programs);
    // Without this check an unknown folder would still yield a file name, pointing somewhere other
    // than the intended place.
    if (place.empty()) return {};
    return IncludeTrailingPathDelimiter(place) + appName + L".lnk";
}

} // namespace tav::shared
