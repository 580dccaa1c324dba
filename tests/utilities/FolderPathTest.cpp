/*
 * Puts the folder path type through its life: outside text becomes a path, a path yields children
 * and parents, and finally a tree is created on disk. An empty optional stands for refusal
 * throughout, so each table pairs accepted spellings with ones that must give nothing. The tests
 * after the first get their paths through one helper, which reports a refused text instead of
 * dereferencing nothing. Two tests leave traces outside their own objects, an environment variable
 * and a folder tree, and remove them at their end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "utilities/FolderPath.h"
#include "utilities/Paths.h"

using namespace tav;

namespace {

// Puts the name between percent signs and lets the expansion under test do the lookup, so "TEMP"
// is asked for as "%TEMP%".
std::wstring Env(const wchar_t* name) { return ExpandEnvironment(std::wstring(L"%") + name + L"%"); }
// Cuts each wide character down to one char, which is good enough for ASCII in failure messages;
// use it for text that is printed, not for text that is compared.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
}

FolderPath Made(const std::wstring& text) {
    const auto p = FolderPath::FromOutside(text);
    if (!p) ADD_FAILURE() << "no folder path for '" << Narrow(text) << "'";
    return p.value_or(*FolderPath::FromSystem(L"C:\\"));
}

} // namespace

// What comes from outside is a folder path only in its absolute form, whatever the working folder.
TEST(FolderPath, OnlyTheNormaliserMakesOne) {
    const std::wstring windows = Env(L"SystemRoot");
    // The row with %TAVFP% depends on this variable: it expands to C:\Apps before the text is
    // judged absolute. The undefined variable further down stays as written, so that text is
    // relative and refused.
    SetEnvironmentVariableW(L"TAVFP", L"C:\\Apps");
    struct Case { std::wstring in, out; };
    // An empty second column means refusal. In the fourth row "x\.." cancels itself out and the
    // dots and space ending "Quill.. " are dropped, which leaves C:\Apps\Quill. "C:" and "C:Apps"
    // name a drive but depend on its current folder, so they are refused like any relative text.
    const Case cases[] = {
        {L"C:\\Apps\\Quill\\", L"C:\\Apps\\Quill"},
        {L"c:/apps/./quill", L"c:\\apps\\quill"},
        {L"%TAVFP%\\Quill", L"C:\\Apps\\Quill"},
        {L"C:\\Apps\\Quill.. \\x\\..", L"C:\\Apps\\Quill"},
        {L"\\\\?\\C:\\Apps", L"C:\\Apps"},
        {L"\\\\server\\share\\x\\", L"\\\\server\\share\\x"},
        {windows + L"\\System32\\..", windows},
        {L"C:\\", L"C:\\"},
        {L"", L""},
        {L"Quill", L""},
        {L"..\\Quill", L""},
        {L"\\Apps", L""},
        {L"C:", L""},
        {L"C:Apps", L""},
        {L"%TAV_NOT_DEFINED%\\Quill", L""},
        {L"\\\\.\\PhysicalDrive0", L""},
    };
    for (const auto& c : cases) {
        const auto p = FolderPath::FromOutside(c.in);
        // Both sides are lowered because the spelling of the input survives: "c:/apps/./quill"
        // keeps its small letters, and the letter case of the system folder differs between
        // machines.
        EXPECT_EQ(p ? Lower(p->Text()) : L"", Lower(c.out)) << "for '" << Narrow(c.in) << "'";
    }
    SetEnvironmentVariableW(L"TAVFP", nullptr);
}

TEST(FolderPath, ChildTakesOnlyPlainRelativeNames) {
    const FolderPath base = Made(L"C:\\Apps\\Quill");
    struct Case { const wchar_t* relative; const wchar_t* result; };
    // A null result means refusal. Apart from climbing out or starting anew at a root, the refused
    // names are ones Windows reads differently from how they are written: a colon opens a stream,
    // NUL and com1.txt are devices, and a final dot or space is dropped.
    const Case cases[] = {
        {L"docs", L"C:\\Apps\\Quill\\docs"},
        {L"docs\\readme.txt", L"C:\\Apps\\Quill\\docs\\readme.txt"},
        {L"", nullptr},
        {L"..", nullptr},
        {L"docs\\..\\..\\Windows", nullptr},
        {L".", nullptr},
        {L"docs\\", nullptr},
        {L"\\Windows", nullptr},
        {L"docs\\\\x", nullptr},
        {L"C:\\Windows", nullptr},
        {L"C:x", nullptr},
        {L"\\\\server\\share", nullptr},
        {L"readme.txt:hidden", nullptr},
        {L"docs/x", nullptr},
        {L"NUL", nullptr},
        {L"docs\\com1.txt", nullptr},
        {L"name.", nullptr},
        {L"name ", nullptr},
        {L"a*b", nullptr},
    };
    for (const auto& c : cases) {
        const auto child = base.Child(c.relative);
        if (c.result) {
            ASSERT_TRUE(child) << "refused '" << Narrow(c.relative) << "'";
            EXPECT_EQ(child->Text(), c.result);
            // Whatever Child hands out must lie inside its base; this ties the two methods
            // together for every accepted row.
            EXPECT_TRUE(base.Contains(*child));
        } else {
            EXPECT_FALSE(child) << "took '" << Narrow(c.relative) << "' as " << Narrow(child ? child->Text() : L"");
        }
    }
    EXPECT_EQ(Made(L"C:\\").Child(L"Apps")->Text(), L"C:\\Apps") << "a root has its delimiter already";
}

TEST(FolderPath, ParentsContainmentAndCaseInsensitiveEquality) {
    const FolderPath quill = Made(L"C:\\Apps\\Quill");
    EXPECT_EQ(quill.Parent()->Text(), L"C:\\Apps");
    // The parent of C:\Apps is the root with its backslash, since "C:" alone would mean the
    // drive's current folder.
    EXPECT_EQ(quill.Parent()->Parent()->Text(), L"C:\\");
    EXPECT_FALSE(Made(L"C:\\").Parent()) << "a root has no parent";
    // Server and share together form the root of a network path, so climbing stops there and not
    // at the server.
    EXPECT_EQ(Made(L"\\\\server\\share\\x").Parent()->Text(), L"\\\\server\\share");
    EXPECT_FALSE(Made(L"\\\\server\\share").Parent());

    EXPECT_TRUE(quill == Made(L"c:\\APPS\\quill\\"));
    EXPECT_FALSE(quill == Made(L"C:\\Apps\\Quill2"));
    // Letters outside ASCII compare as Windows compares names.
    EXPECT_TRUE(Made(L"C:\\\u00C4pfel") == Made(L"C:\\\u00E4PFEL"));

    EXPECT_TRUE(Made(L"C:\\apps").Contains(quill));
    EXPECT_TRUE(quill.Contains(quill));
    EXPECT_TRUE(Made(L"C:\\").Contains(quill));
    // Quill2 begins with the same letters as Quill, yet is a sibling. Containment has to end at a
    // whole name, not at a common text prefix; the same holds for share and shared below.
    EXPECT_FALSE(quill.Contains(Made(L"C:\\Apps\\Quill2")));
    EXPECT_FALSE(quill.Contains(Made(L"C:\\Apps")));
    EXPECT_TRUE(Made(L"\\\\server\\share").Contains(Made(L"\\\\server\\share\\x")));
    EXPECT_FALSE(Made(L"\\\\server\\share").Contains(Made(L"\\\\server\\shared")));
}

// Beyond MAX_PATH as well: the tree comes into being in one call, and a file in the way fails it.
TEST(FolderPath, CreatesDeepTreesAndRefusesAFileInTheWay) {
    // The process id in the name keeps two runs at the same time out of each other's tree.
    const FolderPath root = Made(Env(L"TEMP") + L"\\tav-tree-" + std::to_wstring(GetCurrentProcessId()));
    std::wstring relative;
    // Twelve names of 30 letters, "aaa..." to "lll...", joined by 11 backslashes make 371
    // characters before the root is added, well beyond the 260 of MAX_PATH.
    for (int i = 0; i < 12; ++i) relative += (i ? L"\\" : L"") + std::wstring(30, static_cast<wchar_t>(L'a' + i));
    const FolderPath deep = *root.Child(relative);
    ASSERT_GT(deep.Text().size(), 300u);
    EXPECT_FALSE(deep.IsFolder());
    EXPECT_EQ(deep.CreateFolderTree(), 0u);
    EXPECT_TRUE(deep.IsFolder());
    EXPECT_EQ(deep.CreateFolderTree(), 0u) << "an existing tree is fine";

    const FolderPath file = *deep.Child(L"plain.txt");
    // The path is too long for a plain Win32 call, so the direct calls in this test go through
    // LongForm. CREATE_NEW makes the call fail if a file is already there.
    HANDLE h = CreateFileW(file.LongForm().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_NE(file.CreateFolderTree(), 0u) << "a file is no folder";
    EXPECT_NE(file.Child(L"below")->CreateFolderTree(), 0u);
    // Reads the thread's error from the call just above; another Windows call put in between could
    // overwrite it.
    EXPECT_NE(GetLastError(), 0u) << "the error is the thread's last too";

    DeleteFileW(file.LongForm().c_str());
    // Windows removes only empty folders, so the file goes first and then the tree from the
    // deepest folder upwards, twelve removals in all. The loop stops at the root, which the line
    // after it removes; going further would try the temporary folder itself.
    for (std::optional<FolderPath> at = deep; at && !(*at == root); at = at->Parent())
        RemoveDirectoryW(at->LongForm().c_str());
    RemoveDirectoryW(root.LongForm().c_str());
    EXPECT_FALSE(root.IsFolder());
}
