#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "shared/UninstallRecord.h"
#include "tests/pack/NameCases.h"
#include "uninstaller/ReportCheck.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"
#include "utilities/Utf8.h"

using namespace uninstaller;

namespace {

// Cuts each character down to one byte, which is enough for the plain ASCII keys and values in the
// failure labels.
std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// A report as this application's installer writes it for a this-user install.
tav::TInstallReport WrittenReport() {
    // The name and the install folder differ on purpose-relevant grounds: Checktest is installed
    // in Checktester, so a passing report shows that the two need not match. Record and data
    // folder, in contrast, are derived from the name.
    tav::TInstallReport r;
    r.AppName = L"Checktest";
    r.InstallPath = tav::ExpandPath(L"%LOCALAPPDATA%\\TavrenSoftware\\Checktester");
    r.AppDataPath = tav::AppDataFolder(r.AppName, true, false, tav::AppDataKind::Local);
    r.RegistryRecord = tav::shared::RecordKeyPath(r.AppName);
    r.RegistryHIVE = L"HKEY_CURRENT_USER";
    return r;
}

} // namespace

// Each case changes one value of a sound report: the check names that value, or lets it pass.
TEST(RefusedReportValue, NamesTheFirstValueThatIsNotThisInstallationsOwn) {
    const std::wstring uninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const std::wstring other = L"C:\\users\\TavSomeoneElse";
    struct Case {
        const wchar_t* key;
        std::wstring value;
        bool refused;
    } cases[] = {
        {L"", L"", false},
        // The record: exactly this application's key, under one of the two hives.
        {L"Registry Record", L"SOFTWARE", true},
        {L"Registry Record", uninstallKey, true},
        {L"Registry Record", uninstallKey + L"\\", true},
        {L"Registry Record", uninstallKey + L"\\Quillfetch", true},
        {L"Registry Record", uninstallKey + L"\\Checktest\\..\\Quillfetch", true},
        {L"Registry Record", L"software\\microsoft\\windows\\currentversion\\uninstall\\checktest", false},
        {L"Registry Record", L"", false},
        {L"Registry HIVE", L"HKEY_USERS", true},
        {L"Registry HIVE", L"HKEY_CLASSES_ROOT", true},
        {L"Registry HIVE", L"HKEY_LOCAL_MACHINE", false},
        {L"Registry HIVE", L"", false},
        // The name: one plain name.
        {L"Name", L"..\\sentinel", true},
        {L"Name", L"..", true},
        {L"Name", L"a..b", true},
        {L"Name", L"sub\\name", true},
        {L"Name", L"sub/name", true},
        {L"Name", L"C:name", true},
        {L"Name", L"CON", true},
        {L"Name", L"nul.lnk", true},
        {L"Name", L"bell\a", true},
        {L"Name", L"", true},
        // The install folder: absolute, no system or user folder, nothing of Windows or another user.
        {L"Install Path", L"C:\\windows\\system32", true},
        {L"Install Path", L"C:\\windows\\Temp\\App", true},
        {L"Install Path", L"%ProgramFiles%\\Common Files", true},
        {L"Install Path", L"%CommonProgramFiles%", true},
        {L"Install Path", other, true},
        {L"Install Path", other + L"\\AppData\\Local\\TavrenSoftware\\Checktester", true},
        {L"Install Path", L"C:\\users\\Public\\App", true},
        {L"Install Path", L"%USERPROFILE%", true},
        {L"Install Path", L"relative\\App", true},
        {L"Install Path", L"C:App", true},
        {L"Install Path", L"C:\\", true},
        {L"Install Path", L"C:\\Games\\x:y", true},
        {L"Install Path", L"C:\\Games\\Checktest", false},
        {L"Install Path", L"%ProgramFiles%\\Checktest", false},
        {L"Install Path", L"", false},
        // The data folder: exactly the maker's data folder for this name.
        {L"Data Path", other + L"\\", true},
        {L"Data Path", other + L"\\AppData\\Local\\TavrenSoftware\\Checktest\\", true},
        {L"Data Path", L"%LOCALAPPDATA%\\TavrenSoftware\\Quillfetch\\", true},
        {L"Data Path", L"%LOCALAPPDATA%\\TavrenSoftware\\", true},
        {L"Data Path", L"%LOCALAPPDATA%", true},
        {L"Data Path", L"%LOCALAPPDATA%\\TavrenSoftware\\Checktest\\Sub\\..\\", false},
        {L"Data Path", L"%LOCALAPPDATA%\\TavrenSoftware\\checktest", false},
        {L"Data Path", L"", false},
    };
    for (const auto& c : cases) {
        tav::TInstallReport r = WrittenReport();
        const std::wstring key = c.key;
        if (key == L"Registry Record") r.RegistryRecord = c.value;
        if (key == L"Registry HIVE") r.RegistryHIVE = c.value;
        if (key == L"Name") r.AppName = c.value;
        if (key == L"Install Path") r.InstallPath = c.value;
        if (key == L"Data Path") r.AppDataPath = c.value;
        const std::wstring refused = RefusedReportValue(r, FoldersOf(r));
        const std::string label = Narrow(key) + "=" + Narrow(c.value);
        if (c.refused)
            EXPECT_EQ(refused, key + L"=" + c.value) << label << " should be refused";
        else
            EXPECT_EQ(refused, L"") << label << " should pass";
    }
}

