#pragma once
// Turns a checked package folder into an installer: the stub, then the package data.
#include <filesystem>
#include <optional>
#include <string>

#include "pack/Signing.h"

namespace tav::pack {

struct PackRequest {
    std::filesystem::path Package;
    std::filesystem::path Output;  // empty: <APP_NAME>Setup.exe in the current folder
    std::filesystem::path Stub, Uninstaller;
    std::optional<std::filesystem::path> PayloadArchive;
    std::optional<SigningKey> Key;
    std::string TimestampUrl;  // with Key: an RFC 3161 server that countersigns
    std::optional<std::filesystem::path> WingetFolder;  // also write a winget manifest there
    std::string WingetUrl;                              // the installer's download address
};

// Statuses of the command: 0 done, 1 the work failed, 2 the package or the command line is wrong.
int Pack(const PackRequest& request);

} // namespace tav::pack
