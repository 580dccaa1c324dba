#include "shared/InstallReport.h"

#include <windows.h>

#include <system_error>
#include <vector>

#include "base/UniqueHandle.h"
#include "utilities/ConvertError.h"
#include "utilities/Processes.h"
#include "utilities/TextFunctions.h"
#include "utilities/Paths.h"

namespace tav {
namespace {

bool ReadReportKeys(const std::wstring& file, TInstallReport& report);

// Section and Key point to string literals and own nothing; Value holds its own text.
struct Entry {
    const wchar_t* Section;
    const wchar_t* Key;
    std::wstring Value;
};

// Written only for an all-users install, after "Shortcut-Desktop"; any other value, or none,
// reads as the current user's folders.
constexpr wchar_t kShortcutPlaceKey[] = L"Shortcut-Place";
constexpr wchar_t kShortcutsForAllUsers[] = L"All Users";
// After "Name", each only when it says more than the name and the maker's folder.
constexpr wchar_t kIdKey[] = L"Id";
constexpr wchar_t kPublisherFolderKey[] = L"Publisher Folder";
constexpr wchar_t kMakerFolder[] = L"TavrenSoftware";

std::wstring Flag(bool value) { return value ? L"1" : L"0"; }

std::wstring Words(const std::array<bool, 3>& values) {
    return BoolToText(values[0]) + L"," + BoolToText(values[1]) + L"," + BoolToText(values[2]);
}

std::vector<Entry> EntriesOf(const TInstallReport& r) {
    std::vector<Entry> entries{
        {L"Report", L"File Type", r.FileType},
        {L"Report", L"Installer", L"Tavren Software Installer"},
        {L"Report", L"Version", r.InstallerVersion.ToString()},
        {L"Report", L"Report Version", r.ReportVersion.ToString()},
        {L"Application", L"Name", r.AppName},
        {L"Application", L"Install Path", r.InstallPath},
        {L"Application", L"Data Path", r.AppDataPath},
        {L"Application", L"Executable", r.ExeLocation},
        {L"Configuration", L"Shortcut-Menu", Flag(r.CreateStartMenu)},
        {L"Configuration", L"Shortcut-Desktop", Flag(r.CreateDesktop)},
        {L"Configuration", L"Options", Words(r.Options)},
        {L"Configuration", L"Extensions", Words(r.Extensions)},
        {L"Installation", L"Has EULA", Flag(r.HasEULA)},
        {L"Installation", L"User Install", Flag(r.UserInstall)},
        {L"Installation", L"Registry Record", r.RegistryRecord},
        {L"Installation", L"Registry HIVE", r.RegistryHIVE},
    };
    // Only an all-users report carries the place: a this-user report stays as every reader knows it.
    if (r.SharedShortcuts)
        entries.insert(entries.begin() + 10, Entry{L"Configuration", kShortcutPlaceKey, kShortcutsForAllUsers});
    if (!r.PublisherFolder.empty() && r.PublisherFolder != kMakerFolder)
        entries.insert(entries.begin() + 5, Entry{L"Application", kPublisherFolderKey, r.PublisherFolder});
    if (!r.AppId.empty() && r.AppId != r.AppName) entries.insert(entries.begin() + 5, Entry{L"Application", kIdKey, r.AppId});
    return entries;
}

bool FitsAnsi(const std::wstring& text) {
    if (text.empty()) return true;
    BOOL lossy = FALSE;
    // With no output buffer the call just measures, yet still sets `lossy` when a character has no
    // equivalent. WC_NO_BEST_FIT_CHARS makes a replacement by a look-alike count as a loss too.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                        nullptr, &lossy);
    return !lossy;
}

// A new report is an ANSI file; one whose values the ANSI code page cannot hold (a folder named
// in another script) is started as UTF-16 instead, which the profile functions then keep, so
// that no path reaches the uninstaller mangled.
void StartUnicodeFileWhenNeeded(const std::wstring& file, const std::vector<Entry>& entries) {
    if (FileExists(file)) return;
    bool fits = true;
    for (const auto& e : entries) fits = fits && FitsAnsi(e.Value);
    if (fits) return;
    base::UniqueFile f(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                       nullptr));
    if (!f) return;  // the profile writes below report the problem
    const unsigned char bom[] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(f.get(), bom, sizeof bom, &written, nullptr);
}

std::wstring ReadText(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                      const std::wstring& fallback) {
    std::vector<wchar_t> buf(2048);
    for (;;) {
        DWORD n = GetPrivateProfileStringW(section, key, fallback.c_str(), buf.data(), static_cast<DWORD>(buf.size()),
                                           file.c_str());
        // A cut-off value returns the buffer size less one: 2047 for 2048, so 2047 + 1 < 2048
        // fails and the read repeats with 4096. A value of exactly 2047 characters also takes that
        // second pass.
        if (n + 1 < buf.size()) return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

// A flag reads as a whole number: anything but 0 is true; a value that is no number is `fallback`.
bool ReadFlag(const std::wstring& file, const wchar_t* section, const wchar_t* key, bool fallback) {
    std::wstring text = ReadText(file, section, key, L"");
    try {
        return StrToInt(text) != 0;
    } catch (const EConvertError&) {
        return fallback;
    }
}

[[noreturn]] void RaiseWriteError(DWORD error) {
    throw std::system_error(static_cast<int>(error), std::system_category(), "Cannot write the install report");
}

// The profile functions take paths of MAX_PATH characters at most: a report in a deeper folder
// is worked on as a copy in the temporary folder, and moved back when written.
template <typename F>
void OnProfilePath(const std::wstring& file, bool writeBack, F&& work) {
    // MAX_PATH is 260 with the terminating null, so 259 characters is the longest path used
    // directly.
    if (file.size() < MAX_PATH) {
        work(file);
        return;
    }
    wchar_t folder[MAX_PATH + 1], temp[MAX_PATH];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"tav", 0, temp)) RaiseWriteError(GetLastError());
    // Deletes the copy on every way out, exceptions included; after a successful move there is
    // nothing left to delete.
    struct Remove {
        const wchar_t* path;
        ~Remove() { DeleteFileW(path); }
    } remove{temp};
    const std::wstring longFile = LongPathForm(file);
    // GetTempFileNameW has already created an empty file. If it stayed, StartUnicodeFileWhenNeeded
    // would take it for an existing report and skip the encoding choice.
    if (!CopyFileW(longFile.c_str(), temp, FALSE)) DeleteFileW(temp);  // no report yet: a new one is started
    work(std::wstring(temp));
    // Reached only if `work` did not throw, so a failed write leaves the report in the deep folder
    // as it was. The temporary folder may be on another volume, hence MOVEFILE_COPY_ALLOWED.
    if (writeBack && !MoveFileExW(temp, longFile.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        RaiseWriteError(GetLastError());
}

} // namespace

void WriteInstallReportFile(const std::wstring& reportFile, const TInstallReport& report) {
    OnProfilePath(reportFile, true, [&](const std::wstring& file) {
        const std::vector<Entry> entries = EntriesOf(report);
        StartUnicodeFileWhenNeeded(file, entries);
        for (const auto& e : entries)
            if (!WritePrivateProfileStringW(e.Section, e.Key, e.Value.c_str(), file.c_str()))
                RaiseWriteError(GetLastError());
        // An updated report of a this-user install must not keep an earlier all-users place.
        if (!report.SharedShortcuts && !ReadText(file, L"Configuration", kShortcutPlaceKey, L"").empty() &&
            !WritePrivateProfileStringW(L"Configuration", kShortcutPlaceKey, nullptr, file.c_str()))
            RaiseWriteError(GetLastError());
        // Nor an earlier version's identity or publisher's folder that this one leaves to the defaults.
        for (const wchar_t* key : {kIdKey, kPublisherFolderKey}) {
            bool written = false;
            for (const auto& e : entries) written = written || std::wstring(e.Key) == key;
            if (!written && !ReadText(file, L"Application", key, L"").empty() &&
                !WritePrivateProfileStringW(L"Application", key, nullptr, file.c_str()))
                RaiseWriteError(GetLastError());
        }
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());  // flushes a cached copy
    });
}

bool ReadInstallReportFile(const std::wstring& reportFile, TInstallReport& report) {
    bool read = false;
    OnProfilePath(reportFile, false, [&](const std::wstring& file) { read = ReadReportKeys(file, report); });
    return read;
}

namespace {

bool ReadReportKeys(const std::wstring& file, TInstallReport& report) {
    if (ReadText(file, L"Report", L"Report Version", L"") != InstallReportFormat) return false;
    report.FileType = ReadText(file, L"Report", L"File Type", L"");
    report.AppName = ReadText(file, L"Application", L"Name", L"");
    report.AppId = ReadText(file, L"Application", kIdKey, L"");
    report.PublisherFolder = ReadText(file, L"Application", kPublisherFolderKey, L"");
    if (report.PublisherFolder.empty()) report.PublisherFolder = kMakerFolder;
    report.InstallPath = ReadText(file, L"Application", L"Install Path", L"");
    report.AppDataPath = ReadText(file, L"Application", L"Data Path", L"");
    report.ExeLocation = ReadText(file, L"Application", L"Executable", L"");
    report.CreateStartMenu = ReadFlag(file, L"Configuration", L"Shortcut-Menu", false);
    report.CreateDesktop = ReadFlag(file, L"Configuration", L"Shortcut-Desktop", false);
    report.SharedShortcuts = ReadText(file, L"Configuration", kShortcutPlaceKey, L"") == kShortcutsForAllUsers;
    report.UserInstall = ReadFlag(file, L"Installation", L"User Install", report.UserInstall);
    report.RegistryRecord = ReadText(file, L"Installation", L"Registry Record", report.RegistryRecord);
    report.RegistryHIVE = ReadText(file, L"Installation", L"Registry HIVE", report.RegistryHIVE);
    return true;
}

} // namespace
} // namespace tav
