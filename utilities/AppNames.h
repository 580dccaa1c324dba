#pragma once
// The names a package gives its application (its short name, its identity, its complete name and
// its publisher's folder) as the installer and the uninstaller must hold them. The packer asks the
// same rule, so that nothing it lets through is refused on the customer's machine.
#include <string>

namespace tav {

// Why the programs could not hold `name` as one of those names; empty when they can. One plain
// folder name as Windows keeps it and the install report reads it back: not empty, no path
// delimiter, drive or stream colon, wildcard, control character or `%` (paths made from it are
// expanded), no `..`, no leading or trailing space or dot, no device name, at most 255 characters.
std::wstring AppNameProblem(const std::wstring& name);

// The publisher's folder a package gets when it names none: `publisher` with only its letters,
// digits, "-", "_" and dots kept (spaces and other punctuation dropped, a run of dots kept as one,
// none at either end): "Tavren Software" gives "TavrenSoftware". Empty when nothing usable is left.
std::wstring FolderSafeName(const std::wstring& publisher);

struct TPackageNames {
    std::wstring AppName, AppId, AppFullName, PublisherFolder, Executable;
};
// The first name for which a path the install makes cannot be as long as it would have to be
// (the shortcut files and their targets in the default folders, the record key, the lock), as
// "KEY: why" with the package key's name; empty when every path fits.
std::wstring PackagePathProblem(const TPackageNames& names);

// Whether the installer writes a file of this name at the top of the install folder itself
// (letter case aside): a payload file of that name would be overwritten.
bool IsInstallerOwnName(const std::wstring& name);

} // namespace tav
