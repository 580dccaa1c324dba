#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "tests/utilities/RegistryTestSupport.h"
#include "tests/zip/ZipWriter.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "shared/InstallState.h"
#include "utilities/Paths.h"
#include "utilities/Registry.h"
#include "utilities/SafeDelete.h"

using namespace installer;
using testsupport::ScratchKey;

// The engine's steps run here without a package executable: the configuration is this one, and
// the steps that need the executable's resources are not run.
const tav::pack::PackageSettings& installer::BuiltPackage() {
    static const tav::pack::PackageSettings config{.AppName = "Enginetest",
                                                   .AppFullName = "Engine Test App",
                                                   .Publisher = "Tavren Software",
                                                   .Version = {1, 2, 0, 0},
                                                   .HelpLink = "https://example.invalid/apps",
                                                   .UpdateLink = "",
                                                   .SupportLink = "https://example.invalid/contact",
                                                   .Executable = "Engine.exe",
                                                   .InstallSupport = 2,
                                                   .EnableUninstaller = true,
                                                   .AddRecordToRegistry = true,
                                                   .AllowCustomPath = true,
                                                   .AllowOptions = false,
                                                   .AllowExtensions = false,
                                                   .AllowCreateShortcut = true,
                                                   .HasEula = true,
                                                   .Options = {"", "", ""},
                                                   .Extensions = {"", "", ""},
                                                   .ShortDescription = "",
                                                   .AppId = "Enginetest",
                                                   .PublisherFolder = "TavrenSoftware",
                                                   .Copyright = "",
                                                   .Compression = "zstd",
                                                   .Languages = {},
                                                   .LocalOptions = {},
                                                   .LocalExtensions = {},
                                                   .OptionFolders = {},
                                                   .ExtensionFolders = {},
                                                   .OptionDefaults = {},
                                                   .ExtensionDefaults = {},
                                                   .MinWindows = {0, 0, 0},
                                                   .FileTypes = {},
                                                   .Protocols = {},
                                                   .AddToPath = ""};
    return config;
}

namespace {

// A scratch folder for the install, a scratch key for the record, the installer's state reset.
class InstallSteps : public testing::Test {
protected:
    void SetUp() override {
        FRoot = testsupport::Env(L"TEMP") + L"\\engine-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(FRoot.c_str(), nullptr);
        ResetState();
        ConfigureInstaller();
        State().InstallOptions.InstallPath = InstallFolderFromOutside(FRoot + L"\\App");
        State().TempFolder = FRoot + L"\\Temp\\";
        CreateDirectoryW(State().TempFolder.c_str(), nullptr);
        UsePayload({});
        ForgetState();
    }
    void TearDown() override {
        tav::DeleteFolderTree(testsupport::Folder(FRoot));
        ForgetState();
    }
    // The steps run without their end here: the journal a test leaves in the installer's state
    // folder is not the next test's unfinished install.
    static void ForgetState() {
        std::wstring why;
        if (const auto state = tav::shared::InstallStateFolder(false, L"Enginetest", false, why)) tav::DeleteFolderTree(*state);
    }

    // The package step 3 extracts, in an archive file of its own (step 2 finds it inside the
    // installer, which this test program is not).
    void PlaceArchive(const std::vector<ziptest::Entry>& entries) const {
        std::ofstream(std::filesystem::path(State().TempFolder + L"program.zip"), std::ios::binary)
            << ziptest::Build(entries);
        UsePayload({State().TempFolder + L"program.zip"});
    }
    std::wstring InApp(const std::wstring& name) const { return InstallPathText() + L"\\" + name; }

    std::wstring FRoot;
};

} // namespace

TEST_F(InstallSteps, PrepareNamesTheRecordMakesTheFolderAndWritesTheManifestFirst) {
    ASSERT_TRUE(RunStep(1));
    ASSERT_FALSE(State().Failed);
    EXPECT_EQ(State().InstallOptions.RegistryRecord,
              L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Enginetest");
    EXPECT_EQ(State().InstallOptions.RegistryHIVE, L"HKEY_CURRENT_USER");
    EXPECT_TRUE(tav::DirectoryExists(InstallPathText()));
    tav::TInstallManifest manifest;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), manifest));
    EXPECT_TRUE(manifest.CreatedFolder);
    EXPECT_EQ(manifest.AppName, L"Enginetest");
}

