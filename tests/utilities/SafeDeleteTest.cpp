/*
 * Runs folder deletion, install manifests and name checks against real files in a scratch folder
 * below the temporary folder. The disk tests build a small tree through Scratch, delete with
 * DeleteFolderTree or DeleteManifestEntries and then look at which files are left. Paths reach the
 * deletion as FolderPath values, which F makes from text. Junctions are simulated: a test puts a
 * folder into gLinkedFolder and passes AttributesWithLink as the attribute query, so the global
 * has to be set before the call and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "utilities/InstallManifest.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"
#include "utilities/SafeDelete.h"

using namespace tav;

namespace {

// Works by wrapping the name in percent signs: TEMP is expanded as %TEMP%.
std::wstring Env(const wchar_t* name) { return ExpandEnvironment(std::wstring(L"%") + name + L"%"); }

// The folder path of an absolute test folder.
FolderPath F(const std::wstring& path) {
    // ADD_FAILURE marks the test as failed but does not leave it, so a path is still needed: the
    // drive root stands in, which the first test expects to be refused. The argument of value_or
    // is evaluated on every call, so FromSystem must accept "C:\" even when it is not used.
    const auto p = FolderPath::FromOutside(path);
    if (!p) ADD_FAILURE() << "no folder path for " << std::string(path.begin(), path.end());
    return p.value_or(*FolderPath::FromSystem(L"C:\\"));
}

// What a deletion would refuse: a folder the check protects, or a text with no folder path at all.
bool Refused(const std::wstring& text) {
    // The order of the two halves matters, since *p may be read only when there is a path. "."
    // already ends at the first half, because it has no folder path.
    const auto p = FolderPath::FromOutside(text);
    return !p || IsProtectedFolder(*p);
}

// A scratch folder under the temporary folder, removed by the test.
struct Scratch {
    // Kept without a trailing backslash; File and Folder put one between it and the relative path.
    std::wstring root;
    Scratch() {
        // Process 1234 gets safedelete-1234, and so does every later Scratch of that process. Two
        // alive at once would share the folder and the first to go would empty it for both, so a
        // test holds one at a time.
        root = Env(L"TEMP") + L"\\safedelete-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(root.c_str(), nullptr);
    }
    // Uses the deletion under test, which leaves open files where they are. Handles into the
    // scratch folder therefore have to be closed before the object goes.
    ~Scratch() { DeleteFolderTree(F(root)); }
    // The parent folder must exist already, as CreateFileW makes none. One byte is written and the
    // handle is closed before returning, so a test that wants the file to be in use has to open it
    // again itself.
    std::wstring File(const std::wstring& rel, const char* text = "x") const {
        const std::wstring path = root + L"\\" + rel;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(h, text, 1, &n, nullptr);
        CloseHandle(h);
        return path;
    }
    // Makes one level only, so parents come first: "app" before "app\sub".
    std::wstring Folder(const std::wstring& rel) const {
        const std::wstring path = root + L"\\" + rel;
        CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }
};

} // namespace

TEST(SafeDelete, RefusesSystemAndUserFoldersAndTheirParentsFromAnyWorkingFolder) {
    const std::wstring profile = Env(L"USERPROFILE");
    const std::wstring windows = Env(L"SystemRoot");
    // Several spellings of the same protected places: the drive root with a device prefix or as
    // the drive-relative "C:", the Windows folder with a trailing dot or by way of system32\..,
    // and user folders with their parents. With the usual layout, LOCALAPPDATA\..\.. is the
    // profile itself. The last line holds relative texts and the empty one.
    const std::wstring cases[] = {
        L"C:\\", L"C:", L"c:\\", L"c:/", L"C:.", L"\\\\?\\C:\\", L"\\\\.\\C:\\", L"C:\\Windows\\..", windows,
        windows + L".", windows + L"\\system32\\..", Env(L"ProgramFiles"), Env(L"ProgramFiles") + L"\\", Env(L"ProgramData"),
        profile, profile + L"\\", profile + L"\\..", UserShellFolder(5) /* desktop */, UserShellFolder(3) /* documents */,
        Env(L"APPDATA"), Env(L"LOCALAPPDATA"), Env(L"TEMP"), L"C:\\users", Env(L"LOCALAPPDATA") + L"\\..\\..",
        L".", L"..", L"sub\\App", L"\\Windows", L"",
    };
    // Protection covers a folder and what lies above it, not everything below: a program's own
    // folder inside ProgramFiles or LOCALAPPDATA stays deletable.
    const std::wstring allowed[] = {
        Env(L"LOCALAPPDATA") + L"\\TavrenSoftware\\Quillfetcher\\", Env(L"ProgramFiles") + L"\\Quillfetch",
        L"C:\\Games\\Quill",
    };
    wchar_t oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    Scratch s;
    // "C:" and "C:." mean the current folder of drive C. With the scratch folder current on that
    // drive, resolving them would give an ordinary, deletable folder, so the answer must not
    // depend on where the process stands.
    for (const std::wstring& dir : {std::wstring(L"C:\\"), s.root, profile, windows}) {
        SetCurrentDirectoryW(dir.c_str());
        for (const auto& c : cases)
            EXPECT_TRUE(Refused(c)) << "should refuse '" << std::string(c.begin(), c.end()) << "' from "
                                              << std::string(dir.begin(), dir.end());
        for (const auto& c : allowed)
            EXPECT_FALSE(Refused(c)) << "should allow " << std::string(c.begin(), c.end());
    }
    // Has to come before s goes: Windows does not remove a folder that is a process's working
    // folder.
    SetCurrentDirectoryW(oldDir);
}

