/*
 * Turns paths with placeholders into one absolute form, and finds, makes and measures folders.
 * NormalisePath is the full route: ExpandPath replaces shell names and then variables, and
 * AbsolutePath strips device prefixes, resolves dots, cleans the names and makes short names long.
 * Inside AbsolutePath the order matters, since each helper expects the form the previous one left.
 * Lookups on disk go through LongPathForm so that deep paths work too. The rest splits paths as
 * text or locates the user's folders through variables and the registry.
 */
#include "utilities/Paths.h"

#include <windows.h>
#include <lmcons.h>

#include <algorithm>
#include <system_error>

#include "platform/UniqueHandle.h"
#include "utilities/FolderPath.h"
#include "utilities/LongPath.h"
#include "utilities/Registry.h"
#include "utilities/RegistryObject.h"
#include "utilities/Processes.h"
#include "utilities/TextFunctions.h"

namespace tav {
namespace {

// The first call returns the size with the terminator, the second the length without it, so the
// last resize drops the extra character. An unset variable and an empty one both give an empty
// string.
std::wstring EnvironmentValue(const std::wstring& name) {
    DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring v(n, L'\0');
    n = GetEnvironmentVariableW(name.c_str(), v.data(), n);
    v.resize(n);
    return v;
}

// Replaces the first occurrence of `token`, ignoring case.
std::wstring ReplaceFirstIgnoreCase(const std::wstring& text, const std::wstring& token,
                                    const std::wstring& value) {
    // The offset found in the lowered copy is used on the original text, which holds only while
    // LowerCase keeps the length.
    size_t at = LowerCase(text).find(LowerCase(token));
    if (at == std::wstring::npos) return text;
    return text.substr(0, at) + value + text.substr(at + token.size());
}

// Replaces each "shell:" name listed in a "Shell Folders" key by its folder.
std::wstring ReplaceShellNames(std::wstring text, HKEY hive, const wchar_t* path) {
    RegistryObject reg(KEY_READ);
    reg.SetRootKey(hive);
    reg.OpenKey(path, false);
    for (const auto& name : reg.GetValueNames()) {
        const std::wstring token = L"shell:" + LowerCase(name);
        // Names that do not occur are passed over before their registry value is read.
        if (LowerCase(text).find(token) == std::wstring::npos) continue;
        try {
            text = ReplaceAll(text, token, reg.ReadString(name), true);
        } catch (const ERegistryException&) {
            // Not a text value: the name stays as written, like an unknown one.
        }
    }
    return text;
}

// The maker's folders are made through the one folder-tree creation.
void ForceDirectories(const std::wstring& folder) {
    const auto path = FolderPath::FromSystem(folder);
    // A text that FolderPath does not accept gets a Windows error code as well, so both kinds of
    // failure leave as the same std::system_error.
    const DWORD error = path ? path->CreateFolderTree() : ERROR_BAD_PATHNAME;
    if (error != ERROR_SUCCESS)
        throw std::system_error(static_cast<int>(error), std::system_category(), "Unable to create directory");
}

// "\\?\C:\x" and "\\.\C:\x" name "C:\x", "\\?\UNC\server\share" names "\\server\share"; any
// other device path is not a folder these programs work with (false).
bool StripDevicePrefix(std::wstring& p) {
    // A path without a device prefix is left as it is and accepted.
    if (p.rfind(L"\\\\?\\", 0) != 0 && p.rfind(L"\\\\.\\", 0) != 0) return true;
    const std::wstring rest = p.substr(4);
    // Four characters were cut, so "\\?\UNC\server\share" leaves "UNC\server\share", which becomes
    // "\\server\share".
    if (rest.size() >= 4 && LowerCase(rest.substr(0, 4)) == L"unc\\") {
        p = L"\\\\" + rest.substr(4);
        return true;
    }
    // Refuses names such as "\\.\COM1"; p is left unchanged then.
    if (!IsDriveAbsolute(rest)) return false;
    p = rest;
    return true;
}

std::wstring FullPathName(const std::wstring& path) {
    std::wstring buf(path.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
        if (n == 0) return {};
        // On success n leaves out the terminator and is below the buffer size. Otherwise n is the
        // size needed, and the loop tries again with a larger buffer.
        if (n < buf.size()) return buf.substr(0, n);
        buf.resize(n + 1);
    }
}

// Windows drops trailing dots and spaces from names; doing it here keeps "C:\Windows." from
// passing for a folder other than "C:\Windows". A name made only of them disappears.
std::wstring DropTrailingDotsAndSpaces(const std::wstring& path, size_t rootLength) {
    // The root is copied untouched and must not be empty, because out.back() is read below. With a
    // root length of 3, "C:\a. \b.." becomes "C:\a\b". Doubled backslashes vanish as well, since
    // an empty name is skipped.
    std::wstring out = path.substr(0, rootLength);
    size_t at = rootLength;
    while (at <= path.size()) {
        size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos) end = path.size();
        std::wstring name = path.substr(at, end - at);
        while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
        if (!name.empty()) out += (out.back() == L'\\' ? L"" : L"\\") + name;
        at = end + 1;
    }
    return out;
}

// Long names for the part of the path that exists; the rest (a folder still to be made) as given.
std::wstring LongNames(const std::wstring& path, size_t rootLength) {
    // Asks for the long form of the whole path and moves one name after another from head to tail
    // until the query succeeds. If "C:\PROGRA~1\New" does not exist yet, "\New" goes to the tail,
    // "C:\PROGRA~1" is found as "C:\Program Files", and the result is "C:\Program Files\New".
    std::wstring head = path, tail;
    while (head.size() > rootLength) {
        const std::wstring query = LongPathForm(head);
        std::wstring buf(query.size() + MAX_PATH, L'\0');
        const DWORD n = GetLongPathNameW(query.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
        if (n > 0 && n < buf.size()) {
            std::wstring found = buf.substr(0, n);
            // LongPathForm may have prefixed the query and the answer then carries the prefix too;
            // it is removed so that callers see the plain form.
            if (found.rfind(L"\\\\?\\UNC\\", 0) == 0) found = L"\\\\" + found.substr(8);
            else if (found.rfind(L"\\\\?\\", 0) == 0) found = found.substr(4);
            return found + tail;
        }
        const size_t cut = head.find_last_of(L'\\');
        // Stops before cutting into the root. If no part below it was found, the path is returned
        // as given.
        if (cut == std::wstring::npos || cut < rootLength) break;
        tail = head.substr(cut) + tail;
        head.resize(cut);
    }
    return path;
}

// Length of "C:\" or "\\server\share\" at the front of an absolute path.
size_t RootLength(const std::wstring& p) {
    // Expects a drive or UNC absolute path. "C:\dir" gives 3 and "\\server\share\x" gives 15;
    // "\\server\share" without a final backslash gives its whole length, 14.
    if (IsDriveAbsolute(p)) return 3;
    const size_t serverEnd = p.find(L'\\', 2);
    const size_t shareEnd = p.find(L'\\', serverEnd + 1);
    return shareEnd == std::wstring::npos ? p.size() : shareEnd + 1;
}

} // namespace

std::wstring ExpandEnvironment(const std::wstring& text) {
    // Signs are searched in the original text while replacements go into result, so a "%" inside a
    // value does not start a new token. Unknown names stay as written. In "50% of %TEMP%" the
    // token "% of %" matches no variable, and its closing sign then opens "%TEMP%".
    std::wstring result = text;
    size_t p = 0;
    for (;;) {
        size_t i = text.find(L'%', p);
        if (i == std::wstring::npos) break;
        size_t j = text.find(L'%', i + 1);
        if (j == std::wstring::npos) break;
        const std::wstring token = text.substr(i, j - i + 1);
        const std::wstring value = EnvironmentValue(token.substr(1, token.size() - 2));
        if (!value.empty()) result = ReplaceFirstIgnoreCase(result, token, value);
        p = j;  // the closing sign opens the next try
    }
    return result;
}

std::wstring ExpandShellFolders(const std::wstring& text) {
    // Text without such a name is returned without opening the registry.
    if (text.find(L"shell:") == std::wstring::npos) return text;
    // The machine's folders are replaced first. A name readable in both hives takes the machine's
    // folder, because it is gone from the text before the user's pass.
    std::wstring out = ReplaceShellNames(text, HKEY_LOCAL_MACHINE,
                                         L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\");
    return ReplaceShellNames(out, HKEY_CURRENT_USER,
                             L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\");
}

// Shell names go first, so that variables inside the folders they stand for are expanded as well.
std::wstring ExpandPath(const std::wstring& text) { return ExpandEnvironment(ExpandShellFolders(text)); }

double WindowsVersionNumber() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // RtlGetVersion reports the real version, while GetVersionEx depends on the program's
    // manifest. It is looked up at run time, and 10.0 is assumed when it is missing or fails.
    auto fn = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!fn || fn(&info) != 0) return 10.0;
    // Major 6 and minor 1 give 6.1, so callers can compare against a value such as 6.0.
    return info.dwMajorVersion + info.dwMinorVersion / 10.0;
}

std::wstring CurrentUserName() {
    wchar_t buf[1024];
    DWORD n = 1024;
    if (!GetUserNameW(buf, &n))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GetUserName");
    // On success n counts the terminator, which is left out here.
    return std::wstring(buf, n - 1);
}

// The result ends in a backslash, whether or not the folder exists. With underMaker, the name
// "App" and Roaming it is the expanded "%APPDATA%\TavrenSoftware\App\". Before version 6.0 kind
// has no effect, as the Local, Roaming and LocalLow layout came with Windows Vista.
std::wstring AppDataFolder(const std::wstring& name, bool underMaker, bool create, AppDataKind kind) {
    std::wstring base;
    if (WindowsVersionNumber() < 6.0)
        base = ExpandPath(L"%SYSTEMDRIVE%") + L"\\Documents and Settings\\" + CurrentUserName() + L"\\Application Data\\";
    else
        base = ExpandPath(kind == AppDataKind::Local     ? L"%LOCALAPPDATA%\\"
                          : kind == AppDataKind::Roaming ? L"%APPDATA%\\"
                                                         : L"%userprofile%\\AppData\\LocalLow\\");
    if (underMaker) {
        base += MakerFolder;
        if (create) ForceDirectories(base);
    }
    base += name + L"\\";
    if (create) ForceDirectories(base);
    return base;
}

// Adds up file sizes depth first, calling itself for each subfolder. A folder that cannot be
// listed counts as 0 and does not stop the sum.
int64_t FolderSize(const std::wstring& folder) {
    const std::wstring dir = ExpandPath(IncludeTrailingPathDelimiter(folder));
    WIN32_FIND_DATAW fd;
    platform::UniqueFind find(FindFirstFileW(LongPathForm(dir + L"*").c_str(), &fd));
    if (!find) return 0;
    int64_t total = 0;
    do {
        const std::wstring n = fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // "." and ".." are listed like subfolders; following them would recurse without end.
            if (n != L"." && n != L"..") total += FolderSize(dir + n);
        } else {
            // The size comes in two 32-bit halves, widened before the shift: high 1 and low 0 make
            // 4294967296 bytes.
            total += (static_cast<int64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        }
    } while (FindNextFileW(find.get(), &fd));
    return total;
}

// The table is indexed by the UserFolder numbers, so its order must follow those constants;
// Documents, 3, is stored as "Personal". The bound check keeps larger numbers from reading past
// the end.
std::wstring UserShellFolderValueName(UserFolderKind kind) {
    static const wchar_t* const names[] = {
        L"", L"AppData", L"Local AppData", L"Personal", L"My Pictures", L"Desktop", L"My Music", L"My Video",
        L"NetHood", L"Recent", L"Start Menu", L"Startup", L"{374DE290-123F-4565-9164-39C4925E467B}", L"Programs"};
    return kind <= UserFolder::Programs ? names[kind] : L"";
}

// The key stores the folders with unexpanded variables, such as %USERPROFILE%\Desktop.
std::wstring UserShellFolder(UserFolderKind kind) {
    // The profile folder has no name in the table, so it comes from the variable instead.
    if (kind == UserFolder::Profile) return ExpandPath(L"%USERPROFILE%");
    return ExpandPath(TWinRegistry().GetStringValue(UserShellFoldersKey, UserShellFolderValueName(kind)));
}



std::wstring ExtractFileDir(const std::wstring& path) {
    // The colon counts as a delimiter too: "C:dir" gives "C:", "C:\a\b" gives "C:\a", and a bare
    // name gives an empty string.
    size_t at = path.find_last_of(L"\\/:");
    if (at == std::wstring::npos) return {};
    // A drive root keeps its delimiter, as "C:\" names a folder while "C:" does not.
    if (path[at] == L':' || (at == 2 && path[1] == L':')) return path.substr(0, at + 1);
    return path.substr(0, at);
}

// A path that ends in a delimiter gives an empty name.
std::wstring ExtractFileName(const std::wstring& path) {
    size_t at = path.find_last_of(L"\\/:");
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

std::wstring IncludeTrailingPathDelimiter(const std::wstring& path) {
    if (!path.empty() && path.back() == L'\\') return path;
    return path + L"\\";
}

std::wstring ExcludeTrailingPathDelimiter(const std::wstring& path) {
    std::wstring p = path;
    if (!p.empty() && p.back() == L'\\') p.pop_back();
    return p;
}

bool DirectoryExists(const std::wstring& path) {
    if (path.empty()) return false;
    DWORD a = GetFileAttributesW(LongPathForm(path).c_str());
    // The failure value has every bit set, the directory bit included, so it must be ruled out
    // first or a missing path would pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::wstring& path) {
    if (path.empty()) return false;
    DWORD a = GetFileAttributesW(LongPathForm(path).c_str());
    // A folder of that name does not count as a file, so this and DirectoryExists are never both
    // true for the same attributes.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Expansion has to come first: "%TEMP%\x" is not absolute until its variable is replaced, and
// AbsolutePath would return an empty string.
std::wstring NormalisePath(const std::wstring& text) { return AbsolutePath(ExpandPath(text)); }

std::wstring AbsolutePath(const std::wstring& path) {
    std::wstring p = path;
    // Done before the prefix test, so that "//?/C:/x" is recognised as a device form as well.
    std::replace(p.begin(), p.end(), L'/', L'\\');
    if (!StripDevicePrefix(p)) return {};
    // Relative forms are turned away here because GetFullPathNameW would complete them from the
    // working folder.
    if (!IsDriveAbsolute(p) && !IsUncAbsolute(p)) return {};
    p = FullPathName(p);
    // Checked again: resolving ".." must not have climbed out of the root.
    if (!IsDriveAbsolute(p) && !IsUncAbsolute(p)) return {};
    const size_t root = RootLength(p);
    // The names are cleaned before the disk is asked, since a long path gets the "\\?\" prefix,
    // under which trailing dots and spaces would be taken literally.
    p = LongNames(DropTrailingDotsAndSpaces(p, root), root);
    if (p.size() > root && p.back() == L'\\') p.pop_back();
    // RootLength counts the final backslash of a share, so the line above leaves it in place. A
    // drive root must keep its own.
    if (!IsDriveAbsolute(p) && p.back() == L'\\') p.pop_back();  // "\\server\share\"
    return p;
}

bool IsRootPath(const std::wstring& absolute) {
    if (IsDriveAbsolute(absolute)) return absolute.size() == 3;
    // A share counts as a root with or without its final backslash. For "\\server\share\x" the
    // root is 15 of 16 characters, so the answer is false.
    return IsUncAbsolute(absolute) && RootLength(absolute) >= absolute.size();
}

} // namespace tav
