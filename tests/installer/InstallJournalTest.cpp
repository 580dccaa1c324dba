/*
 * Checks the text form of the install journal by passing it to ParseInstallJournal and examining
 * the TInstallJournal that comes back. Text made by the Journal line builders ties writer and
 * reader to one format, while hand-written lines supply what must be dropped or refused. Header
 * lines naming the application, install folder and aside folder come first, and the lines for
 * single changes follow. A refusal must come with a reason.
 */
#include <gtest/gtest.h>

#include "shared/InstallJournal.h"

using namespace installer;

namespace {
// Already in normal form, so the text read back can be compared with it letter for letter.
const tav::FolderPath kFolder = tav::FolderPath::FromSystem(L"C:\\Apps\\Quill").value();
}

TEST(InstallJournal, ReadsBackEveryKindOfLine) {
    // The bytes are laid out as the Windows registry holds them: type 1 is REG_SZ, here "1." in
    // UTF-16 with its two-byte end, and type 4 is REG_DWORD, here the number 1. Tabs also separate
    // the fields of a journal line, so the tab inside the second name must not split it in two.
    const std::vector<TJournalValue> values{{L"DisplayVersion", 1, {'1', 0, '.', 0, 0, 0}}, {L"Na\tme", 4, {1, 0, 0, 0}}};
    // The readme is announced as kept under number 0 and then as placed, the pair an update writes
    // for a file it replaces. The links carry -1 and 1 so that a lost sign would show.
    const std::string text = JournalHeaderLines(L"Quillfetch", kFolder, true, L"Quillfetch-12-ab") + JournalFolderLine(L"docs") +
                             JournalKeptLine(0, L"docs\\readme.txt") + JournalPlacedLine(L"docs\\readme.txt") +
                             JournalPlacedLine(L"Quillrun.exe") + JournalLinkLine(TJournalLink::StartMenu, -1) +
                             JournalLinkLine(TJournalLink::Desktop, 1) +
                             JournalRecordLines(L"HKEY_CURRENT_USER", true, values);
    TInstallJournal j;
    std::wstring why;
    ASSERT_TRUE(ParseInstallJournal(text, j, why)) << std::string(why.begin(), why.end());
    EXPECT_EQ(j.AppName, L"Quillfetch");
    ASSERT_TRUE(j.InstallFolder);
    EXPECT_EQ(j.InstallFolder->Text(), L"C:\\Apps\\Quill");
    EXPECT_TRUE(j.CreatedFolder);
    EXPECT_EQ(j.AsideName, L"Quillfetch-12-ab");
    EXPECT_EQ(j.NewFolders, std::vector<std::wstring>{L"docs"});
    ASSERT_EQ(j.KeptFiles.size(), 1u);
    EXPECT_EQ(j.KeptFiles[0].Number, 0u);
    EXPECT_EQ(j.KeptFiles[0].Relative, L"docs\\readme.txt");
    EXPECT_EQ(j.Placed, (std::vector<std::wstring>{L"docs\\readme.txt", L"Quillrun.exe"}));
    ASSERT_EQ(j.Links.size(), 2u);
    EXPECT_EQ(j.Links[0].Kind, TJournalLink::StartMenu);
    EXPECT_EQ(j.Links[0].Kept, -1);
    EXPECT_EQ(j.Links[1].Kind, TJournalLink::Desktop);
    EXPECT_EQ(j.Links[1].Kept, 1);
    EXPECT_TRUE(j.RecordSaved);
    EXPECT_TRUE(j.RecordExisted);
    EXPECT_EQ(j.RecordHive, L"HKEY_CURRENT_USER");
    ASSERT_EQ(j.RecordValues.size(), 2u);
    EXPECT_EQ(j.RecordValues[1].Name, L"Na\tme");
    EXPECT_EQ(j.RecordValues[1].Type, 4u);
    EXPECT_EQ(j.RecordValues[0].Data, values[0].Data);
}

