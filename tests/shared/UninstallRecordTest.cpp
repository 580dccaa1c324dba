// The record's values as package managers read them, and the shortcut places of the two install types.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "shared/UninstallRecord.h"
#include "utilities/FolderPath.h"
#include "utilities/Paths.h"

using namespace tav::shared;

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

tav::FolderPath FolderOf(const std::wstring& file) { return *tav::FolderPath::FromOutside(tav::ExtractFileDir(file)); }

} // namespace

// Two builds must differ; a version without a build number reads as it always did, and the
// earlier-install check reads both forms back to the same version.
TEST(UninstallRecordValues, DisplayVersionKeepsEveryGivenPart) {
    struct Case {
        tav::TVersionRec version;
        const wchar_t* text;
    } cases[] = {
        {tav::MakeVersion(1, 0, 0, 7), L"1.0.0.7"},
        {tav::MakeVersion(1, 0, 0, 0), L"1.0.0"},
        {tav::MakeVersion(2, 13, 4, 0), L"2.13.4"},
        {tav::MakeVersion(0, 0, 0, 1), L"0.0.0.1"},
        {tav::MakeVersion(3, 0, 10, 255), L"3.0.10.255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayVersionText(c.version), c.text);
        tav::TVersionRec back;
        back.Parse(DisplayVersionText(c.version));
        EXPECT_EQ(back.CompareTo(c.version), tav::TRelation::Equal) << Narrow(c.text);
    }
}

TEST(UninstallRecordValues, InstallDateAndQuietCommand) {
    SYSTEMTIME day{};
    day.wYear = 2027, day.wMonth = 1, day.wDay = 3, day.wHour = 23;
    EXPECT_EQ(InstallDateText(day), L"20270103");
    day.wYear = 1999, day.wMonth = 12, day.wDay = 31;
    EXPECT_EQ(InstallDateText(day), L"19991231");
    EXPECT_EQ(QuietUninstallCommand(L"\"C:\\My Apps\\Quill\\Uninstall.exe\""),
              L"\"C:\\My Apps\\Quill\\Uninstall.exe\" -silent");
}

// An all-users install's shortcuts lie where every user sees them, outside the installing user's
// profile; a this-user install's in that user's own folders, as before.
TEST(ShortcutPlaces, AllUsersShortcutsLieOutsideTheUsersProfile) {
    const auto profile = tav::FolderPath::FromOutside(tav::ExpandPath(L"%USERPROFILE%"));
    ASSERT_TRUE(profile);
    for (const auto kind : {TShortcutFolder::StartMenuPrograms, TShortcutFolder::Desktop}) {
        const std::wstring own = ShortcutPath(kind, L"Placetest");
        const std::wstring shared = ShortcutPath(kind, L"Placetest", true);
        ASSERT_FALSE(shared.empty());
        EXPECT_EQ(tav::ExtractFileName(shared), L"Placetest.lnk");
        EXPECT_EQ(tav::ExtractFileName(own), L"Placetest.lnk");
        EXPECT_TRUE(profile->Contains(FolderOf(own))) << Narrow(own);
        EXPECT_FALSE(profile->Contains(FolderOf(shared))) << Narrow(shared);
        EXPECT_FALSE(FolderOf(shared).Contains(*profile)) << Narrow(shared);
    }
    EXPECT_EQ(FolderOf(ShortcutPath(TShortcutFolder::Desktop, L"Placetest", true)),
              *tav::FolderPath::FromOutside(tav::ExpandPath(L"%PUBLIC%\\Desktop")));
}
