#pragma once
// What the packer writes into the stub and the uninstaller before anything is appended: the
// package's version information and icon (its icon.ico, or the project's own installer icon).
#include <filesystem>
#include <optional>
#include <string>

#include "pack/PackageCheck.h"
#include "pack/PeResources.h"

namespace tav::pack {

struct ProgramResources {
    VersionStrings Setup, Uninstall;
    IconFile Icon;
};

// Reads the package folder's icon.ico, when there is one; its problem otherwise.
std::optional<PackageProblem> LoadProgramResources(const std::filesystem::path& folder,
                                                   const PackageSettings& settings, ProgramResources& resources);

// Copies the program `in` to `out` with the resources in. Empty text on success.
std::string WriteWithResources(const std::filesystem::path& in, const std::filesystem::path& out,
                               const VersionStrings& version, const IconFile& icon);

struct ProgramCopy {
    std::filesystem::path From, To;
};
// The stub and the uninstaller copied with their resources in. Empty text on success.
std::string WritePrograms(const ProgramResources& resources, const ProgramCopy& stub, const ProgramCopy& uninstaller);

// The project's own icon, built into the packer.
const Bytes& DefaultIcon();

} // namespace tav::pack