TEST_F(InstallSteps, PrepareRefusesAFolderWithNoAbsoluteForm) {
    for (const wchar_t* path : {L"sub\\App", L"C:App", L"%TAV_UNDEFINED%\\App"}) {
        State().Failed = false;
        // Such a folder cannot be chosen at all; a default that has no absolute form fails step 1.
        EXPECT_FALSE(InstallFolderFromOutside(path)) << std::string(path, path + wcslen(path));
        State().InstallOptions.InstallPath = State().InstallOptions.InstallPathUser = InstallFolderFromOutside(path);
        EXPECT_FALSE(RunStep(1)) << std::string(path, path + wcslen(path));
        EXPECT_TRUE(State().Failed) << std::string(path, path + wcslen(path));
    }
}

// Step 1 is the last guard: a folder that no way in would have let through (a system folder, one
// of another application) fails the step before anything is written there.
TEST_F(InstallSteps, PrepareRefusesAFolderItsUninstallerCouldNotRemove) {
    const std::wstring other = FRoot + L"\\Other";
    CreateDirectoryW(other.c_str(), nullptr);
    tav::TInstallManifest theirs;
    theirs.AppName = L"Someoneelse";
    ASSERT_TRUE(tav::WriteInstallManifest(other + L"\\" + tav::kInstallManifestName, theirs));
    const std::wstring temp = tav::ExpandPath(L"%TEMP%");
    for (const std::wstring& path : {temp, other, std::wstring(L"C:\\windows\\Enginetest")}) {
        State().Failed = false;
        State().InstallOptions.InstallPath = InstallFolderFromOutside(path);
        EXPECT_FALSE(RunStep(1)) << std::filesystem::path(path).string();
        EXPECT_TRUE(State().Failed);
    }
    EXPECT_FALSE(tav::FileExists(temp + L"\\" + tav::kInstallManifestName)) << "nothing written into %TEMP%";
    EXPECT_FALSE(tav::DirectoryExists(L"C:\\windows\\Enginetest"));
    tav::TInstallManifest after;
    ASSERT_TRUE(tav::ReadInstallManifest(other + L"\\" + tav::kInstallManifestName, after));
    EXPECT_EQ(after.AppName, L"Someoneelse") << "the other application's manifest is untouched";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other), std::filesystem::directory_iterator()), 1);
}

TEST_F(InstallSteps, AFolderThatExistedIsNotClaimed) {
    CreateDirectoryW(InstallPathText().c_str(), nullptr);
    RunStep(1);
    tav::TInstallManifest manifest;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), manifest));
    EXPECT_FALSE(manifest.CreatedFolder);
}

TEST_F(InstallSteps, ExtractRecordsEntriesAndVerifyFindsTheExecutable) {
    RunStep(1);
    PlaceArchive({ziptest::Entry("Engine.exe", "MZ"), ziptest::Entry("docs/readme.txt", "hello")});
    ASSERT_TRUE(RunStep(3));
    ASSERT_FALSE(State().Failed);
    EXPECT_TRUE(tav::FileExists(InApp(L"docs\\readme.txt")));
    tav::TInstallManifest manifest;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), manifest));
    EXPECT_THAT(manifest.Files, testing::IsSupersetOf({L"Engine.exe", L"docs\\readme.txt"}));
    EXPECT_THAT(manifest.Folders, testing::Contains(L"docs"));
    EXPECT_TRUE(RunStep(5));
    EXPECT_FALSE(State().Failed);
}

