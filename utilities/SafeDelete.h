#pragma once
// Recursive deletion that can never take a system or user folder with it. Paths that reach
// these functions may come from a report file a user can edit, so the check is not optional.
#include <string>

namespace tav {

// True for a drive or share root, the Windows folder, a Program Files root, the user profile,
// the user's known folders (desktop, documents, downloads, pictures, music, videos, start menu,
// AppData roots), the temporary folder root, and any folder that contains one of these; also
// every path that is not absolute (see AbsolutePath), whatever the working folder holds.
bool IsProtectedFolder(const std::wstring& folder);

enum class TDeleteResult {
    Deleted,    // removed, or partly: files that are open stay without an error
    Missing,    // nothing there
    Protected,  // refused: nothing was deleted
    Invalid,    // not a usable folder path (not absolute, or one that names a file)
};

// Both deletions take the folder's absolute form (AbsolutePath) once, check it and delete
// through that same string; a path that has none is Invalid, never read against the working
// folder.

// Walks the folder depth first: attributes set to normal, files deleted, folders removed.
// Links (junctions, symbolic links) are removed as links; what they point at is never entered.
TDeleteResult DeleteFolderTree(const std::wstring& folder);

// Deletes the listed files (relative to `folder`), then the listed folders that became empty,
// deepest first; then `folder` itself when it is empty. Refuses protected folders the same way.
struct TInstallManifest;
TDeleteResult DeleteManifestEntries(const std::wstring& folder, const TInstallManifest& manifest);

// The form the protection check compares: AbsolutePath in lower case; empty when it has none.
std::wstring NormalisedFolder(const std::wstring& folder);

} // namespace tav