// A crash can only cut the last line short; what it announced never began.
TEST(InstallJournal, ALineCutShortByACrashIsNotAChange) {
    const std::string head = JournalHeaderLines(L"App", kFolder, false, L"App-1-1") + JournalPlacedLine(L"a.txt");
    TInstallJournal j;
    std::wstring why;
    // Without its \r\n the last line counts as unwritten: only a.txt remains in Placed, and the
    // journal as a whole is still accepted. Taking b.t as a name would make a rollback act on a
    // name that was never fully written.
    ASSERT_TRUE(ParseInstallJournal(head + "placed\tb.t", j, why));
    EXPECT_EQ(j.Placed, std::vector<std::wstring>{L"a.txt"});
    const std::string record = JournalRecordLines(L"HKEY_CURRENT_USER", true, {{L"X", 1, {1, 2}}});
    // Cuts right before the closing record line and leaves the value lines whole, so here a line
    // is missing rather than cut in half. The values must then be dropped too, since they count
    // only once that line confirms them.
    ASSERT_TRUE(ParseInstallJournal(head + record.substr(0, record.find("record")), j, why));
    EXPECT_FALSE(j.RecordSaved) << "values without their closing line: the record was never written";
    EXPECT_TRUE(j.RecordValues.empty());
}

// Nothing in a journal may point the rollback outside the install folder or its own places.
TEST(InstallJournal, RefusesWhatItMustNotName) {
    const std::string head = JournalHeaderLines(L"App", kFolder, false, L"App-1-1");
    // Added lines end in \r\n because an unfinished last line would be dropped, not refused. In
    // "parent inside", docs goes one level down and the two parent steps go two up, ending one
    // level above the install folder although the path starts inside it.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no header", "placed\ta.txt\r\n"},
        {"another header", "Tavren Install Manifest 1\r\n"},
        {"empty", ""},
        {"no app", "Tavren Install Journal 1\r\ninstall\tC:\\Apps\\Quill\r\naside\tx\r\n"},
        {"no install folder", "Tavren Install Journal 1\r\napp\tApp\r\naside\tx\r\n"},
        // It no longer lies in its install folder, so the folder is named whole, in the one form.
        {"install folder relative", "Tavren Install Journal 1\r\napp\tApp\r\ninstall\tApps\\Quill\r\naside\tx\r\n"},
        {"install folder drive-relative", "Tavren Install Journal 1\r\napp\tApp\r\ninstall\tC:Quill\r\naside\tx\r\n"},
        {"install folder not normalised",
         "Tavren Install Journal 1\r\napp\tApp\r\ninstall\tC:\\Apps\\..\\Windows\\Quill\r\naside\tx\r\n"},
        {"install folder trailing delimiter", "Tavren Install Journal 1\r\napp\tApp\r\ninstall\tC:\\Apps\\Quill\\\r\naside\tx\r\n"},
        {"install folder a drive root", "Tavren Install Journal 1\r\napp\tApp\r\ninstall\tC:\\\r\naside\tx\r\n"},
        {"install folder the Windows folder", "Tavren Install Journal 1\r\napp\tApp\r\ninstall\tC:\\windows\r\naside\tx\r\n"},
        {"parent folder", head + "placed\t..\\outside.txt\r\n"},
        {"parent inside", head + "placed\tdocs\\..\\..\\outside.txt\r\n"},
        {"drive", head + "placed\tC:\\Windows\\win.ini\r\n"},
        {"drive-relative", head + "folder\tC:x\r\n"},
        {"rooted", head + "kept\t0\t\\Windows\\win.ini\r\n"},
        {"share", head + "placed\t\\\\server\\share\\x\r\n"},
        {"stream", head + "placed\ta.txt:evil\r\n"},
        {"device", head + "placed\tNUL\r\n"},
        {"aside elsewhere", JournalHeaderLines(L"App", kFolder, false, L"..\\..\\Windows")},
        {"aside nested", JournalHeaderLines(L"App", kFolder, false, L"a\\b")},
        {"hive", head + "record\tHKEY_CLASSES_ROOT\t1\r\n"},
        {"bad number", head + "kept\tx\ta.txt\r\n"},
        {"bad value", head + "value\tzz\t1\t00\r\n"},
        {"unknown line", head + "delete\tC:\\\r\n"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that a reason left by the case before cannot satisfy the check
        // below.
        TInstallJournal j;
        std::wstring why;
        EXPECT_FALSE(ParseInstallJournal(c.text, j, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}
