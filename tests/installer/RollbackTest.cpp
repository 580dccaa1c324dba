/*
 * Exercises the rollback on real files and a real registry key: an update or fresh install is
 * played through, then undone, committed or abandoned. TInstallRollback is told of each change
 * before it is made, so that the earlier state is kept and the journal in the state folder names
 * the change. RollBack undoes it from the same object, RollBackUnfinished does so from the journal
 * alone, and Commit and RemoveUnfinished drop what was kept. The fixture supplies the earlier
 * version, the update and the check that the earlier version is back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/Rollback.h"
#include "tests/utilities/RegistryTestSupport.h"
#include "utilities/SafeDelete.h"

using namespace installer;
using testsupport::Folder;
namespace fs = std::filesystem;

namespace {

// Creates missing parent folders and replaces the whole content of an existing file. Binary mode
// keeps \r\n as written, so Get can compare exact bytes.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An install folder with an earlier version in it, the installer's own places in a scratch folder,
// and a scratch key for the record.
class Rollback : public testing::Test {
protected:
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path, so each relies on TearDown having emptied it.
    void SetUp() override {
        FRoot = testsupport::Env(L"TEMP") + L"\\rollback-" + std::to_wstring(GetCurrentProcessId());
        FApp = FRoot + L"\\App";
        fs::create_directories(FApp);
        // Filled by position, so the order must follow the members of TRollbackPlaces. The places
        // lie outside FApp, and the hive named last is the one a journal's record has to match.
        FPlaces = {tav::FolderPath::FromSystem(FRoot + L"\\State\\Rollback"), FRoot + L"\\Menu\\App.lnk", FRoot + L"\\Desk\\App.lnk",
                   FKey.Relative() + L"\\App", tav::FolderPath::FromSystem(FRoot + L"\\State"), L"HKEY_CURRENT_USER"};
        FJournal = FRoot + L"\\State\\" + kInstallJournalName;
        fs::create_directories(FRoot + L"\\State");
        fs::create_directories(FRoot + L"\\Menu");
        fs::create_directories(FRoot + L"\\Desk");
    }
    void TearDown() override { tav::DeleteFolderTree(Folder(FRoot)); }

    // Only the desktop shortcut exists beforehand, so the update replaces one shortcut and adds
    // the other. only-old.txt is never announced and must come through untouched.
    void EarlierVersion() {
        Put(FApp + L"\\App.exe", "old exe");
        Put(FApp + L"\\docs\\readme.txt", "old readme");
        Put(FApp + L"\\InstallReport.ini", "[Report]\r\nCustom=kept\r\n");
        Put(FApp + L"\\only-old.txt", "stays");
        Put(FPlaces.DesktopLink, "old link");
        FKey.PutString(L"App", L"DisplayVersion", L"1.1.0");
    }
    // What an update does: its files over the earlier ones, a report rewritten in place, links, a record.
    void Update(TInstallRollback& r, bool createdFolder = false) {
        // The order within this method matters: each Will call precedes the writes it announces.
        // Called after them, it would keep the new content as if it were the earlier one.
        ASSERT_TRUE(r.Begin(Folder(FApp), L"App", createdFolder, FPlaces));
        // The report is appended to where it lies, so its earlier content has to be kept while the
        // file itself remains usable in place.
        ASSERT_TRUE(r.WillPlace(L"InstallReport.ini", true));
        std::ofstream(fs::path(FApp + L"\\InstallReport.ini"), std::ios::app) << "Version=2\r\n";
        // Parents are listed before their subfolders. docs already exists and must survive the
        // rollback, while new and new\deeper must go. App.exe is named twice on purpose: the
        // second mention must not cost the kept "old exe".
        ASSERT_TRUE(r.WillPlace({L"docs", L"new", L"new\\deeper"},
                                {L"App.exe", L"docs\\readme.txt", L"new\\deeper\\n.txt", L"App.exe"}));
        Put(FApp + L"\\App.exe", "new exe");
        Put(FApp + L"\\docs\\readme.txt", "new readme");
        Put(FApp + L"\\new\\deeper\\n.txt", "new file");
        ASSERT_TRUE(r.WillMakeLink(TJournalLink::Desktop));
        ASSERT_TRUE(r.WillMakeLink(TJournalLink::StartMenu));
        Put(FPlaces.DesktopLink, "new link");
        Put(FPlaces.StartMenuLink, "new link");
        // Saves the record while it still holds 1.1.0. The two writes below then change one value
        // and add another, so undoing them takes both a restore and a removal.
        ASSERT_TRUE(r.WillWriteRecord(L"HKEY_CURRENT_USER"));
        FKey.PutString(L"App", L"DisplayVersion", L"2.0.0");
        FKey.PutString(L"App", L"Extra", L"x");
    }
    void ExpectEarlierVersion() {
        EXPECT_EQ(Get(FApp + L"\\App.exe"), "old exe");
        EXPECT_EQ(Get(FApp + L"\\docs\\readme.txt"), "old readme");
        EXPECT_EQ(Get(FApp + L"\\InstallReport.ini"), "[Report]\r\nCustom=kept\r\n");
        EXPECT_EQ(Get(FApp + L"\\only-old.txt"), "stays");
        EXPECT_FALSE(fs::exists(FApp + L"\\new")) << "folders the update made go with their files";
        EXPECT_FALSE(fs::exists(FJournal));
        EXPECT_EQ(Get(FPlaces.DesktopLink), "old link");
        EXPECT_FALSE(fs::exists(FPlaces.StartMenuLink)) << "a shortcut the update added goes";
        const auto version = FKey.Raw(L"App", L"DisplayVersion");
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(version.second.data())), L"1.1.0");
        // Raw reports REG_NONE for a value that is not there.
        EXPECT_EQ(FKey.Raw(L"App", L"Extra").first, static_cast<DWORD>(REG_NONE));
        EXPECT_FALSE(fs::exists(FPlaces.StateFolder->Text())) << "nothing kept is left behind, nor the state folder";
    }

    // Checks the type before reading the bytes as text, so a missing value or one of another type
    // gives an empty string.
    std::wstring StringValue(const std::wstring& name) const {
        const auto raw = FKey.Raw(L"App", name);
        return raw.first == REG_SZ ? std::wstring(reinterpret_cast<const wchar_t*>(raw.second.data())) : std::wstring();
    }

    testsupport::ScratchKey FKey{HKEY_CURRENT_USER};
    std::wstring FRoot, FApp, FJournal;
    TRollbackPlaces FPlaces;
};

} // namespace

TEST_F(Rollback, AFailedUpdatePutsTheEarlierVersionBack) {
    EarlierVersion();
    TInstallRollback r;
    Update(r);
    std::wstring why;
    EXPECT_EQ(r.RollBack(why), TRollbackResult::RolledBack);
    ExpectEarlierVersion();
    EXPECT_FALSE(r.Active());
}

// The process is gone: the next run reads the journal and does the same.
TEST_F(Rollback, AKilledUpdateIsRolledBackFromItsJournal) {
    EarlierVersion();
    {
        // The block ends the object's life without RollBack or Commit, standing in for a killed
        // process. This relies on the destructor leaving the journal and the kept files on disk.
        TInstallRollback r;
        Update(r);
    }
    std::wstring why;
    EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::RolledBack);
    ExpectEarlierVersion();
    // The first call used up the journal, so running it again must find nothing to do.
    EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::Nothing);
}

// Killed between the journal line and the move: the file in place is still the earlier one.
TEST_F(Rollback, AKeepAsideThatNeverHappenedLeavesTheEarlierFile) {
    EarlierVersion();
    TInstallRollback r;
    ASSERT_TRUE(r.Begin(Folder(FApp), L"App", false, FPlaces));
    // Written by hand because WillPlace would also move the file. No kept copy 7 exists, so
    // removing App.exe as a placed file would destroy the only copy; the missing copy has to mean
    // that the file in place is the earlier one.
    std::ofstream(fs::path(FJournal), std::ios::app | std::ios::binary)
        << JournalKeptLine(7, L"App.exe") << JournalPlacedLine(L"App.exe");
    std::wstring why;
    EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::RolledBack);
    EXPECT_EQ(Get(FApp + L"\\App.exe"), "old exe");
}

TEST_F(Rollback, AFailedFreshInstallRemovesWhatItPlacedOnly) {
    // Both rounds place the same files and differ in the flag given to Begin: with false the
    // folder outlives the rollback, with true it goes as well.
    for (const bool created : {false, true}) {
        SCOPED_TRACE(created ? "folder made by the install" : "folder the user had");
        if (!created) Put(FApp + L"\\mine.txt", "the user's");
        TInstallRollback r;
        ASSERT_TRUE(r.Begin(Folder(FApp), L"App", created, FPlaces));
        ASSERT_TRUE(r.WillPlace({L"docs"}, {L"App.exe", L"docs\\readme.txt"}));
        Put(FApp + L"\\App.exe", "new exe");
        Put(FApp + L"\\docs\\readme.txt", "new readme");
        ASSERT_TRUE(r.WillWriteRecord(L"HKEY_CURRENT_USER"));
        FKey.PutString(L"App", L"DisplayVersion", L"2.0.0");
        std::wstring why;
        EXPECT_EQ(r.RollBack(why), TRollbackResult::RolledBack);
        // The write above created the key itself, so removing just its value would not be enough.
        EXPECT_FALSE(FKey.Has(L"App")) << "no record was there before";
        if (created) {
            EXPECT_FALSE(fs::exists(FApp));
        } else {
            EXPECT_EQ(Get(FApp + L"\\mine.txt"), "the user's");
            EXPECT_FALSE(fs::exists(FApp + L"\\App.exe"));
            EXPECT_FALSE(fs::exists(FApp + L"\\docs"));
            // Leaves the folder empty for the next round, where the rollback is expected to remove
            // it whole.
            fs::remove(FApp + L"\\mine.txt");
        }
        fs::create_directories(FApp);
    }
}

TEST_F(Rollback, ACompleteInstallDropsWhatItKept) {
    EarlierVersion();
    TInstallRollback r;
    Update(r);
    // From here on there is no way back: the kept copies and the journal are gone, which is why a
    // later run finds nothing.
    r.Commit();
    EXPECT_EQ(Get(FApp + L"\\App.exe"), "new exe");
    EXPECT_EQ(Get(FPlaces.DesktopLink), "new link");
    EXPECT_FALSE(fs::exists(FJournal));
    EXPECT_FALSE(fs::exists(FPlaces.StateFolder->Text())) << "nothing kept is left behind, nor the state folder";
    std::wstring why;
    EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::Nothing);
}

// A journal that names something outside, or is another application's, touches nothing.
TEST_F(Rollback, ARefusedJournalDeletesNothing) {
    Put(FRoot + L"\\outside.txt", "outside");
    Put(FApp + L"\\App.exe", "exe");
    FKey.PutString(L"App", L"DisplayName", L"Real");
    const auto app = Folder(FApp);
    // Names a hive other than the one in FPlaces. The bytes spell "P" in UTF-16, so DisplayName
    // would no longer read "Real" if this record were restored.
    const std::string planted = JournalRecordLines(L"HKEY_LOCAL_MACHINE", true, {{L"DisplayName", REG_SZ, {'P', 0, 0, 0}}});
    // Several cases put a valid App.exe line in front of, or next to, what gets them refused.
    // Undoing line by line would delete App.exe before reaching the bad part, so the journal has
    // to be judged whole before anything is touched.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"outside", JournalHeaderLines(L"App", app, true, L"App-1") + JournalPlacedLine(L"App.exe") +
                        "placed\t..\\outside.txt\r\n"},
        {"another application", JournalHeaderLines(L"Other", app, true, L"Other-1") + JournalPlacedLine(L"App.exe")},
        {"the other install type's record", JournalHeaderLines(L"App", app, false, L"App-1") + planted},
        {"a protected install folder",
         JournalHeaderLines(L"App", Folder(testsupport::Env(L"SystemRoot")), false, L"App-1") + JournalPlacedLine(L"win.ini")},
        {"damaged", "\x01\x02garbage\r\n"},
    };
    for (const auto& c : cases) {
        // Writes the journal anew for each case, so it does not matter what the refusal before did
        // with the file.
        Put(FJournal, c.text);
        std::wstring why;
        EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::Refused) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(Get(FRoot + L"\\outside.txt"), "outside") << c.what;
        EXPECT_EQ(Get(FApp + L"\\App.exe"), "exe") << c.what;
        EXPECT_EQ(StringValue(L"DisplayName"), L"Real") << c.what;
    }
}

// Whoever can write the install folder may put a journal there: it is neither read, nor acted
// on, nor deleted, and the rollback restores the record only from the one in the state folder.
TEST_F(Rollback, AJournalInTheInstallFolderIsIgnored) {
    EarlierVersion();
    // Valid in form and for the right application, so only its place speaks against it. Acted
    // upon, it would delete App.exe, which it calls placed without any kept copy, and set
    // UninstallString to "e".
    const std::string planted = JournalHeaderLines(L"App", Folder(FApp), false, L"App-1") + JournalPlacedLine(L"App.exe") +
                                JournalRecordLines(L"HKEY_CURRENT_USER", true, {{L"UninstallString", REG_SZ, {'e', 0, 0, 0}}});
    Put(FApp + L"\\" + kInstallJournalName, planted);
    std::wstring why;
    EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::Nothing);
    EXPECT_EQ(Get(FApp + L"\\App.exe"), "old exe");
    EXPECT_EQ(Get(FApp + L"\\" + kInstallJournalName), planted);

    // A real update now runs beside the planted journal, and its rollback must work from its own
    // journal in the state folder.
    TInstallRollback r;
    Update(r);
    EXPECT_EQ(r.RollBack(why), TRollbackResult::RolledBack);
    EXPECT_EQ(FKey.Raw(L"App", L"UninstallString").first, static_cast<DWORD>(REG_NONE)) << "no planted value";
    EXPECT_EQ(Get(FApp + L"\\" + kInstallJournalName), planted) << "not ours to delete";
    fs::remove(FApp + L"\\" + kInstallJournalName);
    ExpectEarlierVersion();
}

// An uninstall after a rollback that could not finish: the journal and every kept copy go.
TEST_F(Rollback, RemovingTheUnfinishedInstallLeavesNothingKept) {
    EarlierVersion();
    {
        TInstallRollback r;
        Update(r);
    }
    // Makes sure the update did keep something; otherwise the checks below would prove nothing.
    ASSERT_FALSE(fs::is_empty(FPlaces.AsideRoot->Text()));
    // Takes only the places, not the application's name, and discards the kept copies instead of
    // putting them back. Afterwards the earlier version can no longer be restored.
    EXPECT_TRUE(RemoveUnfinished(FPlaces));
    EXPECT_FALSE(fs::exists(FJournal));
    EXPECT_FALSE(fs::exists(FPlaces.AsideRoot->Text()));
    std::wstring why;
    EXPECT_EQ(RollBackUnfinished(L"App", FPlaces, why), TRollbackResult::Nothing);
}