// Windows ignores the letter case: the earlier "Docs\Readme.TXT" is the new "docs\readme.txt" and
// stays; what only the earlier version listed goes, its emptied folder too, the user's file stays.
TEST_F(InstallSteps, AnUpdateRemovesWhatOnlyTheEarlierVersionListed) {
    const std::wstring app = InstallPathText();
    for (const wchar_t* folder : {L"", L"\\Docs", L"\\gone"}) CreateDirectoryW((app + folder).c_str(), nullptr);
    for (const wchar_t* file : {L"Engine.exe", L"Docs\\Readme.TXT", L"old.txt", L"gone\\x.txt", L"mine.txt"})
        std::ofstream(std::filesystem::path(app + L"\\" + file)) << "earlier";
    tav::TInstallManifest earlier;
    earlier.AppName = L"Enginetest";
    earlier.CreatedFolder = true;
    earlier.AddFolders({L"Docs", L"gone"});
    earlier.AddFiles({L"Engine.exe", L"Docs\\Readme.TXT", L"old.txt", L"gone\\x.txt"});
    ASSERT_TRUE(tav::WriteInstallManifest(InApp(tav::kInstallManifestName), earlier));
    State().InstallOptions.EnableUninstaller = State().InstallOptions.AddRecordToRegistry = false;
    State().InstallOptions.CreateStartMenu = State().InstallOptions.CreateDesktop = false;

    ASSERT_TRUE(RunStep(1));
    PlaceArchive({ziptest::Entry("Engine.exe", "MZ"), ziptest::Entry("docs/readme.txt", "new")});
    ASSERT_TRUE(RunStep(3));
    ASSERT_TRUE(RunStep(4));
    EndInstall();
    ASSERT_FALSE(State().Failed);

    std::string text;
    std::getline(std::ifstream(std::filesystem::path(InApp(L"docs\\readme.txt"))), text);
    EXPECT_EQ(text, "new") << "the new version's readme stays";
    EXPECT_FALSE(tav::FileExists(InApp(L"old.txt")));
    EXPECT_FALSE(tav::DirectoryExists(InApp(L"gone"))) << "the earlier version's emptied folder goes";
    EXPECT_TRUE(tav::FileExists(InApp(L"mine.txt"))) << "the user's file stays";
    tav::TInstallManifest now;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), now));
    EXPECT_THAT(now.Files, testing::UnorderedElementsAre(L"Engine.exe", L"docs\\readme.txt", tav::kInstallManifestName,
                                                         tav::InstallReportName));
    EXPECT_TRUE(now.CreatedFolder) << "the earlier installation made the folder";
}

TEST_F(InstallSteps, ExportExtractAndVerifyFail) {
    ASSERT_TRUE(RunStep(1));
    EXPECT_FALSE(RunStep(2)) << "this program carries no package";
    EXPECT_TRUE(State().Failed);
    State().Failed = false;
    EXPECT_FALSE(RunStep(3));  // no package located
    EXPECT_TRUE(State().Failed);
    State().Failed = false;
    PlaceArchive({ziptest::Entry("other.txt", "x")});
    EXPECT_TRUE(RunStep(3));
    EXPECT_FALSE(State().Failed);
    EXPECT_FALSE(RunStep(5));  // the executable is missing
    EXPECT_TRUE(State().Failed);
}

TEST_F(InstallSteps, RecordIsWrittenAndRemovedWithEverythingBelow) {
    ScratchKey scratch(HKEY_CURRENT_USER);
    RunStep(1);
    State().InstallOptions.RegistryRecord = scratch.Relative() + L"\\Enginetest";
    PlaceArchive({ziptest::Entry("Engine.exe", std::string(300 * 1024, 'x')), ziptest::Entry("a.txt", "hello")});
    ASSERT_TRUE(RunStep(3));
    ASSERT_TRUE(WriteUninstallRecord());
    tav::TWinRegistry reg;
    const std::wstring key = L"HKCU\\" + State().InstallOptions.RegistryRecord;
    EXPECT_EQ(reg.GetStringValue(key, L"InstallLocation"), InstallPathText());
    EXPECT_EQ(reg.GetStringValue(key, L"UninstallString"), L"\"" + InApp(L"Uninstall.exe") + L"\"")
        << "a command line: the path quoted";
    EXPECT_EQ(reg.GetStringValue(key, L"DisplayVersion"), L"1.2.0");
    EXPECT_FALSE(reg.GetValueExists(key, L"URLUpdateInfo")) << "an empty link is left out";
    EXPECT_EQ(reg.GetIntValue(key, L"NoModify"), 1);
    EXPECT_EQ(reg.GetIntValue(key, L"EstimatedSize"), 300) << "kilobytes of what the package placed";
    State().InstallOptions.EnableUninstaller = false;
    ASSERT_TRUE(WriteUninstallRecord());
    EXPECT_EQ(reg.GetStringValue(key, L"UninstallString"), L"\"" + InApp(L"Engine.exe") + L"\"")
        << "without an uninstaller the application's own path, quoted too";
    scratch.PutString(L"Enginetest\\Sub\\Deeper", L"x", L"y");
    RemoveRegistryRecord();
    EXPECT_FALSE(scratch.Has(L"Enginetest"));
}

