// The manifest's text form and how an update merges the manifest it replaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/InstallManifest.h"

using namespace tav;

// Formats a manifest to text, parses it back and compares the fields, including a file name with
// non-ASCII letters. The second half checks that lists stay free of duplicates however entries
// arrive.
TEST(InstallManifest, TextRoundTripAndUpdateMerge) {
    TInstallManifest m;
    m.AppName = L"Quillfetch";
    m.CreatedFolder = true;
    m.AddFolder(L"docs");
    m.AddFile(L"docs\\r\u00e9sum\u00e9.txt");
    m.AddFile(L"Quillrun.exe");
    TInstallManifest back;
    ASSERT_TRUE(ParseInstallManifest(FormatInstallManifest(m), back));
    EXPECT_EQ(back.AppName, m.AppName);
    EXPECT_TRUE(back.CreatedFolder);
    EXPECT_EQ(back.Files, m.Files);
    EXPECT_EQ(back.Folders, m.Folders);
    // Text that does not begin as a manifest is rejected through the return value.
    EXPECT_FALSE(ParseInstallManifest("[Report]\r\nName=x\r\n", back));

    TInstallManifest update;
    update.AddFile(L"Quillrun.exe");
    update.AddFile(L"new.dll");
    // The new manifest's own entries stay in front and the old one adds only what is missing.
    // Quillrun.exe is in both and keeps its first place, while the old text file goes to the end.
    update.Merge(m);
    EXPECT_EQ(update.Files, (std::vector<std::wstring>{L"Quillrun.exe", L"new.dll", L"docs\\r\u00e9sum\u00e9.txt"}));
    EXPECT_EQ(update.Folders, std::vector<std::wstring>{L"docs"});

    // Many names at once: each kept once, first place wins, order kept.
    update.AddFiles({L"b", L"new.dll", L"b", L"a"});
    EXPECT_EQ(update.Files,
              (std::vector<std::wstring>{L"Quillrun.exe", L"new.dll", L"docs\\r\u00e9sum\u00e9.txt", L"b", L"a"}));
    // Repeated lines are dropped while parsing too: x, y, x becomes x, y.
    ASSERT_TRUE(ParseInstallManifest("Tavren Install Manifest 1\r\nfile=x\r\nfolder=d\r\nfile=y\r\nfile=x\r\nfolder=d\r\n", back));
    EXPECT_EQ(back.Files, (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_EQ(back.Folders, std::vector<std::wstring>{L"d"});
}
