#pragma once
// Recursive deletion that can never take a system or user folder with it. Paths that reach
// these functions may come from a report file a user can edit, so the check is not optional.
#include <cstdint>
#include <string>

#include "utilities/FolderPath.h"

namespace tav {

// True for a drive or share root, the Windows folder, a Program Files root, the user profile,
// the user's known folders (desktop, documents, downloads, pictures, music, videos, start menu,
// AppData roots), the temporary folder root, and any folder that contains one of these. (A path
// that is not absolute never gets this far: it has no FolderPath.)
bool IsProtectedFolder(const FolderPath& folder);
// True for the Windows folder and everything below it, and for everything below the profiles
// root that is not below the current user's own profile (another user's, Public, Default).
bool IsSystemOrOtherUsersFolder(const FolderPath& folder);

enum class TDeleteResult {
    Deleted,    // removed, or partly: files that are open stay without an error
    Missing,    // nothing there
    Protected,  // refused: nothing was deleted
    Invalid,    // not a usable folder path (one that names a file)
    Linked,     // refused: a folder on the way is a junction or symbolic link; nothing was deleted
    Unlisted,   // refused: an entry leaves the folder or is no plain relative name; nothing was deleted
};

// The file-system attributes of an absolute path (INVALID_FILE_ATTRIBUTES when there is nothing):
// the query every link check makes, replaceable by a test, as not every file system can make links.
using TAttributesOf = uint32_t (*)(const std::wstring& path);
uint32_t SystemAttributesOf(const std::wstring& path);

// True when `folder` or any folder between `from` and it is a junction or symbolic link; `from`
// is checked too. `folder` inside `from` or equal to it (otherwise true).
bool LinkOnTheWay(const FolderPath& from, const FolderPath& folder, TAttributesOf attributesOf = SystemAttributesOf);

// Both deletions check the folder and delete through that same path: nothing is re-derived.

// Walks the folder depth first: attributes set to normal, files deleted, folders removed.
// Links (junctions, symbolic links) are removed as links; what they point at is never entered.
TDeleteResult DeleteFolderTree(const FolderPath& folder);

// Deletes the listed files (relative to `folder`), then the listed folders that became empty,
// deepest first; then `folder` itself when it is empty. Refuses protected folders the same way.
// The whole list is checked before anything goes: every entry a plain relative name inside the
// folder (Unlisted otherwise), and neither the folder nor any folder on an entry's way down a
// link (Linked otherwise).
struct TInstallManifest;
TDeleteResult DeleteManifestEntries(const FolderPath& folder, const TInstallManifest& manifest,
                                    TAttributesOf attributesOf = SystemAttributesOf);

} // namespace tav