// The common Start menu and the public desktop belong to every user: only a report of an
// all-users record may send the uninstaller there.
TEST(RefusedReportValue, SharedShortcutsOnlyForAnAllUsersRecord) {
    tav::TInstallReport r = WrittenReport();
    r.SharedShortcuts = true;
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Shortcut-Place=All Users");
    r.RegistryHIVE = L"";  // an unnamed hive is the current user's
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Shortcut-Place=All Users");
    r.RegistryHIVE = L"HKEY_LOCAL_MACHINE";
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"");
    r.SharedShortcuts = false;
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"");
}

// The report must be the record's own: a record of its name that names another install folder
// refuses the report; the same folder in another spelling, or a record without one, does not.
TEST(RefusedReportValue, ARecordOfAnotherFolderRefusesTheReport) {
    const tav::TInstallReport r = WrittenReport();
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, r.RegistryRecord.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const auto setLocation = [&](const std::wstring& location) {
        RegSetValueExW(key, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                       static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
    };
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"") << "a record without a location";
    setLocation(L"C:\\Shared");
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)),
              L"Registry Record=" + r.RegistryRecord + L" (its InstallLocation is \"C:\\Shared\")");
    setLocation(tav::LowerCase(r.InstallPath) + L"\\");
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"") << "this folder, spelt otherwise";
    RegCloseKey(key);
    RegDeleteKeyExW(HKEY_CURRENT_USER, r.RegistryRecord.c_str(), KEY_WOW64_64KEY, 0);
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"") << "no record: a finished-off uninstall goes on";
}

