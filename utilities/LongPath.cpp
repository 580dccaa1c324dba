/*
 * Recognises drive and network paths by their text alone, without touching the disk, and adds the
 * prefix that lifts the length limit. LongPathForm relies on the two tests to choose between the
 * drive and the UNC prefix.
 */
#include "utilities/LongPath.h"

#include <windows.h>

namespace tav {

namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

} // namespace

bool IsDriveAbsolute(const std::wstring& p) {
    return p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == L':' && p[2] == L'\\';
}

// The shortest match is "\\a\b", five characters. A "?" or "." as server is refused, so "\\?\C:\x"
// does not pass for a share.
bool IsUncAbsolute(const std::wstring& p) {
    if (p.size() < 5 || p[0] != L'\\' || p[1] != L'\\') return false;
    const size_t serverEnd = p.find(L'\\', 2);
    if (serverEnd == std::wstring::npos) return false;
    const std::wstring server = p.substr(2, serverEnd - 2);
    const size_t shareEnd = p.find(L'\\', serverEnd + 1);
    const std::wstring share =
        p.substr(serverEnd + 1, shareEnd == std::wstring::npos ? std::wstring::npos : shareEnd - serverEnd - 1);
    auto usable = [](const std::wstring& name) {
        return !name.empty() && name != L"." && name != L".." && name != L"?" && name.find(L':') == std::wstring::npos;
    };
    return usable(server) && usable(share);
}

std::wstring LongPathForm(const std::wstring& absolute) {
    // Below the limit of the folder functions (MAX_PATH less an 8.3 name) nothing is needed.
    if (absolute.size() < MAX_PATH - 12) return absolute;
    // MAX_PATH is 260, so 247 characters pass unchanged and 248 get the prefix. Windows takes
    // prefixed paths literally, so "/" and ".." should be resolved beforehand.
    if (IsDriveAbsolute(absolute)) return L"\\\\?\\" + absolute;
    // The two leading backslashes are replaced: "\\server\share\x" becomes
    // "\\?\UNC\server\share\x".
    if (IsUncAbsolute(absolute)) return L"\\\\?\\UNC\\" + absolute.substr(2);
    // An already prefixed path fails both tests and lands here, so a second call does not add a
    // second prefix.
    return absolute;
}

} // namespace tav
