#pragma once
// What an installation placed in its folder, so that the uninstaller removes exactly that when
// the folder was not created by an installation of the application (a user's "C:\Games", say).
// A UTF-8 text file beside the install report; one entry per line.
#include <string>
#include <vector>

namespace tav {

inline constexpr wchar_t kInstallManifestName[] = L"InstallManifest.txt";

struct TInstallManifest {
    std::wstring AppName;
    bool CreatedFolder = false;          // an installation of AppName created the install folder
    std::vector<std::wstring> Files;     // relative to the install folder
    std::vector<std::wstring> Folders;   // relative to the install folder
    // What the installation registered with Windows, one manifest line each
    // (shared/AppRegistrations.h): an update keeps none of an earlier one's, it compares them.
    std::vector<std::wstring> Registrations;

    void AddFile(const std::wstring& relative);
    void AddFolder(const std::wstring& relative);
    void AddFiles(const std::vector<std::wstring>& relative);
    void AddFolders(const std::vector<std::wstring>& relative);
    // Adds every entry of `earlier` that this manifest lacks (an update keeps what it replaced).
    void Merge(const TInstallManifest& earlier);
};

// Both return false on failure; Read also when the file is not a manifest.
bool WriteInstallManifest(const std::wstring& path, const TInstallManifest& manifest);
bool ReadInstallManifest(const std::wstring& path, TInstallManifest& manifest);

// Text form, exposed for tests.
std::string FormatInstallManifest(const TInstallManifest& manifest);
bool ParseInstallManifest(const std::string& text, TInstallManifest& manifest);

} // namespace tav
