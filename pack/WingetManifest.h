#pragma once
// The three files of a multi-file winget manifest for an installer the packer has just written:
// how a package manager finds, installs and recognises it without a person.
#include <cstdint>
#include <filesystem>
#include <string>

#include "pack/PackageIni.h"

namespace tav::pack {

// One dot-separated part of a package identifier made from a package value: spaces, dots and
// the characters winget forbids dropped. Empty, with `error` set, when no such part can be made.
std::string WingetIdentifierPart(const std::string& value, const char* key, std::string& error);

// Publisher.AppName; empty, with `error` set, when either part cannot be made.
std::string WingetIdentifier(const PackageSettings& settings, std::string& error);

// The version as the installer writes it into the record's DisplayVersion: three parts, four
// when the fourth is not 0.
std::string WingetVersion(const uint32_t version[4]);

// `text` as one double-quoted YAML scalar, whatever it holds.
std::string YamlQuoted(const std::string& text);

// Why the installer's download address cannot go into the manifest; empty when it can.
std::string WingetUrlProblem(const std::string& url);

struct WingetRequest {
    std::string Url;        // where the installer will be downloaded from
    std::string Sha256Hex;  // of the installer as written
};

// The files' contents, each named after the identifier.
struct WingetFiles {
    std::string Identifier;
    std::string Version, Installer, Locale;
};

// `error` is empty on success, else what keeps winget from taking the package or the address.
WingetFiles MakeWingetManifest(const PackageSettings& settings, const WingetRequest& request, std::string& error);

// Writes the three files into `folder` (made when missing); the reason when it could not.
std::string WriteWingetManifest(const WingetFiles& files, const std::filesystem::path& folder);

} // namespace tav::pack