// The settings page and step 1 take the same default when nothing chose a folder.
TEST_F(InstallSteps, TheDefaultFolderFollowsTheInstallTypeAndNeverReplacesAChosenOne) {
    const auto all = InstallFolderFromOutside(L"%PROGRAMFILES%\\Enginetest\\");
    const auto user = State().InstallOptions.InstallPathUser;
    const auto chosen = State().InstallOptions.InstallPath;
    ASSERT_TRUE(all && user && chosen);
    struct Case {
        TInstallPick pick;
        bool alreadyChosen;
        std::wstring expected;
    } cases[] = {
        {TInstallPick::AllUser, false, all->Text()},
        {TInstallPick::User, false, user->Text()},
        {TInstallPick::Unset, false, user->Text()},
        {TInstallPick::AllUser, true, chosen->Text()},
    };
    for (const auto& c : cases) {
        State().InstallOptions.InstallPick = c.pick;
        State().InstallOptions.InstallPath = c.alreadyChosen ? chosen : std::nullopt;
        ChooseDefaultInstallFolder();
        EXPECT_EQ(InstallPathText(), c.expected) << "install type " << static_cast<int>(c.pick)
                                                 << (c.alreadyChosen ? ", a folder chosen" : ", none chosen");
    }
}

TEST_F(InstallSteps, ReportReadsBackWhatTheEngineHolds) {
    RunStep(1);
    ASSERT_TRUE(WriteInstallReport(State().InstallOptions.InstallPath->Folder));
    tav::TInstallReport report;
    ASSERT_TRUE(tav::ReadInstallReportFile(InApp(tav::InstallReportName), report));
    EXPECT_EQ(report.InstallPath, InstallPathText());
    EXPECT_EQ(report.ExeLocation, InApp(L"Engine.exe"));
    EXPECT_TRUE(report.UserInstall);
    EXPECT_EQ(report.RegistryHIVE, L"HKEY_CURRENT_USER");
}

namespace {

// Sets an environment variable for the test's life, as a test run of the program would have it.
class ScopedEnv {
public:
    ScopedEnv(const wchar_t* name, const wchar_t* value) : FName(name) {
        FHad = GetEnvironmentVariableW(name, FOld, MAX_PATH) > 0;
        SetEnvironmentVariableW(name, value);
    }
    ~ScopedEnv() { SetEnvironmentVariableW(FName, FHad ? FOld : nullptr); }

private:
    const wchar_t* FName;
    wchar_t FOld[MAX_PATH]{};
    bool FHad = false;
};

// The current user's uninstall record of the test package, gone again afterwards. Written raw,
// not through the classes the installer reads it with.
class EarlierInstall {
public:
    EarlierInstall(const std::wstring& version, const std::wstring& location) {
        base::UniqueRegKey key;
        RegCreateKeyExW(HKEY_CURRENT_USER, FKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                        key.put(), nullptr);
        Put(key.get(), L"DisplayVersion", version);
        Put(key.get(), L"InstallLocation", location);
    }
    ~EarlierInstall() { RegDeleteTreeW(HKEY_CURRENT_USER, FKey.c_str()); }

private:
    static void Put(HKEY key, const wchar_t* name, const std::wstring& value) {
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    const std::wstring FKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Enginetest";
};

} // namespace

// What the start-up step tells its caller about an earlier installation (the package allows only
// this user, so the current user's record is the one it finds).
TEST_F(InstallSteps, AnEarlierInstallationEndsTheProgramOnlyWhenTheUserDeclinesAnOlderVersion) {
    struct Case {
        const wchar_t* installed;
        const wchar_t* answer;
        bool ends;
        int status;
    } cases[] = {
        // newer installed, the user says No: end, with the status of an older version refused
        {L"9.0.0", L"no", true, tav::shared::kStatusNewerVersionInstalled},
        {L"9.0.0", L"yes", false, 0}, // newer installed, the user goes on
        {L"1.0.0", L"no", false, 0},  // older installed: no question, an update
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.installed, c.installed + wcslen(c.installed)) + " answered " +
                                  std::string(c.answer, c.answer + wcslen(c.answer));
        ConfigureInstaller();
        State().TitleSuffix.clear();
        State().ForceMode = false;
        const EarlierInstall earlier(c.installed, FRoot + L"\\Earlier\\");
        testsupport::DialogRecorder dialogs;
        const ScopedEnv answer(L"TAV_TEST_DIALOG_ANSWER", c.answer);
        const TProgramEnd end = DetectPreviousInstall();
        EXPECT_EQ(static_cast<bool>(end), c.ends) << label;
        EXPECT_EQ(end.Status(), c.status) << label;
        EXPECT_TRUE(State().PreviousInstall.Exists) << label;
        if (!c.ends) {
            EXPECT_EQ(InstallPathText(), FRoot + L"\\Earlier\\") << label;
            EXPECT_EQ(State().InstallOptions.InstallPick, TInstallPick::User) << label;
            EXPECT_EQ(State().TitleSuffix, L" - Update to new version") << label;
        }
    }
    ConfigureInstaller();
    EXPECT_FALSE(DetectPreviousInstall()) << "no record: nothing to decide";
    EXPECT_FALSE(State().PreviousInstall.Exists);
}