// A relative path names nothing the deletion will touch, even when the working folder has it.
TEST(SafeDelete, RelativePathsAreInvalidWhateverTheWorkingFolder) {
    wchar_t oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    Scratch s;
    // The folder really exists below the working folder set next, so a refusal comes from the form
    // of the text and not from a missing folder.
    s.Folder(L"app");
    const std::wstring kept = s.File(L"app\\kept.txt");
    SetCurrentDirectoryW(s.root.c_str());
    for (const wchar_t* rel : {L"app", L".\\app", L"app\\..\\app", L"."})
        EXPECT_FALSE(FolderPath::FromOutside(rel)) << "no deletion can be given " << std::string(rel, rel + wcslen(rel));
    SetCurrentDirectoryW(oldDir);
    EXPECT_TRUE(FileExists(kept));
}

TEST(SafeDelete, ProtectedFolderIsLeftWholeAndReported) {
    // This hands over the real temporary folder, and the protection check alone keeps its
    // contents. Run it with care after changing that check.
    EXPECT_EQ(DeleteFolderTree(F(Env(L"TEMP"))), TDeleteResult::Protected);
    EXPECT_TRUE(DirectoryExists(Env(L"TEMP")));
    Scratch s;
    // A path that names a file is Invalid, while a folder that does not exist is Missing. Callers
    // can tell the two apart.
    EXPECT_EQ(DeleteFolderTree(F(s.File(L"a-file.txt"))), TDeleteResult::Invalid);
    EXPECT_EQ(DeleteFolderTree(F(s.root + L"\\missing")), TDeleteResult::Missing);
}

