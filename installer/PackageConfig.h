#pragma once
// What a package fixes: the installer stub defines BuiltPackage() from the configuration the
// packer appended to it (AddedPackage.cpp); the tests define their own.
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

// The stub's start: finds and checks the package appended to this executable (or to
// `installer`, for a test) and fills BuiltPackage() from it. A damaged package is said in one
// message (a console line in silent mode, else a dialog) and ends the process with status 1
// before anything is written.
void LoadAddedPackage(const std::wstring& installer);

} // namespace installer
