#pragma once
// Paths written with placeholders (%NAME% variables, "shell:" folder names) and the user's folders.
#include <cstdint>
#include <string>

#include "utilities/LongPath.h"

namespace tav {

enum class AppDataKind : uint8_t { Local = 0, Roaming = 1, LocalLow = 2 };

// The user's folders by number, as the "User Shell Folders" key records them.
using UserFolderKind = uint8_t;
namespace UserFolder {
constexpr UserFolderKind Profile = 0, AppData = 1, LocalAppData = 2, Documents = 3, Pictures = 4, Desktop = 5,
                         Music = 6, Videos = 7, NetworkShortcuts = 8, Recent = 9, StartMenu = 10, Startup = 11,
                         Downloads = 12, Programs = 13;
}

// The maker's folder below the application-data folders.
inline constexpr wchar_t MakerFolder[] = L"TavrenSoftware\\";
inline constexpr wchar_t UserShellFoldersKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Folder part of a path (everything before the last delimiter), without the delimiter; a drive
// root keeps it ("C:\").
std::wstring ExtractFileDir(const std::wstring& path);
std::wstring ExtractFileName(const std::wstring& path);
std::wstring IncludeTrailingPathDelimiter(const std::wstring& path);
// Drops one trailing "\". Beware: "C:\" gives "C:", the current folder of drive C.
std::wstring ExcludeTrailingPathDelimiter(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
bool FileExists(const std::wstring& path);

// A path from outside (command line, report, registry, edit box) in the one form that every
// check and file operation then uses: variables and "shell:" names expanded, then AbsolutePath.
// Empty when the expanded text is not an absolute path.
std::wstring NormalisePath(const std::wstring& text);
// The absolute form of a path: "/" read as "\", "\\?\" and "\\.\" forms of drive and UNC paths
// understood, "." and ".." resolved, trailing dots and spaces of names dropped as Windows drops
// them, short (8.3) names of existing folders made long, no trailing delimiter except on a drive
// root ("C:\"). Empty for relative and drive-relative forms ("dir", "\dir", "C:", "C:dir") and
// for other device paths: the working folder never decides what a path means.
std::wstring AbsolutePath(const std::wstring& path);
// True for "C:\" and "\\server\share" (absolute forms only).
bool IsRootPath(const std::wstring& absolute);

std::wstring ExpandPath(const std::wstring& text);
std::wstring ExpandEnvironment(const std::wstring& text);
std::wstring ExpandShellFolders(const std::wstring& text);
double WindowsVersionNumber();
// Throws std::system_error when the system cannot tell.
std::wstring CurrentUserName();
// Throws std::system_error when a folder that should be created cannot be.
std::wstring AppDataFolder(const std::wstring& name, bool underMaker, bool create, AppDataKind kind);
int64_t FolderSize(const std::wstring& folder);
std::wstring UserShellFolder(UserFolderKind kind);
// The value name under UserShellFoldersKey; empty (the unnamed value) above 13 and for the profile.
std::wstring UserShellFolderValueName(UserFolderKind kind);

} // namespace tav
