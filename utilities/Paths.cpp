#include "utilities/Paths.h"

#include <windows.h>
#include <lmcons.h>

#include <system_error>

#include "platform/UniqueHandle.h"
#include "utilities/Registry.h"
#include "utilities/RegistryObject.h"
#include "utilities/Processes.h"
#include "utilities/TextFunctions.h"

namespace tav {
namespace {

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
        if (LowerCase(text).find(token) == std::wstring::npos) continue;
        try {
            text = ReplaceAll(text, token, reg.ReadString(name), true);
        } catch (const ERegistryException&) {
            // Not a text value: the name stays as written, like an unknown one.
        }
    }
    return text;
}

void ForceDirectories(const std::wstring& folder) {
    std::wstring path = ExcludeTrailingPathDelimiter(folder);
    if (path.empty() || DirectoryExists(path)) return;
    std::wstring parent = ExtractFileDir(path);
    if (!parent.empty() && parent != path) ForceDirectories(parent);
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "Unable to create directory");
}

} // namespace

std::wstring ExpandEnvironment(const std::wstring& text) {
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
    if (text.find(L"shell:") == std::wstring::npos) return text;
    std::wstring out = ReplaceShellNames(text, HKEY_LOCAL_MACHINE,
                                         L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\");
    return ReplaceShellNames(out, HKEY_CURRENT_USER,
                             L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\");
}

std::wstring ExpandPath(const std::wstring& text) { return ExpandEnvironment(ExpandShellFolders(text)); }

double WindowsVersionNumber() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto fn = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!fn || fn(&info) != 0) return 10.0;
    return info.dwMajorVersion + info.dwMinorVersion / 10.0;
}

std::wstring CurrentUserName() {
    wchar_t buf[1024];
    DWORD n = 1024;
    if (!GetUserNameW(buf, &n))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "GetUserName");
    return std::wstring(buf, n - 1);
}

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

int64_t FolderSize(const std::wstring& folder) {
    const std::wstring dir = ExpandPath(IncludeTrailingPathDelimiter(folder));
    WIN32_FIND_DATAW fd;
    platform::UniqueFind find(FindFirstFileW((dir + L"*").c_str(), &fd));
    if (!find) return 0;
    int64_t total = 0;
    do {
        const std::wstring n = fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (n != L"." && n != L"..") total += FolderSize(dir + n);
        } else {
            total += (static_cast<int64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        }
    } while (FindNextFileW(find.get(), &fd));
    return total;
}

std::wstring UserShellFolderValueName(UserFolderKind kind) {
    static const wchar_t* const names[] = {
        L"", L"AppData", L"Local AppData", L"Personal", L"My Pictures", L"Desktop", L"My Music", L"My Video",
        L"NetHood", L"Recent", L"Start Menu", L"Startup", L"{374DE290-123F-4565-9164-39C4925E467B}", L"Programs"};
    return kind <= UserFolder::Programs ? names[kind] : L"";
}

// The key stores the folders with unexpanded variables, such as %USERPROFILE%\Desktop.
std::wstring UserShellFolder(UserFolderKind kind) {
    if (kind == UserFolder::Profile) return ExpandPath(L"%USERPROFILE%");
    return ExpandPath(TWinRegistry().GetStringValue(UserShellFoldersKey, UserShellFolderValueName(kind)));
}

} // namespace tav
