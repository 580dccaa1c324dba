/*
 * Writes installer reports, which are sectioned key=value text files, and reads them back,
 * checking both the record and the raw bytes on disk. The tests approach the format from two
 * sides: WriteInstallReportFile fills a file that Bytes returns unchanged, and SetBytes plants
 * hand-written text for ReadInstallReportFile to parse. ShippedUserInstall supplies the common
 * starting record, which tests alter in a few fields. Since the writer updates an existing file
 * and the reader keeps some of what the record already held, the order of writes and the earlier
 * contents of a record matter in several tests.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/utilities/RegistryTestSupport.h"
#include "shared/InstallReport.h"
#include "utilities/Paths.h"

using namespace tav;

namespace {

// The folder name carries the process id, so test processes running side by side do not write to
// each other's report.
class InstallReportFile : public testing::Test {
protected:
    void SetUp() override {
        FFolder = testsupport::TempPath(L"tav-report-" + std::to_wstring(GetCurrentProcessId()));
        CreateDirectoryW(FFolder.c_str(), nullptr);
        FFile = FFolder + L"\\" + InstallReportName;
        // A leftover report would be updated rather than replaced, and its stray keys would spoil
        // the byte comparisons.
        DeleteFileW(FFile.c_str());
    }
    void TearDown() override {
        // The file has to go first, because RemoveDirectoryW removes only an empty folder.
        DeleteFileW(FFile.c_str());
        RemoveDirectoryW(FFolder.c_str());
    }

    std::string Bytes() const {
        // Binary mode keeps each \r\n as two bytes; text mode would fold it into \n on Windows and
        // the expected strings would no longer match.
        std::ifstream in(std::filesystem::path(FFile), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void SetBytes(const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before a test calls the reader.
        std::ofstream(std::filesystem::path(FFile), std::ios::binary) << bytes;
    }

    // What the shipped package writes for a this-user install into its default folder.
    static TInstallReport ShippedUserInstall() {
        TInstallReport r;
        r.InstallerVersion = MakeVersion(1, 8, 0, 0);
        r.ReportVersion = MakeVersion(1, 0, 0, 0);
        r.AppName = L"Quillfetch";
        // The program lies in the Quillfetcher folder and its data in the Quillfetch folder.
        // Keeping the two different means that mixing up the paths would show in the byte
        // comparison.
        r.InstallPath = AppDataFolder(L"Quillfetcher", true, false, AppDataKind::Local);
        r.AppDataPath = AppDataFolder(L"Quillfetch", true, false, AppDataKind::Local);
        // The file name is appended directly, which relies on InstallPath ending in a backslash.
        r.ExeLocation = r.InstallPath + L"Quillrun.exe";
        r.CreateStartMenu = r.CreateDesktop = true;
        r.HasEULA = true;
        r.UserInstall = true;
        r.RegistryRecord = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillfetch";
        r.RegistryHIVE = L"HKEY_CURRENT_USER";
        return r;
    }

    std::wstring FFolder, FFile;
};

// Converts in two calls: the first only asks for the length, the second fills the string. The
// length is passed explicitly, so no terminating null ends up in the result, and an empty text
// gives an empty string.
std::string Ansi(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), s.data(), n, nullptr, nullptr);
    return s;
}

} // namespace

TEST_F(InstallReportFile, ShippedExampleByteForByte) {
    WriteInstallReportFile(FFile, ShippedUserInstall());
    // The local data folder differs per account, so it is taken from the environment and converted
    // to the ANSI bytes the report is expected to hold.
    const std::string local = Ansi(testsupport::Env(L"LOCALAPPDATA"));
    ASSERT_FALSE(local.empty());
    const std::string expected =
        "[Report]\r\n"
        "File Type=Tavren Software Installer Report\r\n"
        "Installer=Tavren Software Installer\r\n"
        "Version=1.8.0\r\n"
        "Report Version=1.0.0\r\n"
        "[Application]\r\n"
        "Name=Quillfetch\r\n"
        "Install Path=" + local + "\\TavrenSoftware\\Quillfetcher\\\r\n"
        "Data Path=" + local + "\\TavrenSoftware\\Quillfetch\\\r\n"
        "Executable=" + local + "\\TavrenSoftware\\Quillfetcher\\Quillrun.exe\r\n"
        "[Configuration]\r\n"
        "Shortcut-Menu=1\r\n"
        "Shortcut-Desktop=1\r\n"
        "Options=false,false,false\r\n"
        "Extensions=false,false,false\r\n"
        "[Installation]\r\n"
        "Has EULA=1\r\n"
        "User Install=1\r\n"
        "Registry Record=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillfetch\r\n"
        "Registry HIVE=HKEY_CURRENT_USER\r\n";
    EXPECT_EQ(Bytes(), expected);
}

// The changed fields differ from the shipped example, so a reader that fell back on fixed values
// would be caught. The install path here has no trailing backslash and must come back without one.
TEST_F(InstallReportFile, ReadsBackWhatWasWritten) {
    TInstallReport written = ShippedUserInstall();
    written.CreateDesktop = false;
    written.UserInstall = false;
    written.Options = {true, false, true};
    written.RegistryHIVE = L"HKEY_LOCAL_MACHINE";
    written.InstallPath = L"C:\\Program Files\\Quillfetch";
    WriteInstallReportFile(FFile, written);

    TInstallReport read;
    // Set to the opposite of what was written, so the false checked below can only come from the
    // file.
    read.UserInstall = true;
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_EQ(read.AppName, written.AppName);
    EXPECT_EQ(read.InstallPath, written.InstallPath);
    EXPECT_EQ(read.AppDataPath, written.AppDataPath);
    EXPECT_EQ(read.ExeLocation, written.ExeLocation);
    EXPECT_EQ(read.CreateStartMenu, true);
    EXPECT_EQ(read.CreateDesktop, false);
    EXPECT_EQ(read.UserInstall, false);
    EXPECT_EQ(read.RegistryRecord, written.RegistryRecord);
    EXPECT_EQ(read.RegistryHIVE, written.RegistryHIVE);
    // Options is checked in the bytes, not in the record that was read.
    EXPECT_NE(Bytes().find("Options=true,false,true\r\n"), std::string::npos);
}

// A folder the ANSI code page cannot name must still reach the uninstaller intact.
TEST_F(InstallReportFile, FoldersOutsideTheAnsiCodePageSurvive) {
    TInstallReport written = ShippedUserInstall();
    // A Chinese folder with a Greek one inside it, since a regional code page that covers one
    // script will hardly cover the other fully.
    written.InstallPath = L"C:\\\u4E2D\u6587\\\u0398\u03B5\u03CC\u03C2";
    WriteInstallReportFile(FFile, written);
    TInstallReport read;
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_EQ(read.InstallPath, written.InstallPath);
    EXPECT_EQ(read.AppName, L"Quillfetch");
}

// The writer replaces its own keys and leaves foreign keys and sections alone: Name=Old becomes
// Name=Quillfetch while Custom and [Mine] stay. The planted file has no [Report] section, so the
// writer must also add it, or the reader would refuse the result for lack of a version.
TEST_F(InstallReportFile, UpdatesAnExistingReportInPlace) {
    SetBytes("[Application]\r\nName=Old\r\nCustom=kept\r\n[Mine]\r\nNote=also kept\r\n");
    WriteInstallReportFile(FFile, ShippedUserInstall());
    const std::string bytes = Bytes();
    EXPECT_NE(bytes.find("Custom=kept\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("[Mine]\r\nNote=also kept\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Name=Old"), std::string::npos) << bytes;
    TInstallReport read;
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_EQ(read.AppName, L"Quillfetch");
}

TEST_F(InstallReportFile, OnlyFormatOneZeroZeroIsRead) {
    for (const char* version : {"1.0", "1.0.0.0", "1.0.1", " 1.0.0x", ""}) {
        SetBytes(std::string("[Report]\r\nReport Version=") + version + "\r\n[Application]\r\nName=X\r\n");
        TInstallReport read;
        read.AppName = L"untouched";
        EXPECT_FALSE(ReadInstallReportFile(FFile, read)) << version;
        EXPECT_EQ(read.AppName, L"untouched") << version;
    }
    DeleteFileW(FFile.c_str());
    TInstallReport read;
    EXPECT_FALSE(ReadInstallReportFile(FFile, read));  // no file at all
}

// Shortcut flags count as numbers, where anything but zero is true: -1 and 2 are true, and 0x10 is
// true because it is taken as hexadecimal 16. Words such as true and yes have no number in them
// and give false.
TEST_F(InstallReportFile, FlagsAndDefaults) {
    struct Case { const char* value; bool expected; };
    const Case cases[] = {{"1", true}, {"0", false}, {"true", false}, {"-1", true}, {"2", true},
                          {"0x10", true}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        SetBytes(std::string("[Report]\r\nReport Version=1.0.0\r\n[Configuration]\r\nShortcut-Menu=") + c.value +
                 "\r\n");
        TInstallReport read;
        // Starting from the opposite value shows that the reader really sets the flag, even when
        // the result is false.
        read.CreateStartMenu = !c.expected;
        ASSERT_TRUE(ReadInstallReportFile(FFile, read));
        EXPECT_EQ(read.CreateStartMenu, c.expected) << "Shortcut-Menu=" << c.value;
    }

    // Without an Installation section the reader keeps what it held.
    SetBytes("[Report]\r\nReport Version=1.0.0\r\n[Application]\r\nName=X\r\n");
    TInstallReport read;
    read.UserInstall = true;
    read.RegistryRecord = L"held record";
    // An empty hive must stay empty; the reader does not fill in a default one.
    read.RegistryHIVE = L"";
    read.CreateDesktop = true;
    read.InstallPath = L"held path";
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_TRUE(read.UserInstall);
    EXPECT_EQ(read.RegistryRecord, L"held record");
    EXPECT_EQ(read.RegistryHIVE, L"");
    EXPECT_FALSE(read.CreateDesktop);       // shortcut flags default to false
    EXPECT_EQ(read.InstallPath, L"");       // application keys default to empty
    EXPECT_EQ(read.AppName, L"X");
}

// Only an all-users report names the common folders, right after the shortcut flags; a report
// rewritten for this user drops the place, and an older report (or any other value) means the
// current user's folders.
TEST_F(InstallReportFile, ShortcutPlaceOnlyForAllUsers) {
    TInstallReport shared = ShippedUserInstall();
    shared.SharedShortcuts = true;
    shared.UserInstall = false;
    shared.RegistryHIVE = L"HKEY_LOCAL_MACHINE";
    WriteInstallReportFile(FFile, shared);
    // The search string spans three keys, so it checks the position of the place as well as its
    // value.
    EXPECT_NE(Bytes().find("Shortcut-Desktop=1\r\nShortcut-Place=All Users\r\nOptions="), std::string::npos)
        << Bytes();
    TInstallReport read;
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_TRUE(read.SharedShortcuts);

    // This goes over the all-users report in the same file. Because the writer keeps keys it does
    // not know, the old place disappears only if the writer removes it deliberately.
    WriteInstallReportFile(FFile, ShippedUserInstall());
    EXPECT_EQ(Bytes().find("Shortcut-Place"), std::string::npos) << Bytes();
    // Set beforehand so that a missing key must actively reset the flag instead of leaving it.
    read.SharedShortcuts = true;
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_FALSE(read.SharedShortcuts);

    // Only the exact text All Users counts; the same words in lower case already mean the current
    // user.
    for (const char* value : {"all users", "1", "Current User", ""}) {
        SetBytes(std::string("[Report]\r\nReport Version=1.0.0\r\n[Configuration]\r\nShortcut-Place=") + value +
                 "\r\n");
        read.SharedShortcuts = true;
        ASSERT_TRUE(ReadInstallReportFile(FFile, read));
        EXPECT_FALSE(read.SharedShortcuts) << value;
    }
}

// An identity and a publisher's folder of the package's own follow the name; the sample's report,
// which has neither, stays as it is, and an update that drops them drops their keys.
TEST_F(InstallReportFile, IdentityAndPublishersFolderOnlyWhenTheirOwn) {
    // Both values differ from what the record gives without them, so the writer has a reason to
    // store them.
    TInstallReport own = ShippedUserInstall();
    own.AppId = L"AcmeQuillfetch";
    own.PublisherFolder = L"Acme";
    WriteInstallReportFile(FFile, own);
    EXPECT_NE(Bytes().find("Name=Quillfetch\r\nId=AcmeQuillfetch\r\nPublisher Folder=Acme\r\nInstall Path="),
              std::string::npos)
        << Bytes();
    TInstallReport read;
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_EQ(read.Id(), L"AcmeQuillfetch");
    EXPECT_EQ(read.PublisherFolder, L"Acme");

    WriteInstallReportFile(FFile, ShippedUserInstall());
    EXPECT_EQ(Bytes().find("Id="), std::string::npos) << Bytes();
    EXPECT_EQ(Bytes().find("Publisher Folder"), std::string::npos) << Bytes();
    // The record still holds AcmeQuillfetch and Acme from the first read. The reader must clear
    // them when the keys are missing, otherwise Id() would not fall back to the name.
    ASSERT_TRUE(ReadInstallReportFile(FFile, read));
    EXPECT_EQ(read.Id(), L"Quillfetch") << "a report without an identity is the name's";
    EXPECT_EQ(read.PublisherFolder, L"TavrenSoftware") << "and lies in the maker's folder";
}

// The writer does not create folders, and it reports the failure by an exception, unlike the
// reader, which returns false.
TEST_F(InstallReportFile, WritingIntoAMissingFolderFails) {
    EXPECT_THROW(WriteInstallReportFile(FFolder + L"\\missing\\" + InstallReportName, ShippedUserInstall()),
                 std::system_error);
}