TEST(SafeDelete, RemovesReadOnlyFilesAndKeepsOpenOnes) {
    Scratch s;
    s.Folder(L"app");
    s.Folder(L"app\\sub");
    const std::wstring ro = s.File(L"app\\sub\\readonly.txt");
    // DeleteFileW fails on a read-only file, so the deletion has to take the attribute off first.
    SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::wstring open = s.File(L"app\\open.txt");
    // Sharing allows reading but not deleting, so removing open.txt fails for as long as h is
    // open. The result is still Deleted: a file in use is not an error, and its folder stays with
    // it.
    HANDLE h = CreateFileW(open.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(DeleteFolderTree(F(s.root + L"\\app")), TDeleteResult::Deleted);
    EXPECT_FALSE(FileExists(ro));
    EXPECT_TRUE(FileExists(open)) << "an open file stays without an error";
    // Closed before the second pass, which then finds open.txt free and can remove the folder as
    // well.
    CloseHandle(h);
    EXPECT_EQ(DeleteFolderTree(F(s.root + L"\\app")), TDeleteResult::Deleted);
    EXPECT_FALSE(DirectoryExists(s.root + L"\\app"));
}

TEST(SafeDelete, ManifestRemovesOnlyWhatWasPlaced) {
    Scratch s;
    s.Folder(L"games");
    s.File(L"games\\mine.sav");
    s.Folder(L"games\\docs");
    s.File(L"games\\app.exe");
    s.File(L"games\\docs\\readme.txt");
    s.Folder(L"games\\shared");
    s.File(L"games\\shared\\users-own.txt");
    TInstallManifest m;
    m.AddFolder(L"docs");
    m.AddFolder(L"shared");
    m.AddFile(L"app.exe");
    m.AddFile(L"docs\\readme.txt");
    // An installation that made the folder removes no more: what else lies there is not its own.
    m.CreatedFolder = true;
    // app.exe and docs\readme.txt go, and docs follows because it is then empty. shared is listed
    // too, but still holds a file that is not, so it stays, and so does games because of mine.sav.
    EXPECT_EQ(DeleteManifestEntries(F(s.root + L"\\games"), m), TDeleteResult::Deleted);
    EXPECT_TRUE(FileExists(s.root + L"\\games\\mine.sav"));
    EXPECT_TRUE(FileExists(s.root + L"\\games\\shared\\users-own.txt"));
    EXPECT_FALSE(FileExists(s.root + L"\\games\\app.exe"));
    EXPECT_FALSE(DirectoryExists(s.root + L"\\games\\docs"));
    // Emptied whole, the folder itself goes too.
    EXPECT_EQ(DeleteFolderTree(F(s.root + L"\\games\\shared")), TDeleteResult::Deleted);
    // With the last unlisted file gone, the same manifest is applied again. Its entries are
    // missing by now, which must not stop the run from removing the empty games folder.
    DeleteFileW((s.root + L"\\games\\mine.sav").c_str());
    EXPECT_EQ(DeleteManifestEntries(F(s.root + L"\\games"), m), TDeleteResult::Deleted);
    EXPECT_FALSE(DirectoryExists(s.root + L"\\games"));
}

namespace {

// What a file system that can make links would say: the folder named here is a junction.
std::wstring gLinkedFolder;
// Passes on the real attributes and adds the link flag for the one folder in gLinkedFolder. The
// whole path is compared, ignoring letter case only, so the global must hold the same absolute
// spelling the code under test asks with, without a trailing backslash. A missing path stays
// missing.
uint32_t AttributesWithLink(const std::wstring& path) {
    const uint32_t a = SystemAttributesOf(path);
    if (a == INVALID_FILE_ATTRIBUTES || lstrcmpiW(path.c_str(), gLinkedFolder.c_str()) != 0) return a;
    return a | FILE_ATTRIBUTE_REPARSE_POINT;
}

} // namespace

// A manifest that names a place outside the folder, or a folder on whose way lies a link, is
// refused whole: not one entry goes, the harmless ones included. Wine makes no junctions, so the
// attribute query reports one where a test says.
TEST(SafeDelete, HostileManifestsDeleteNothing) {
    struct Case {
        const wchar_t* what;
        // app.exe comes first and is harmless: a deletion that went entry by entry would have
        // removed it before meeting the bad name.
        std::vector<std::wstring> files;
        const wchar_t* linked;  // relative to the install folder; empty: no link
        // Unlisted is expected for a bad name, Linked for good names with a junction on their way.
        TDeleteResult result;
    } cases[] = {
        {L"parent folder", {L"app.exe", L"..\\outside.txt"}, L"", TDeleteResult::Unlisted},
        {L"deeper parent", {L"app.exe", L"docs\\..\\..\\outside.txt"}, L"", TDeleteResult::Unlisted},
        {L"absolute", {L"app.exe", L"C:\\outside.txt"}, L"", TDeleteResult::Unlisted},
        {L"rooted", {L"app.exe", L"\\outside.txt"}, L"", TDeleteResult::Unlisted},
        {L"stream", {L"app.exe", L"docs:stream"}, L"", TDeleteResult::Unlisted},
        {L"device", {L"app.exe", L"docs\\nul.txt"}, L"", TDeleteResult::Unlisted},
        {L"empty part", {L"app.exe", L"docs\\\\readme.txt"}, L"", TDeleteResult::Unlisted},
        {L"forward slash", {L"app.exe", L"docs/../../outside.txt"}, L"", TDeleteResult::Unlisted},
        {L"junction on the way", {L"app.exe", L"docs\\readme.txt"}, L"docs", TDeleteResult::Linked},
        {L"junction deeper", {L"app.exe", L"docs\\deep\\x.dll"}, L"docs", TDeleteResult::Linked},
        {L"install folder a junction", {L"app.exe"}, L".", TDeleteResult::Linked},
    };
    for (const auto& c : cases) {
        Scratch s;
        s.Folder(L"games");
        s.Folder(L"games\\docs");
        s.Folder(L"games\\docs\\deep");
        // outside.txt lies beside games, just where "..\outside.txt" and "docs\..\..\outside.txt"
        // lead from the install folder.
        const std::vector<std::wstring> placed = {s.File(L"games\\app.exe"), s.File(L"games\\docs\\readme.txt"),
                                                  s.File(L"games\\docs\\deep\\x.dll"), s.File(L"outside.txt")};
        TInstallManifest m;
        m.AddFiles(c.files);
        m.AddFolder(L"docs");
        // The same absolute text serves the link name and the call, so that the comparison in
        // AttributesWithLink can match.
        const std::wstring root = AbsolutePath(s.root + L"\\games");
        // "." makes the install folder itself the link, "docs" gives root\docs, and an empty text
        // leaves the global empty, which matches no folder.
        gLinkedFolder = std::wstring(c.linked) == L"." ? root : *c.linked ? root + L"\\" + c.linked : L"";
        EXPECT_EQ(DeleteManifestEntries(F(root), m, AttributesWithLink), c.result) << std::string(c.what, c.what + wcslen(c.what));
        for (const auto& f : placed)
            EXPECT_TRUE(FileExists(f)) << "deleted " << std::string(f.begin(), f.end()) << " in case "
                                       << std::string(c.what, c.what + wcslen(c.what));
    }
    // The global outlives the test; a name left in it would show a link to later tests that use
    // the query.
    gLinkedFolder.clear();
}

TEST(SafeDelete, LinkOnTheWayLooksAtEveryFolderFromTheStartDown) {
    Scratch s;
    s.Folder(L"a");
    s.Folder(L"a\\b");
    s.Folder(L"a\\b\\c");
    const std::wstring root = AbsolutePath(s.root);
    // The start is a, and both ends of the way count: a link at a or at the folder itself is
    // found. With the link at a\b\c and the folder a\b, it lies below the way and is not.
    struct Case {
        const wchar_t* linked;
        const wchar_t* folder;
        bool found;
    } cases[] = {
        {L"", L"a\\b\\c", false},        {L"a", L"a\\b\\c", true}, {L"a\\b", L"a\\b\\c", true},
        {L"a\\b\\c", L"a\\b\\c", true}, {L"a\\b\\c", L"a\\b", false}, {L"a\\b", L"a", false},
    };
    for (const auto& c : cases) {
        gLinkedFolder = *c.linked ? root + L"\\" + c.linked : L"";
        EXPECT_EQ(LinkOnTheWay(F(root + L"\\a"), F(root + L"\\" + c.folder), AttributesWithLink), c.found)
            << "link " << std::string(c.linked, c.linked + wcslen(c.linked)) << ", folder "
            << std::string(c.folder, c.folder + wcslen(c.folder));
    }
    // Now the parent of the start is the link.
    gLinkedFolder = root;
    EXPECT_FALSE(LinkOnTheWay(F(root + L"\\a"), F(root + L"\\a\\b"), AttributesWithLink)) << "above the start is not looked at";
    EXPECT_TRUE(LinkOnTheWay(F(root + L"\\a"), F(root + L"\\elsewhere"))) << "a folder outside the start is never plain";
    gLinkedFolder.clear();
}

TEST(SafeDelete, PlainNamesAndRelativePaths) {
    // Near misses: con2 and com10 only resemble device names, whose numbers run from 1 to 9, and
    // dots inside a name are harmless.
    for (const wchar_t* good : {L"Quillfetch", L"Tavren Installer", L"a.b", L"a..b", L"con2", L"com10", L"\u00e9t\u00e9"})
        EXPECT_TRUE(IsPlainName(good)) << std::string(good, good + wcslen(good));
    // A device name stays one with an extension and in any letter case, as nul.txt and Com1 show.
    // Windows drops a trailing dot or space, so "x." would end up naming x.
    for (const wchar_t* bad : {L"", L".", L"..", L"..\\x", L"a\\b", L"a/b", L"C:x", L"x:", L"CON", L"nul.txt",
                               L"Com1", L"lpt9.log", L"conin$", L"x.", L"x ", L"a\x01b", L"a*", L"a?", L"<a>", L"a|b", L"\"a\""})
        EXPECT_FALSE(IsPlainName(bad)) << std::string(bad, bad + wcslen(bad));
    // Each part has to be a plain name, with exactly one backslash between parts and none at
    // either end.
    EXPECT_TRUE(IsPlainRelativePath(L"docs\\deep\\x.dll"));
    for (const wchar_t* bad : {L"", L"\\docs", L"docs\\", L"docs\\\\x", L"docs\\..\\x", L"docs\\.\\x", L"C:\\x"})
        EXPECT_FALSE(IsPlainRelativePath(bad)) << std::string(bad, bad + wcslen(bad));
}

TEST(InstallManifest, TextRoundTripAndUpdateMerge) {
    TInstallManifest m;
    m.AppName = L"Quillfetch";
    m.CreatedFolder = true;
    m.AddFolder(L"docs");
    m.AddFile(L"docs\\r\u00e9sum\u00e9.txt");
    m.AddFile(L"Quillrun.exe");
    TInstallManifest back;
    // ASSERT rather than EXPECT, since the lines below read what was parsed into back.
    ASSERT_TRUE(ParseInstallManifest(FormatInstallManifest(m), back));
    EXPECT_EQ(back.AppName, m.AppName);
    EXPECT_TRUE(back.CreatedFolder);
    EXPECT_EQ(back.Files, m.Files);
    EXPECT_EQ(back.Folders, m.Folders);
    // Text that does not begin with the manifest's own heading is refused.
    EXPECT_FALSE(ParseInstallManifest("[Report]\r\nName=x\r\n", back));

    TInstallManifest update;
    update.AddFile(L"Quillrun.exe");
    update.AddFile(L"new.dll");
    // The update's own names keep their places and what only m has is appended: Quillrun.exe is in
    // both and stays first, so just the docs file is added at the end.
    update.Merge(m);
    EXPECT_EQ(update.Files, (std::vector<std::wstring>{L"Quillrun.exe", L"new.dll", L"docs\\r\u00e9sum\u00e9.txt"}));
    EXPECT_EQ(update.Folders, std::vector<std::wstring>{L"docs"});

    // Many names at once: each kept once, first place wins, order kept.
    update.AddFiles({L"b", L"new.dll", L"b", L"a"});
    EXPECT_EQ(update.Files,
              (std::vector<std::wstring>{L"Quillrun.exe", L"new.dll", L"docs\\r\u00e9sum\u00e9.txt", L"b", L"a"}));
    // Parsing drops repeated names as well. back is used again here, so the exact lists also show
    // that nothing of its earlier contents remains.
    ASSERT_TRUE(ParseInstallManifest("Tavren Install Manifest 1\r\nfile=x\r\nfolder=d\r\nfile=y\r\nfile=x\r\nfolder=d\r\n", back));
    EXPECT_EQ(back.Files, (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_EQ(back.Folders, std::vector<std::wstring>{L"d"});
}
