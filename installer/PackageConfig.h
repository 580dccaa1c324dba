#pragma once
// What a package fixes at build time. Each installer executable links exactly one generated
// definition of BuiltPackage(), made from its package folder's package.cmake.
#include <string>

namespace installer {

struct PackageConfig {
    const wchar_t* AppName;
    const wchar_t* AppFullName;
    const wchar_t* Publisher;
    int VersionMajor, VersionMinor, VersionMaintenance, VersionBuild;
    const wchar_t* HelpLink;
    const wchar_t* UpdateLink;
    const wchar_t* SupportLink;
    const wchar_t* ExeOfPath;
    int InstallSupport;  // TInstallSupport: 0 Both, 1 AllUser, 2 ThisUser
    bool EnableUninstaller;
    bool AddRecordToRegistry;
    bool AllowCustomPath;
    bool AllowOptions;
    bool AllowExtensions;
    bool AllowCreateShortcut;
    bool HasEULA;
    const wchar_t* OptionCaptions[3];
    const wchar_t* ExtensionCaptions[3];
};

const PackageConfig& BuiltPackage();

} // namespace installer
