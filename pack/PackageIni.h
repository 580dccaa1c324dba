#pragma once
// A package's configuration values as `KEY=VALUE` lines: read from a publisher's package.ini by
// the packer, and read back by the installer from the canonical text the packer stores.
#include <array>
#include <map>
#include <vector>
#include <cstdint>
#include <string>

namespace tav::pack {

struct PackageSettings {
    std::string AppName, AppFullName, Publisher;  // UTF-8, as every text here
    uint32_t Version[4] = {0, 0, 0, 0};
    std::string HelpLink, UpdateLink, SupportLink;
    std::string Executable;
    int InstallSupport = 2;  // 0 Both, 1 AllUser, 2 ThisUser
    bool EnableUninstaller = true;
    bool AddRecordToRegistry = true;
    bool AllowCustomPath = true;
    bool AllowOptions = false;
    bool AllowExtensions = false;
    bool AllowCreateShortcut = true;
    bool HasEula = true;
    std::array<std::string, 3> Options, Extensions;  // captions; empty hides the check box
    std::string ShortDescription;  // one line for package catalogues (the winget manifest)
    // Set by the parse when the package leaves them out: APP_NAME, and the folder-safe PUBLISHER.
    std::string AppId;            // names the uninstall record and what an earlier install is found by
    std::string PublisherFolder;  // the folder the default install folder and the data folder lie in
    std::string Copyright;         // the programs' version information only
    // The payload's: "lzma" or "zstd-solid" (solid groups), "zstd" or "deflate" (each file alone).
    // The packer's alone: the installer reads what the archive says.
    std::string Compression = "lzma";
    std::vector<std::string> Languages{};  // LANGUAGES: the codes offered, in order; empty: every language
    // OPTIONn.CODE, EXTENSIONn.CODE: the captions in the language CODE (empty: the plain caption)
    std::map<std::string, std::array<std::string, 3>> LocalOptions{}, LocalExtensions{};
    // Optional parts and requirements (pack/PackageParts.h): a payload folder installed only when
    // its option's or extension's box is checked ('/'-separated, empty for none), the boxes'
    // defaults, and the oldest Windows the application runs on (all zero for any).
    std::array<std::string, 3> OptionFolders, ExtensionFolders;
    std::array<bool, 3> OptionDefaults{}, ExtensionDefaults{};
    uint32_t MinWindows[3] = {0, 0, 0};
    // What the application asks Windows for: file types ("<.ext>|<description>"), link protocols,
    // and the payload folder added to PATH ("." the install folder); empty for none.
    std::array<std::string, 5> FileTypes, Protocols;
    std::string AddToPath;
};

// Parses the text; on failure returns false and `error` is "LINE: what is wrong" (or without a
// line number for a key that is missing). Every required key must be there, no key twice, and
// no key the installer does not know; every name one the programs can hold (utilities/AppNames.h).
bool ParsePackageIni(const std::string& text, PackageSettings& settings, std::string& error);

// What keeps Windows from holding `name` as a file name ("ends with a dot or a space", "is a
// device name on Windows"...); empty when it can.
std::string WindowsNameProblem(const std::string& name);

// Every key the installer uses with its value, one per line, in a fixed order: what the
// installer carries (the short description is for package catalogues only).
std::string CanonicalPackageIni(const PackageSettings& settings);

} // namespace tav::pack