// A data folder that is, holds or lies in an install folder named by any record (or this
// installation's own) is an installation: it is kept. A record naming a drive root holds
// every folder, so for it only "is" and "holds" count.
TEST(InstallationAtDataFolder, KeepsWhatAnyRecordNamesAsAnInstallation) {
    const std::wstring record = tav::shared::RecordKeyPath(L"TavDataFolderTest");
    const std::wstring data = tav::ExpandPath(L"%LOCALAPPDATA%\\TavrenSoftware\\Datatest");
    const auto folder = [](const std::wstring& text) { return *tav::FolderPath::FromOutside(text); };
    struct Case {
        std::wstring location;  // the record's InstallLocation; empty: no record
        std::wstring install;   // this installation's own folder; empty: none
        bool kept;
    } cases[] = {
        {L"", L"", false},
        {L"C:\\Games\\Other", L"C:\\Games\\Datatest", false},
        {data + L"\\", L"", true},
        {tav::LowerCase(data), L"", true},
        {data + L"\\Sub", L"", true},
        {tav::ExpandPath(L"%LOCALAPPDATA%\\TavrenSoftware"), L"", true},
        {L"C:\\", L"", false},
        {tav::ExpandPath(L"%LOCALAPPDATA%"), L"", false},
        {L"", data, true},
    };
    for (const auto& c : cases) {
        if (!c.location.empty()) {
            HKEY key;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, record.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            RegSetValueExW(key, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.location.c_str()),
                           static_cast<DWORD>((c.location.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        }
        const auto install = c.install.empty() ? std::nullopt : std::optional(folder(c.install));
        EXPECT_EQ(!InstallationAtDataFolder(folder(data), install).empty(), c.kept)
            << "record " << Narrow(c.location) << ", own folder " << Narrow(c.install);
        RegDeleteKeyExW(HKEY_CURRENT_USER, record.c_str(), KEY_WOW64_64KEY, 0);
    }
}

// The report carries three of the package's names; whatever the packer refuses in them, the
// check refuses too, naming the report's key.
TEST(RefusedReportValue, RefusesEveryNameThePackerRefuses) {
    const std::map<std::string, std::wstring> reportKeys = {
        {"APP_NAME", L"Name"}, {"APP_ID", L"Id"}, {"PUBLISHER_FOLDER", L"Publisher Folder"}};
    for (const auto& c : tav::testcases::kRefusedNames) {
        const auto key = reportKeys.find(c.Key);
        if (c.PathOnly || key == reportKeys.end()) continue;  // no such name in a report, or a sound one
        tav::TInstallReport r = WrittenReport();
        const std::wstring value = tav::Utf8ToWide(c.Value);
        (key->second == L"Name" ? r.AppName : key->second == L"Id" ? r.AppId : r.PublisherFolder) = value;
        EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), key->second + L"=" + value) << c.Key << "=" << c.Value;
    }
}

// An identity names the record; a publisher's folder of its own names the data folder only when
// the record says so too (the report may lie in a folder every user can write), or when there is
// no data folder left to delete.
TEST(RefusedReportValue, AnIdentityAndAPublishersFolderOfTheirOwn) {
    tav::TInstallReport r = WrittenReport();
    r.AppId = L"AcmeChecktest";
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Registry Record=" + r.RegistryRecord) << "the name's record";
    r.RegistryRecord = tav::shared::RecordKeyPath(r.AppId);
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"");

    r.PublisherFolder = L"AcmeCheckPub";
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Data Path=" + r.AppDataPath) << "the maker's data folder";
    const std::wstring data = tav::ExpandPath(L"%LOCALAPPDATA%\\AcmeCheckPub\\Checktest\\");
    r.AppDataPath = data;
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"") << "no record, no data folder: nothing to delete";
    ASSERT_TRUE(CreateDirectoryW(tav::ExpandPath(L"%LOCALAPPDATA%\\AcmeCheckPub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Data Path=" + data) << "no record says so";

    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, r.RegistryRecord.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const auto setFolder = [&](const std::wstring& folder) {
        RegSetValueExW(key, tav::shared::PublisherFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    };
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Data Path=" + data) << "a record that names no folder";
    setFolder(L"TavrenSoftware");
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Data Path=" + data) << "a record of another folder";
    setFolder(L"acmecheckpub");
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"") << "the record's own folder";
    r.AppDataPath = tav::ExpandPath(L"%LOCALAPPDATA%\\AcmeCheckPub\\");
    EXPECT_EQ(RefusedReportValue(r, FoldersOf(r)), L"Data Path=" + r.AppDataPath) << "the publisher's folder itself";
    RegCloseKey(key);
    RegDeleteKeyExW(HKEY_CURRENT_USER, r.RegistryRecord.c_str(), KEY_WOW64_64KEY, 0);
    RemoveDirectoryW(data.c_str());
    RemoveDirectoryW(tav::ExpandPath(L"%LOCALAPPDATA%\\AcmeCheckPub").c_str());
}
