#pragma once
// The framework's path helpers: the utilities' expansions, the user's folders read through
// FXQuickReg, and the size of one file.
#include <cstdint>
#include <string>

#include "utilities/Paths.h"

namespace orva {

using tav::UserFolderKind;
namespace UserFolder = tav::UserFolder;

std::wstring ExpandPath(const std::wstring& text);
std::wstring ExpandEnvironment(const std::wstring& text);
std::wstring ExpandShellFolders(const std::wstring& text);
double WindowsVersionNumber();
std::wstring UserShellFolder(UserFolderKind kind);
// Size in bytes of the first entry found for the path (which may hold wildcards); -1 for none.
int64_t FileSize(const std::wstring& path);

} // namespace orva
