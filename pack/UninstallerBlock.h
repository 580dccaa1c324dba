#pragma once
// The uninstaller's own copy of its package: the configuration (names, publisher, links) and the
// pictures its window shows, appended to it in the installer's block form before it is signed, so
// that the uninstaller never reads them from the install folder.
#include <filesystem>
#include <string>

#include "pack/PackageCheck.h"

namespace tav::pack {

// Writes `uninstaller` followed by the block of `package` to `out`; empty text on success, else
// what went wrong. An uninstaller that carries anything after its image already (a block, a
// signature) is refused: the block must follow the program itself.
std::string WriteUninstallerWithBlock(const std::filesystem::path& uninstaller, const CheckedPackage& package,
                                      const std::filesystem::path& out);

} // namespace tav::pack
