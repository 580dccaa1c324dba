#pragma once
// Paths written with placeholders (%NAME% variables, "shell:" folder names) and the user's folders.
#include <cstdint>
#include <string>

namespace tav {

enum class AppDataKind : uint8_t { Local = 0, Roaming = 1, LocalLow = 2 };
using UserFolderKind = uint8_t;  // 0 profile ... 13 start-menu programs; see UserShellFolder

std::wstring ExpandPath(const std::wstring& text);
std::wstring ExpandEnvironment(const std::wstring& text);
std::wstring ExpandShellFolders(const std::wstring& text);
double WindowsVersionNumber();
std::wstring CurrentUserName();
// Throws std::system_error when a folder that should be created cannot be.
std::wstring AppDataFolder(const std::wstring& name, bool underMaker, bool create, AppDataKind kind);
int64_t FolderSize(const std::wstring& folder);
std::wstring UserShellFolder(UserFolderKind kind);

} // namespace tav
