/*
 * Compares path handling with what the running Windows itself reports: environment variables,
 * shell folders recorded in the registry, and folders created for the purpose. The tests go from
 * expanding names in text, through finding user and application folders, to reducing any spelling
 * of a folder to a single absolute form. Since expected values come from the machine, several
 * tests first assert that these are not empty. Environment variables, the working folder and
 * temporary folders are shared by the whole process, so each test puts back or removes what it
 * changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "tests/utilities/RegistryTestSupport.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"
#include "utilities/Registry.h"

using namespace tav;
using testsupport::DialogRecorder;
using testsupport::Env;

namespace {

// Sets environment variables for one test and removes them afterwards.
class ScopedVariables {
public:
    // Only the pointers are kept, so the strings must outlive this object. A null value makes sure
    // the variable is not defined.
    ScopedVariables(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> vars) : FVars(vars) {
        for (const auto& [name, value] : FVars) SetEnvironmentVariableW(name, value);
    }
    // Deletes the variables and does not bring back earlier values, so it suits names that nothing
    // else sets.
    ~ScopedVariables() {
        for (const auto& v : FVars) SetEnvironmentVariableW(v.first, nullptr);
    }

private:
    std::vector<std::pair<const wchar_t*, const wchar_t*>> FVars;
};

// Asks the registry directly for a shell folder, giving the tests an expected value that does not
// come from the code they check. A missing value, one of another type or one too long for the
// buffer gives an empty string.
std::wstring ShellFolder(HKEY hive, const wchar_t* name) {
    wchar_t buf[1024];
    // The size is in bytes, not characters. RegGetValueW makes sure the string is terminated, so
    // the buffer can be returned as it stands.
    DWORD size = sizeof buf;
    if (RegGetValueW(hive, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name,
                     RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return {};
    return buf;
}

} // namespace

TEST(PathExpansion, EnvironmentVariables) {
    ScopedVariables vars{{L"TAVA", L"alpha"}, {L"TAVB", L"beta"}, {L"TAVSELF", L"%TAVA%"}, {L"TAVEMPTY", nullptr}};
    const std::wstring programFiles = Env(L"ProgramFiles");
    ASSERT_FALSE(programFiles.empty());
    struct Case { std::wstring in, out; };
    // A name without a value stays in the text together with its percent signs, so callers can
    // still see what failed to expand. Names are matched without regard to case, as Windows does.
    const Case cases[] = {
        {L"%TAVA%\\%TAVB%", L"alpha\\beta"},
        {L"%tava%-%TavB%", L"alpha-beta"},
        {L"%PROGRAMFILES%\\Quillfetch\\", programFiles + L"\\Quillfetch\\"},
        {L"%programfiles%", programFiles},
        {L"%TAV_NOT_DEFINED%\\x", L"%TAV_NOT_DEFINED%\\x"},
        {L"%TAVEMPTY%", L"%TAVEMPTY%"},
        {L"100%", L"100%"},
        {L"%", L"%"},
        {L"50% of %TAVA%", L"50% of alpha"},   // "% of %" names nothing; its closing sign opens "%TAVA%"
        {L"%TAVA%%TAVA%", L"alphaalpha"},      // the "%%" between them names nothing
        {L"%TAVSELF%", L"%TAVA%"},             // replaced values are not expanded again
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandEnvironment(c.in), c.out) << c.in;
}

TEST(PathExpansion, ShellFolderNames) {
    const std::wstring desktop = ShellFolder(HKEY_CURRENT_USER, L"Desktop");
    const std::wstring commonDesktop = ShellFolder(HKEY_LOCAL_MACHINE, L"Common Desktop");
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(commonDesktop.empty());
    ScopedVariables vars{{L"TAVA", L"alpha"}};
    struct Case { std::wstring in, out; };
    // Only the folder name after "shell:" is replaced, up to a backslash or semicolon in these
    // rows, and the rest of the text is kept. An unknown name leaves the text untouched.
    const Case cases[] = {
        {L"shell:desktop\\x", desktop + L"\\x"},
        {L"shell:DESKTOP", desktop},
        {L"shell:common desktop", commonDesktop},
        {L"SHELL:desktop", L"SHELL:desktop"},  // the first look for "shell:" minds case
        {L"shell:nosuchfolder\\x", L"shell:nosuchfolder\\x"},
        {L"a;shell:desktop;shell:desktop", L"a;" + desktop + L";" + desktop},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandShellFolders(c.in), c.out) << c.in;
    // ExpandPath does both kinds of expansion in one call, whereas ExpandShellFolders, as the next
    // line shows, leaves percent signs alone.
    EXPECT_EQ(ExpandPath(L"shell:desktop\\%TAVA%"), desktop + L"\\alpha");
    EXPECT_EQ(ExpandShellFolders(L"%TAVA%"), L"%TAVA%");
}

TEST(UserFolders, ReadFromTheUserShellFoldersKey) {
    // Stands by for the whole test so that the last line can show that no lookup, not even the one
    // for a value that is not set, put up a message.
    DialogRecorder dialogs;
    const std::wstring profile = Env(L"USERPROFILE");
    ASSERT_FALSE(profile.empty());
    TWinRegistry reg;
    struct Case { UserFolderKind kind; const wchar_t* value; };
    const Case cases[] = {
        {UserFolder::Desktop, L"Desktop"},        {UserFolder::Programs, L"Programs"},
        {UserFolder::Documents, L"Personal"},     {UserFolder::LocalAppData, L"Local AppData"},
        {UserFolder::Downloads, L"{374DE290-123F-4565-9164-39C4925E467B}"},
    };
    for (const auto& c : cases) {
        const std::wstring recorded = reg.GetStringValue(UserShellFoldersKey, c.value);
        // Makes sure the registry really holds the variable and not a finished path; otherwise the
        // comparison below would pass without any expansion taking place.
        ASSERT_NE(recorded.find(L"%USERPROFILE%"), std::wstring::npos) << "stored unexpanded: " << recorded;
        EXPECT_EQ(UserShellFolder(c.kind), ExpandEnvironment(recorded)) << c.value;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the folder lies below the profile.
        EXPECT_EQ(UserShellFolder(c.kind).rfind(profile, 0), 0u) << c.value;
    }
    EXPECT_EQ(UserShellFolder(UserFolder::Profile), profile);
    EXPECT_EQ(UserShellFolderValueName(UserFolder::Videos), L"My Video");
    EXPECT_EQ(UserShellFolderValueName(UserFolder::Startup), L"Startup");
    EXPECT_EQ(UserShellFolder(14), L"");  // the key's unnamed value, which is not set
    EXPECT_THAT(dialogs.Take(), testing::IsEmpty());
}

TEST(UserFolders, AppDataFolders) {
    const std::wstring local = Env(L"LOCALAPPDATA"), roaming = Env(L"APPDATA"), profile = Env(L"USERPROFILE");
    ASSERT_FALSE(local.empty());
    const std::wstring name = L"TavUtilTest" + std::to_wstring(GetCurrentProcessId());
    // With both flags off, the name goes directly below the roaming folder. The first flag puts
    // one more folder level in between, as the next call shows, and the second creates the folder
    // on disk. The result ends in a backslash in every case.
    EXPECT_EQ(AppDataFolder(name, false, false, AppDataKind::Roaming), roaming + L"\\" + name + L"\\");
    EXPECT_EQ(AppDataFolder(name, true, false, AppDataKind::LocalLow),
              profile + L"\\AppData\\LocalLow\\TavrenSoftware\\" + name + L"\\");
    // Checked before the creating call, so that the folder found afterwards must come from that
    // call.
    EXPECT_FALSE(DirectoryExists(local + L"\\TavrenSoftware\\" + name));

    // The name may itself contain a backslash; all missing levels are then created at once.
    const std::wstring made = AppDataFolder(name + L"\\Inner", true, true, AppDataKind::Local);
    EXPECT_EQ(made, local + L"\\TavrenSoftware\\" + name + L"\\Inner\\");
    EXPECT_TRUE(DirectoryExists(made));
    // The inner folder has to go first, because Windows refuses to remove a folder that still has
    // something in it.
    RemoveDirectoryW(made.c_str());
    RemoveDirectoryW((local + L"\\TavrenSoftware\\" + name).c_str());

    EXPECT_GE(WindowsVersionNumber(), 6.0);
    EXPECT_EQ(CurrentUserName(), Env(L"USERNAME"));
}

// The sizes 3, 5 and 7 give each subtree its own sum: 15 from the top and 12 from "sub". A level
// left out or counted twice would therefore show in the result.
TEST(UserFolders, FolderSizeCountsEveryFileBelow) {
    const std::wstring root = testsupport::TempPath(L"tav-size-" + std::to_wstring(GetCurrentProcessId()));
    CreateDirectoryW(root.c_str(), nullptr);
    EXPECT_EQ(FolderSize(root), 0);
    CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
    CreateDirectoryW((root + L"\\sub\\deeper").c_str(), nullptr);
    const std::pair<const wchar_t*, size_t> files[] = {{L"\\a.bin", 3}, {L"\\sub\\b.bin", 5},
                                                       {L"\\sub\\deeper\\c.bin", 7}};
    // The stream is a temporary that closes at the end of the statement, so each file has its full
    // size on disk before the sums are taken.
    for (const auto& [file, size] : files) std::ofstream(std::filesystem::path(root + file), std::ios::binary) << std::string(size, 'x');

    EXPECT_EQ(FolderSize(root), 15);
    EXPECT_EQ(FolderSize(root + L"\\"), 15);
    EXPECT_EQ(FolderSize(root + L"\\sub"), 12);
    // A missing folder counts as 0, the same as an empty one, so the result cannot tell the two
    // apart.
    EXPECT_EQ(FolderSize(root + L"\\missing"), 0);

    for (const auto& f : files) DeleteFileW((root + f.first).c_str());
    RemoveDirectoryW((root + L"\\sub\\deeper").c_str());
    RemoveDirectoryW((root + L"\\sub").c_str());
    RemoveDirectoryW(root.c_str());
}

namespace {

// Letter case is taken out of the comparison because the absolute form keeps the case it was
// given: "c:/" becomes "c:\", not "C:\".
std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

} // namespace

// Every spelling of a folder gives one absolute form, whatever the working folder; forms that
// only mean something relative to a working folder give none.
TEST(AbsolutePath, OneFormPerFolderAndNoneForRelativeForms) {
    const std::wstring windows = Env(L"SystemRoot");
    // The working folder belongs to the whole process, so it is remembered here and set back at
    // the end. Keep to EXPECT in between: a failed ASSERT would leave the test before that
    // happens.
    wchar_t oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    struct Case { std::wstring in, out; };
    const Case cases[] = {
        {L"C:\\", L"C:\\"},
        {L"c:/", L"c:\\"},
        {L"C:\\\\", L"C:\\"},
        {L"C:\\Windows\\..", L"C:\\"},
        {L"C:\\..\\..", L"C:\\"},
        {L"\\\\?\\C:\\", L"C:\\"},
        {L"\\\\.\\C:\\", L"C:\\"},
        {windows + L"\\", windows},
        {windows + L".", windows},
        {windows + L". . .\\", windows},
        {windows + L"\\system32\\..\\.", windows},
        {L"\\\\?\\" + windows, windows},
        {L"C:\\No Such Folder\\sub.\\App\\", L"C:\\No Such Folder\\sub\\App"},
        {L"\\\\?\\UNC\\server\\share\\x\\", L"\\\\server\\share\\x"},
        {L"\\\\server\\share\\", L"\\\\server\\share"},
        {L"C:", L""},
        {L"C:.", L""},
        {L"C:dir", L""},
        {L"\\Windows", L""},
        {L"Windows", L""},
        {L".", L""},
        {L"..\\..", L""},
        {L"", L""},
        {L"\\\\server", L""},
        {L"\\\\?\\C:", L""},
        {L"\\\\?\\UNC\\?\\C:\\Windows", L""},
        {L"\\\\.\\PhysicalDrive0", L""},
        {L"\\\\?\\Volume{00000000-0000-0000-0000-000000000000}\\", L""},
    };
    // Runs the table from three working folders; any row that took the working folder into account
    // would differ between them. The casts give all three entries one type, which the braced list
    // needs.
    for (const wchar_t* dir : {static_cast<const wchar_t*>(L"C:\\"), static_cast<const wchar_t*>(oldDir), windows.c_str()}) {
        SetCurrentDirectoryW(dir);
        for (const auto& c : cases)
            EXPECT_EQ(Lower(AbsolutePath(c.in)), Lower(c.out))
                << "for '" << Narrow(c.in) << "' from " << Narrow(dir);
    }
    SetCurrentDirectoryW(oldDir);
}

TEST(AbsolutePath, ShortNamesBecomeLongAndVariablesExpandOnce) {
    const std::wstring folder = Env(L"TEMP") + L"\\A Rather Long Folder Name " + std::to_wstring(GetCurrentProcessId());
    // The folder must really exist, since Windows can only give a short name for something on
    // disk.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(folder.c_str(), shortName, MAX_PATH);
    ASSERT_GT(n, 0u);
    // If short and long names were equal here, the next check would prove nothing.
    EXPECT_NE(Lower(shortName), Lower(folder));
    // The last part does not exist. The existing front is still turned into its long name and the
    // rest is added unchanged.
    EXPECT_EQ(Lower(AbsolutePath(std::wstring(shortName) + L"\\Not Yet\\")), Lower(folder + L"\\Not Yet"));
    // TAVLOOP contains its own name, so a second round of expansion would never finish. A single
    // round leaves "%TAVLOOP%\x", which does not start at a root and gives the empty result below.
    ScopedVariables vars{{L"TAVDIR", folder.c_str()}, {L"TAVLOOP", L"%TAVLOOP%"}};
    EXPECT_EQ(Lower(NormalisePath(L"%TAVDIR%\\x")), Lower(folder + L"\\x"));
    EXPECT_EQ(NormalisePath(L"%TAVLOOP%\\x"), L"") << "an unexpanded variable is no absolute path";
    RemoveDirectoryW(folder.c_str());
}

TEST(AbsolutePath, RootsAndLongPathForm) {
    EXPECT_TRUE(IsRootPath(L"C:\\"));
    EXPECT_TRUE(IsRootPath(L"\\\\server\\share"));
    EXPECT_FALSE(IsRootPath(L"C:\\Windows"));
    EXPECT_FALSE(IsRootPath(L"\\\\server\\share\\x"));
    EXPECT_FALSE(IsRootPath(L"C:"));
    // Three characters for the drive and 300 letters make 303, above the 260 of MAX_PATH, so the
    // prefix is needed; the short path on the next line comes back unchanged.
    const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
    EXPECT_EQ(LongPathForm(L"C:\\short"), L"C:\\short");
    EXPECT_EQ(LongPathForm(deep), L"\\\\?\\" + deep);
    EXPECT_EQ(LongPathForm(L"\\\\server\\share\\" + std::wstring(300, L'b')),
              L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'b'));
}
