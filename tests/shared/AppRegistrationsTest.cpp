// Registrations as manifest lines, and the rule that confines what a manifest or a journal may
// name to the application's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/AppRegistrations.h"
#include "shared/InstallManifest.h"

using namespace tav;
using namespace tav::shared;

TEST(AppRegistrations, LinesRoundTripThroughTheManifest) {
    // One entry for each of three kinds. Only the file type fills the fourth field, and the path
    // contains a space, so empty fields and spaces must both survive the trip.
    const std::vector<TRegistration> made = {
        {TRegistrationKind::FileType, L"HKEY_CURRENT_USER", L".qfx", L"Quillfetch.qfx"},
        {TRegistrationKind::Protocol, L"HKEY_LOCAL_MACHINE", L"quillfetch", {}},
        {TRegistrationKind::PathEntry, L"HKEY_CURRENT_USER", L"C:\\Apps\\Quill fetch\\bin", {}},
    };
    TInstallManifest m;
    m.AppName = L"Quillfetch";
    m.AddFile(L"Quillrun.exe");
    for (const auto& r : made) m.Registrations.push_back(RegistrationLine(r));
    TInstallManifest back;
    // Goes through the text of a whole manifest and not just single lines, so the registrations
    // also have to be told apart from the file entry.
    ASSERT_TRUE(ParseInstallManifest(FormatInstallManifest(m), back));
    // Checked fatally, as the loop below indexes both lists with the same number.
    ASSERT_EQ(back.Registrations.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const auto r = ParseRegistrationLine(back.Registrations[i]);
        ASSERT_TRUE(r) << "unreadable: " << testing::PrintToString(back.Registrations[i]);
        EXPECT_EQ(*r, made[i]) << testing::PrintToString(back.Registrations[i]);
    }
    EXPECT_EQ(back.Files, m.Files) << "the files are read as before";
    // An update compares its lines with the earlier ones: none is carried over by the merge.
    TInstallManifest update;
    // The merge starts from an empty manifest, so a registration found afterwards could only have
    // come from the earlier one.
    update.Merge(back);
    EXPECT_TRUE(update.Registrations.empty());
}

TEST(AppRegistrations, OnlyTheApplicationsOwnAreAccepted) {
    const auto folder = FolderPath::FromSystem(L"C:\\Apps\\Quill");
    // The folder is dereferenced in the loop below, so the test must stop here if the path was not
    // accepted.
    ASSERT_TRUE(folder);
    // Accepted entries must match in hive, name and folder, with letter case ignored in extensions
    // and ProgIDs. A folder matches by whole path components: C:\Apps\Quillfetcher begins with the
    // same text as C:\Apps\Quill but is not inside it. Relative parts, variables and extra
    // backslashes are refused even where the beginning fits.
    const struct {
        const wchar_t* Line;
        bool Accepted;
    } cases[] = {
        {L"file-type=HKEY_CURRENT_USER|.qfx|Quillfetch.qfx", true},
        {L"file-type=HKEY_CURRENT_USER|.QFX|quillfetch.qfx", true},
        {L"file-type=HKEY_CURRENT_USER|.txt|txtfile", false},               // another application's ProgID
        {L"file-type=HKEY_CURRENT_USER|.qfx|Other.qfx", false},
        {L"file-type=HKEY_CURRENT_USER|\\CLSID|Quillfetch\\CLSID", false},  // a key outside the classes it may use
        {L"file-type=HKEY_CURRENT_USER|.qfx\\..\\x|Quillfetch.qfx\\..\\x", false},
        {L"file-type=HKEY_LOCAL_MACHINE|.qfx|Quillfetch.qfx", false},       // the other install type's hive
        {L"protocol=HKEY_CURRENT_USER|quillfetch", true},
        {L"protocol=HKEY_CURRENT_USER|http", false},
        {L"protocol=HKEY_CURRENT_USER|quill\\shell", false},
        {L"path=HKEY_CURRENT_USER|C:\\Apps\\Quill\\bin", true},
        {L"path=HKEY_CURRENT_USER|C:\\Apps\\Quill", true},
        {L"path=HKEY_CURRENT_USER|C:\\Windows\\System32", false},         // another PATH entry
        {L"path=HKEY_CURRENT_USER|C:\\Apps\\Quillfetcher\\bin", false},   // a sibling of the same beginning
        {L"path=HKEY_CURRENT_USER|C:\\Apps\\Quill\\..\\..\\Windows", false},
        {L"path=HKEY_CURRENT_USER|%SystemRoot%", false},
        {L"path=HKEY_CURRENT_USER|bin", false},
    };
    for (const auto& c : cases) {
        const auto r = ParseRegistrationLine(c.Line);
        // Lines that will be refused must still parse. This keeps reading apart from judging, so a
        // refusal below comes from the rule and not from a parse failure.
        ASSERT_TRUE(r) << testing::PrintToString(std::wstring(c.Line));
        // Returns an empty string for an accepted entry and a non-empty one otherwise. It judges
        // against the application's name, its install folder and the one hive this install may
        // use.
        const std::wstring refused = RefusedRegistration(*r, L"Quillfetch", *folder, L"HKEY_CURRENT_USER");
        EXPECT_EQ(refused.empty(), c.Accepted)
            << testing::PrintToString(std::wstring(c.Line)) << (c.Accepted ? " was refused" : " was accepted");
    }
    // Each line has the wrong number of fields: a path without its hive, a protocol with one field
    // too many, and a file type without its ProgID.
    for (const wchar_t* unreadable : {L"path=C:\\Apps\\Quill\\bin", L"protocol=HKEY_CURRENT_USER|a|b", L"file-type=x|.qfx"})
        EXPECT_FALSE(ParseRegistrationLine(unreadable)) << testing::PrintToString(std::wstring(unreadable));
}
