#include "shared/UninstallRecord.h"

#include <exception>
#include <optional>

#include "base/UniqueHandle.h"
#include "utilities/Paths.h"
#include "utilities/Registry.h"
#include "utilities/RegistryObject.h"

namespace tav::shared {

std::wstring RecordKeyPath(const std::wstring& appName) { return UninstallKeyPath + appName; }

std::wstring DataFolderPath(const std::wstring& appName) {
    return AppDataFolder(appName, true, false, AppDataKind::Local);
}

bool IsDataFolderOf(const FolderPath& folder, const std::wstring& appName) {
    std::optional<FolderPath> expected;
    try {
        expected = FolderPath::FromOutside(DataFolderPath(appName));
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
    const std::wstring path = ExcludeTrailingPathDelimiter(keyPath);
    const size_t cut = path.find_last_of(L'\\');
    if (!parent.OpenKey(cut == std::wstring::npos ? L"" : path.substr(0, cut), false)) return false;
    return parent.DeleteKey(cut == std::wstring::npos ? path : path.substr(cut + 1));
}

bool RecordExists(const std::wstring& hiveName, const std::wstring& keyPath) {
    if (keyPath.empty()) return false;
    base::UniqueRegKey key;
    return RegOpenKeyExW(RecordHive(hiveName), keyPath.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) ==
           ERROR_SUCCESS;
}

std::wstring ShortcutPath(TShortcutFolder folder, const std::wstring& appName) {
    const UserFolderKind kind = folder == TShortcutFolder::Desktop ? UserFolder::Desktop : UserFolder::Programs;
    return IncludeTrailingPathDelimiter(UserShellFolder(kind)) + appName + L".lnk";
}

} // namespace tav::shared
