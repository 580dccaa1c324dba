/*
 * Judges whether a folder may take an installation, and finds out which folders already hold one.
 * JudgeInstallFolder runs its tests in turn and answers with the first that applies.
 * OtherApplicationIn looks at the files an install leaves in its folder, the report before the
 * manifest. The remaining functions read uninstall records: RecordText fetches one value of a
 * known record, and InstallFoldersOfRecords walks both hives in both registry views. No state is
 * kept between calls.
 */
#include "shared/InstallFolder.h"

#include <windows.h>

#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "shared/UninstallRecord.h"
#include "utilities/Paths.h"
#include "utilities/RegistryObject.h"

namespace tav::shared {
namespace {

// Compares by code units without regard to case and independent of the user's locale, so "Setup"
// and "SETUP" are one name.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The drive's own colon is the only one a folder may hold; a share has none.
bool HasStreamPart(const FolderPath& folder) {
    const std::wstring& text = folder.Text();
    // For "C:\Games" the search starts at 2 and finds nothing; for "C:\Games:x" it finds the colon
    // at 8. A share has no colon at index 1, so its whole text is searched.
    const size_t from = text.size() > 1 && text[1] == L':' ? 2 : 0;
    return text.find(L':', from) != std::wstring::npos;
}

// A value that is not text names no folder, as a missing one does.
std::wstring StringValue(const RegistryObject& key, const wchar_t* name) {
    try {
        return key.ReadString(name);
    } catch (const ERegistryException&) {
        return {};
    }
}

} // namespace

TFolderVerdict JudgeInstallFolder(const FolderPath& folder, TAttributesOf attributesOf) {
    // The order decides the answer when several tests apply: a stream below a protected folder is
    // reported as Stream.
    if (HasStreamPart(folder)) return TFolderVerdict::Stream;
    if (IsProtectedFolder(folder)) return TFolderVerdict::Protected;
    if (IsSystemOrOtherUsersFolder(folder)) return TFolderVerdict::SystemOrOtherUser;
    // The uninstaller deletes nothing through a link, so an installation there could never go.
    if (LinkOnTheWay(folder, folder, attributesOf)) return TFolderVerdict::Link;
    return TFolderVerdict::Usable;
}

std::wstring VerdictText(TFolderVerdict verdict) {
    switch (verdict) {
    case TFolderVerdict::Usable: return L"usable";
    case TFolderVerdict::Stream: return L"a stream of a file, not a folder";
    case TFolderVerdict::Protected: return L"a system or user folder, or one that holds one";
    case TFolderVerdict::SystemOrOtherUser: return L"in the Windows folder or in another user's profile";
    case TFolderVerdict::Link: return L"a junction or symbolic link";
    }
    // The switch has no default, so a verdict added to the enum without a line above ends here
    // with empty text.
    return {};
}

std::wstring OtherApplicationIn(const FolderPath& folder, const std::wstring& appName) {
    const std::wstring reportFile = folder.WithDelimiter() + InstallReportName;
    if (FileExists(reportFile)) {
        TInstallReport report;
        // A report that cannot be read still counts as another application's, so the folder is not
        // taken for a free one.
        if (!ReadInstallReportFile(reportFile, report)) return L"an install report of another format";
        if (!SameName(report.Id(), appName)) return report.Id().empty() ? L"an install report without a name" : report.Id();
    }
    // A report that names `appName` does not settle it: a manifest beside it has to name the same
    // application.
    const std::wstring manifestFile = folder.WithDelimiter() + kInstallManifestName;
    if (FileExists(manifestFile)) {
        TInstallManifest manifest;
        if (!ReadInstallManifest(manifestFile, manifest)) return L"an install manifest that cannot be read";
        if (!SameName(manifest.AppName, appName)) return manifest.AppName;
    }
    return {};
}

std::optional<std::wstring> RecordInstallLocation(const std::wstring& hiveName, const std::wstring& keyPath) {
    return RecordText(hiveName, keyPath, L"InstallLocation");
}

std::optional<std::wstring> RecordText(const std::wstring& hiveName, const std::wstring& keyPath, const wchar_t* value) {
    RegistryObject key(KEY_READ | KEY_WOW64_64KEY);
    key.SetRootKey(RecordHive(hiveName));
    // An empty key path never reaches OpenKey and gives nullopt, as a missing key does. Once the
    // key is open the result is a string, empty when the value is missing or is not text.
    if (keyPath.empty() || !key.OpenKey(keyPath, false)) return std::nullopt;
    return StringValue(key, value);
}

std::vector<TRecordFolder> InstallFoldersOfRecords() {
    // Nothing removes duplicates: a key visible in both views is listed once for each.
    std::vector<TRecordFolder> found;
    const struct {
        HKEY hive;
        const wchar_t* name;
    } hives[] = {{HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"}, {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"}};
    for (const auto& h : hives)
        for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            RegistryObject list(KEY_READ | view);
            list.SetRootKey(h.hive);
            if (!list.OpenKey(UninstallKeyPath, false)) continue;
            for (const std::wstring& name : list.GetKeyNames()) {
                // The record is opened in the same view as the list its name came from; in the
                // other view that name could be missing or belong to another record.
                RegistryObject key(KEY_READ | view);
                key.SetRootKey(h.hive);
                // A record that cannot be opened is passed over, so that one such key does not end
                // the listing.
                if (!key.OpenKey(UninstallKeyPath + name, false)) continue;
                const std::wstring location = StringValue(key, L"InstallLocation");
                if (location.empty()) continue;
                if (auto folder = FolderPath::FromOutside(location))
                    found.push_back({std::wstring(h.name) + (view == KEY_WOW64_32KEY ? L" (32-bit view)\\" : L"\\") +
                                         UninstallKeyPath + name,
                                     *std::move(folder)});
            }
        }
    return found;
}

} // namespace tav::shared
