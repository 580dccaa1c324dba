#pragma once
// The installer's own state for one application (the journal of an unfinished install, with the
// earlier record it saved, and the copies it kept aside), where only the installing account can
// write: this user's application data for a this-user install; for an all-users install a folder
// below ProgramData that only SYSTEM and the Administrators can write.
#include <optional>
#include <string>

#include "utilities/FolderPath.h"

namespace tav::shared {

inline constexpr wchar_t kInstallerStateName[] = L"Tavren Installer";

enum class TStateFolder {
    Ready,     // made now, or found as it must be
    MadeSafe,  // found empty with other rights, and given the installer's own
    Missing,   // not there (and not to be made)
    Refused,   // a link, a file, not ours and not empty, or its rights could not be set: not used
};

// Makes `folder` with the installer's own rights (owner the Administrators, a protected DACL
// giving SYSTEM and the Administrators full control) or checks the one found there. Anybody may
// create folders in ProgramData, so one found there is used only when nobody else can write it.
TStateFolder SecureStateFolder(const FolderPath& folder, bool create, std::wstring& why);

// The application's state folder for the install type, made when `create`. None, with why, when
// it is missing or may not be used.
std::optional<FolderPath> InstallStateFolder(bool allUsers, const std::wstring& appName, bool create,
                                             std::wstring& why);

} // namespace tav::shared