// Without a window every finish action but None ends the program with the install's result; the
// application is started through the shell first (only logged here).
TEST_F(InstallSteps, FinishActionsAskForTheEndWithTheResult) {
    const ScopedEnv dryRun(L"TAV_TEST_SHELL_DRYRUN", L"1");
    const std::wstring shellLog = FRoot + L"\\shell.log";
    const ScopedEnv log(L"TAV_TEST_SHELL_LOG", shellLog.c_str());
    State().AutoDelete = false;
    struct Case {
        TFinishAction action;
        bool failed;
        bool ends;
        int status;
    } cases[] = {
        {TFinishAction::None, false, false, 0},
        {TFinishAction::Close, false, true, 0},
        {TFinishAction::Close, true, true, 1},
        {TFinishAction::StartApp, false, true, 0},
    };
    for (const auto& c : cases) {
        State().FinishAction = c.action;
        State().Failed = c.failed;
        const TProgramEnd end = RunFinishAction();
        EXPECT_EQ(static_cast<bool>(end), c.ends) << "finish action " << static_cast<int>(c.action);
        EXPECT_EQ(end.Status(), c.status) << "finish action " << static_cast<int>(c.action);
    }
    std::wifstream in{std::filesystem::path(shellLog)};
    std::wstring line;
    std::getline(in, line);
    EXPECT_THAT(line, testing::HasSubstr(InApp(L"Engine.exe"))) << "the application was started";
}

// The restart hands on to the elevated process: this one always ends, with status 0 when it does
// not wait for that process (a start with a window).
TEST_F(InstallSteps, RestartElevatedAsksForTheEnd) {
    const ScopedEnv dryRun(L"TAV_TEST_SHELL_DRYRUN", L"1");
    const TProgramEnd end = RestartElevated(L"-alluser");
    EXPECT_TRUE(end);
    EXPECT_EQ(end.Status(), 0);
}

// A new journal would replace the only record of what the unfinished install kept aside.
TEST_F(InstallSteps, AnUnfinishedInstallThatCannotBeRolledBackStopsTheNextOne) {
    std::wstring why;
    const auto state = tav::shared::InstallStateFolder(false, L"Enginetest", true, why);
    ASSERT_TRUE(state) << std::string(why.begin(), why.end());
    const std::wstring journal = state->WithDelimiter() + L"InstallJournal.txt";
    std::ofstream(std::filesystem::path(journal), std::ios::binary) << "damaged\r\n";
    EXPECT_FALSE(RunStep(1));
    EXPECT_TRUE(State().Failed);
    EXPECT_FALSE(tav::DirectoryExists(InstallPathText())) << "nothing is written";
    EXPECT_TRUE(tav::FileExists(journal)) << "the journal stays for whoever can finish it";
}
