// The application's data folder: the one folder the installer names for an application and the
// only one the uninstaller removes for it.
#include <gtest/gtest.h>

#include <string>

#include "shared/UninstallRecord.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

using namespace tav::shared;

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

tav::FolderPath Folder(const std::wstring& text) { return *tav::FolderPath::FromOutside(text); }

} // namespace

// The folder made for a name is accepted for that name (Windows ignores letter case) and for no
// other, and the folders around it are refused.
TEST(DataFolder, AcceptedForItsOwnApplicationOnly) {
    const std::wstring names[] = {L"Quillfetch", L"quillfetch", L"Quillfetcher", L"Quill", L"Datatest"};
    for (const auto& made : names)
        for (const auto& asked : names) {
            const bool same = tav::LowerCase(made) == tav::LowerCase(asked);
            EXPECT_EQ(IsDataFolderOf(Folder(DataFolderPath(made)), asked), same)
                << "the folder of " << Narrow(made) << " for " << Narrow(asked);
        }
    const std::wstring own = DataFolderPath(L"Datatest");
    EXPECT_EQ(own, tav::ExpandPath(L"%LOCALAPPDATA%") + L"\\TavrenSoftware\\Datatest\\");
    const struct {
        std::wstring folder;
        bool accepted;
    } cases[] = {
        {own, true},
        {tav::LowerCase(own), true},
        {own.substr(0, own.size() - 1), true},
        {own + L"Sub\\..", true},
        {own + L"Sub", false},
        {tav::ExpandPath(L"%LOCALAPPDATA%\\TavrenSoftware"), false},
        {tav::ExpandPath(L"%LOCALAPPDATA%"), false},
        {tav::ExpandPath(L"%APPDATA%\\TavrenSoftware\\Datatest"), false},
        {L"C:\\users\\TavSomeoneElse\\AppData\\Local\\TavrenSoftware\\Datatest", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDataFolderOf(Folder(c.folder), L"Datatest"), c.accepted) << Narrow(c.folder);
}
