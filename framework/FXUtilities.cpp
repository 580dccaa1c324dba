/*
 * Forwards path expansion to the utilities, looks up a user's shell folder in the registry and
 * expands the variables in it, and reads a file's size from its directory entry without opening
 * the file.
 */
#include "framework/FXUtilities.h"

#include <windows.h>

#include "framework/FXRegistry.h"
#include "base/UniqueHandle.h"

namespace orva {

std::wstring ExpandPath(const std::wstring& text) { return tav::ExpandPath(text); }

std::wstring ExpandEnvironment(const std::wstring& text) { return tav::ExpandEnvironment(text); }

std::wstring ExpandShellFolders(const std::wstring& text) { return tav::ExpandShellFolders(text); }

double WindowsVersionNumber() { return tav::WindowsVersionNumber(); }

std::wstring UserShellFolder(UserFolderKind kind) {
    if (kind == UserFolder::Profile) return ExpandPath(L"%USERPROFILE%");
    return ExpandPath(FXQuickReg::GetStringValue(tav::UserShellFoldersKey, tav::UserShellFolderValueName(kind)));
}

int64_t FileSize(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    base::UniqueFind find(FindFirstFileW(path.c_str(), &fd));
    if (!find) return -1;
    // Widening before the shift keeps sizes of 4 GB and over: high 1 and low 5 give 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow);
}

} // namespace orva
