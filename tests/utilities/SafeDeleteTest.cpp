#include <gtest/gtest.h>

#include <windows.h>

#include "utilities/InstallManifest.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"
#include "utilities/SafeDelete.h"

using namespace tav;

namespace {

std::wstring Env(const wchar_t* name) { return ExpandEnvironment(std::wstring(L"%") + name + L"%"); }

// A scratch folder under the temporary folder, removed by the test.
struct Scratch {
    std::wstring root;
    Scratch() {
        root = Env(L"TEMP") + L"\\safedelete-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(root.c_str(), nullptr);
    }
    ~Scratch() { DeleteFolderTree(root); }
    std::wstring File(const std::wstring& rel, const char* text = "x") const {
        const std::wstring path = root + L"\\" + rel;
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(h, text, 1, &n, nullptr);
        CloseHandle(h);
        return path;
    }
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
    const std::wstring cases[] = {
        L"C:\\", L"C:", L"c:\\", L"c:/", L"C:.", L"\\\\?\\C:\\", L"\\\\.\\C:\\", L"C:\\Windows\\..", windows,
        windows + L".", windows + L"\\system32\\..", Env(L"ProgramFiles"), Env(L"ProgramFiles") + L"\\", Env(L"ProgramData"),
        profile, profile + L"\\", profile + L"\\..", UserShellFolder(5) /* desktop */, UserShellFolder(3) /* documents */,
        Env(L"APPDATA"), Env(L"LOCALAPPDATA"), Env(L"TEMP"), L"C:\\users", Env(L"LOCALAPPDATA") + L"\\..\\..",
        L".", L"..", L"sub\\App", L"\\Windows", L"",
    };
    const std::wstring allowed[] = {
        Env(L"LOCALAPPDATA") + L"\\TavrenSoftware\\Quillfetcher\\", Env(L"ProgramFiles") + L"\\Quillfetch",
        L"C:\\Games\\Quill",
    };
    wchar_t oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    Scratch s;
    for (const std::wstring& dir : {std::wstring(L"C:\\"), s.root, profile, windows}) {
        SetCurrentDirectoryW(dir.c_str());
        for (const auto& c : cases)
            EXPECT_TRUE(IsProtectedFolder(c)) << "should refuse '" << std::string(c.begin(), c.end()) << "' from "
                                              << std::string(dir.begin(), dir.end());
        for (const auto& c : allowed)
            EXPECT_FALSE(IsProtectedFolder(c)) << "should allow " << std::string(c.begin(), c.end());
    }
    SetCurrentDirectoryW(oldDir);
}

// A relative path names nothing the deletion will touch, even when the working folder has it.
TEST(SafeDelete, RelativePathsAreInvalidWhateverTheWorkingFolder) {
    wchar_t oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    Scratch s;
    s.Folder(L"app");
    const std::wstring kept = s.File(L"app\\kept.txt");
    SetCurrentDirectoryW(s.root.c_str());
    for (const wchar_t* rel : {L"app", L".\\app", L"app\\..\\app", L"."}) {
        EXPECT_EQ(DeleteFolderTree(rel), TDeleteResult::Invalid) << std::string(rel, rel + wcslen(rel));
        EXPECT_EQ(DeleteManifestEntries(rel, TInstallManifest{}), TDeleteResult::Invalid);
    }
    SetCurrentDirectoryW(oldDir);
    EXPECT_TRUE(FileExists(kept));
}

TEST(SafeDelete, ProtectedFolderIsLeftWholeAndReported) {
    EXPECT_EQ(DeleteFolderTree(Env(L"TEMP")), TDeleteResult::Protected);
    EXPECT_TRUE(DirectoryExists(Env(L"TEMP")));
    Scratch s;
    EXPECT_EQ(DeleteFolderTree(s.File(L"a-file.txt")), TDeleteResult::Invalid);
    EXPECT_EQ(DeleteFolderTree(s.root + L"\\missing"), TDeleteResult::Missing);
}

TEST(SafeDelete, RemovesReadOnlyFilesAndKeepsOpenOnes) {
    Scratch s;
    s.Folder(L"app");
    s.Folder(L"app\\sub");
    const std::wstring ro = s.File(L"app\\sub\\readonly.txt");
    SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::wstring open = s.File(L"app\\open.txt");
    HANDLE h = CreateFileW(open.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(DeleteFolderTree(s.root + L"\\app"), TDeleteResult::Deleted);
    EXPECT_FALSE(FileExists(ro));
    EXPECT_TRUE(FileExists(open)) << "an open file stays without an error";
    CloseHandle(h);
    EXPECT_EQ(DeleteFolderTree(s.root + L"\\app"), TDeleteResult::Deleted);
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
    m.AddFile(L"..\\..\\outside.txt");  // a tampered entry must not reach outside
    const std::wstring outside = s.File(L"outside.txt");
    EXPECT_EQ(DeleteManifestEntries(s.root + L"\\games", m), TDeleteResult::Deleted);
    EXPECT_TRUE(FileExists(s.root + L"\\games\\mine.sav"));
    EXPECT_TRUE(FileExists(s.root + L"\\games\\shared\\users-own.txt"));
    EXPECT_FALSE(FileExists(s.root + L"\\games\\app.exe"));
    EXPECT_FALSE(DirectoryExists(s.root + L"\\games\\docs"));
    EXPECT_TRUE(FileExists(outside));
}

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
    EXPECT_FALSE(ParseInstallManifest("[Report]\r\nName=x\r\n", back));

    TInstallManifest update;
    update.AddFile(L"Quillrun.exe");
    update.AddFile(L"new.dll");
    update.Merge(m);
    EXPECT_EQ(update.Files, (std::vector<std::wstring>{L"Quillrun.exe", L"new.dll", L"docs\\r\u00e9sum\u00e9.txt"}));
    EXPECT_EQ(update.Folders, std::vector<std::wstring>{L"docs"});

    // Many names at once: each kept once, first place wins, order kept.
    update.AddFiles({L"b", L"new.dll", L"b", L"a"});
    EXPECT_EQ(update.Files,
              (std::vector<std::wstring>{L"Quillrun.exe", L"new.dll", L"docs\\r\u00e9sum\u00e9.txt", L"b", L"a"}));
    ASSERT_TRUE(ParseInstallManifest("Tavren Install Manifest 1\r\nfile=x\r\nfolder=d\r\nfile=y\r\nfile=x\r\nfolder=d\r\n", back));
    EXPECT_EQ(back.Files, (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_EQ(back.Folders, std::vector<std::wstring>{L"d"});
}
