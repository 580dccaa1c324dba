#pragma once
// A package's optional parts (a payload folder per option or extension, installed only when its
// box is checked, and the boxes' defaults) and the oldest Windows it runs on: their keys in
// package.ini, and the packer's check of the folders against the payload.
#include <string>
#include <vector>

#include "pack/PackageIni.h"

namespace tav::pack {

// The value of one of these keys applied to `settings`; what is wrong with it otherwise.
std::string ApplyPartKey(const std::string& key, const std::string& value, PackageSettings& settings);
// The keys that are set, as CanonicalPackageIni writes them (none for a package that sets none,
// so that such a package packs to the same bytes as before these keys were known).
std::string CanonicalPartKeys(const PackageSettings& settings);

// What is wrong with the parts' folders given the payload's folders ("a/b/" as in the archive):
// each must be one of them, have a box that chooses it, and lie apart from every other part's.
std::string PartFoldersProblem(const PackageSettings& settings, const std::vector<std::string>& payloadFolders);

// True when Windows major.minor.build is at least the package's MIN_WINDOWS.
bool WindowsMeets(const PackageSettings& settings, uint32_t major, uint32_t minor, uint32_t build);
std::string MinWindowsText(const PackageSettings& settings);

} // namespace tav::pack
