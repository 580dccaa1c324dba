#pragma once
// A package folder checked whole before the packer writes anything: what it refuses is said
// in one line that names the file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pack/PackageIni.h"
#include "pack/PayloadZip.h"

namespace tav::pack {

struct CheckedPackage {
    PackageSettings Settings;
    std::vector<PayloadEntry> Payload;  // in archive order
    uint64_t PayloadBytes = 0;
    std::optional<std::filesystem::path> Logo, License, Cover;
    // license.CODE.txt: the licence in a language (its index in kLanguageCodes), in that order
    std::vector<std::pair<size_t, std::filesystem::path>> Licenses;
};

struct PackageProblem {
    std::string File;     // the file or folder it is about, as given on the command line
    std::string Message;  // what is wrong with it
};

// `payloadArchive`: a ready archive taken as it is instead of payload/ (the project's tests of
// the installer's own checks); payload/ is then not read.
std::optional<PackageProblem> CheckPackage(const std::filesystem::path& folder, CheckedPackage& package,
                                           bool payloadArchive = false);

// The longest path below the install folder the packer lets through: Windows' 32767 characters
// less a prefix and an install folder of up to 260.
constexpr size_t kMaxRelativePath = 32767 - 4 - 260 - 1;
constexpr size_t kMaxNameLength = 255;

} // namespace tav::pack
