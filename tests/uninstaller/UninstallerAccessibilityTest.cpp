// A whole uninstall done as a screen-reader user does it: every page is read and every button
// pressed through the window's accessible tree only, no coordinates. Across processes Wine gives
// a window's children neither role nor name, so the window runs in this process. Each page's
// announcement (what a reader reads, top to bottom) is printed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Application.h"
#include "shared/UninstallRecord.h"
#include "tests/framework/AccessibleTree.h"
#include "uninstaller/MainUnit.h"
#include "uninstaller/UninstallerWindow.h"
#include "shared/InstallManifest.h"
#include "utilities/Paths.h"

using namespace uninstaller;
using namespace a11ytest;

namespace {

std::wstring Widen(const char* s) { return std::wstring(s, s + strlen(s)); }

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The uninstaller accepts only the application's own record and data folder.
const std::wstring kName = L"Quillrun";
const std::wstring kRecord = tav::shared::RecordKeyPath(kName);

bool RecordExists() {
    HKEY key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// Wine maps the Unix build path to a drive letter; the test needs the Windows form.
std::wstring QuillrunPath() {
    const std::wstring unixPath = Widen(QUILLRUN_EXE);
    wchar_t buf[MAX_PATH * 4];
    const DWORD n = ::GetFullPathNameW(unixPath.c_str(), MAX_PATH * 4, buf, nullptr);
    return n ? std::wstring(buf, n) : unixPath;
}

} // namespace

TEST(UninstallerThroughTheAccessibleTree, EveryPageReadsAndTheUninstallCompletesByDefaultActions) {
    ::CoInitialize(nullptr);
    // An installation in a scratch folder with its manifest, the application's data folder and
    // record, whose application runs: the Processes page comes between Welcome and Uninstall.
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring base = std::wstring(temp) + L"TavAccessibleUninstall";
    const std::wstring install = base + L"\\App";
    const std::wstring data = tav::NormalisePath(tav::AppDataFolder(kName, true, true, tav::AppDataKind::Local));
    ::CreateDirectoryW(base.c_str(), nullptr);
    ::CreateDirectoryW(install.c_str(), nullptr);
    ::CreateDirectoryW(data.c_str(), nullptr);
    ::CloseHandle(::CreateFileW((install + L"\\app.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    tav::TInstallManifest manifest;
    manifest.AppName = kName;
    manifest.CreatedFolder = true;
    manifest.AddFiles({L"app.txt", tav::kInstallManifestName});
    ASSERT_TRUE(tav::WriteInstallManifest(install + L"\\" + tav::kInstallManifestName, manifest));
    HKEY key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    ResetState();
    auto& options = State().AppOptions;
    options.AppName = kName;
    options.InstallPath = install;
    options.AppDataPath = data;
    options.Folders = FoldersOf(options);
    options.ExeLocation = QuillrunPath();
    options.RegistryRecord = kRecord;
    options.RegistryHIVE = L"HKEY_CURRENT_USER";
    options.RemoveProgramData = true;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + State().AppOptions.ExeLocation + L"\"";
    ASSERT_TRUE(::CreateProcessW(State().AppOptions.ExeLocation.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &si, &pi))
        << "Quillrun.exe did not start";
    ::CloseHandle(pi.hThread);
    ASSERT_TRUE(PumpUntil([] { return AppRunning(); }, std::chrono::seconds(10)));

    platform::Application app;
    auto* window = new TUninstaller(nullptr);
    window->Show();
    const HWND h = window->WindowHandle();
    ASSERT_NE(h, nullptr) << "no display: this test needs one (Xvfb under Wine)";

    // Welcome: the title, the check box as the report left it, Uninstall focused.
    ASSERT_TRUE(WaitFor(h, L"Welcome to Quillrun uninstaller", ROLE_SYSTEM_STATICTEXT)) << "no Welcome page";
    {
        Tree tree(h);
        ASSERT_NE(tree.Find(L"Quillrun Uninstaller", ROLE_SYSTEM_DIALOG), nullptr) << "the window's name";
        const Node* box = tree.Find(L"Remove leftover program data", ROLE_SYSTEM_CHECKBUTTON);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->State & STATE_SYSTEM_CHECKED, 0);
        EXPECT_EQ(tree.Find(L"Close", ROLE_SYSTEM_PUSHBUTTON), nullptr) << "Close is hidden on this page";
        const Node* uninstall = tree.Find(L"Uninstall", ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_NE(uninstall, nullptr);
        EXPECT_NE(uninstall->State & STATE_SYSTEM_FOCUSABLE, 0);
        Announce("Welcome page", h);
        // The user keeps the data folder: Uncheck.
        EXPECT_EQ(box->Action, L"Uncheck");
        ASSERT_EQ(box->Object->accDoDefaultAction(Self()), S_OK);
    }
    ASSERT_TRUE(Press(h, L"Uninstall"));

    // Processes: the running instance is named; Uninstall stays put until Terminate All ended it.
    ASSERT_TRUE(WaitFor(h, L"The following processes need to be closed", ROLE_SYSTEM_STATICTEXT)) << "no Processes page";
    EXPECT_NE(Tree(h).Find(L"Quillrun.exe", ROLE_SYSTEM_STATICTEXT), nullptr) << "the process's name";
    Announce("Processes page", h);
    ASSERT_TRUE(Press(h, L"Terminate All"));
    EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 15000), WAIT_OBJECT_0) << "Terminate All did not end the application";
    ::CloseHandle(pi.hProcess);
    ASSERT_TRUE(PumpUntil([] { return !AppRunning(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(Press(h, L"Uninstall"));

    // Uninstall: the progress bar is read as a percentage; no button while the steps run.
    ASSERT_TRUE(WaitFor(h, L"Uninstalling....", ROLE_SYSTEM_STATICTEXT)) << "no Uninstall page";
    {
        Tree tree(h);
        EXPECT_NE(tree.FindRole(ROLE_SYSTEM_PROGRESSBAR), nullptr);
        EXPECT_EQ(tree.Find(L"Uninstall", ROLE_SYSTEM_PUSHBUTTON), nullptr);
        EXPECT_EQ(tree.Find(L"Close", ROLE_SYSTEM_PUSHBUTTON), nullptr);
    }
    Announce("Uninstall page", h);

    // Success, after the timer's four events; the files and record are gone, the data folder stays.
    ASSERT_TRUE(WaitFor(h, L"The application was successfully uninstalled", ROLE_SYSTEM_STATICTEXT, 20))
        << "no Success page";
    ASSERT_TRUE(WaitFor(h, L"Close", ROLE_SYSTEM_PUSHBUTTON));
    Announce("Success page", h);
    EXPECT_EQ(Tree(h).FindRole(ROLE_SYSTEM_PROGRESSBAR), nullptr) << "the Uninstall page slid away";
    EXPECT_FALSE(Exists(install));
    EXPECT_TRUE(Exists(data)) << "unchecked, the data folder stays";
    EXPECT_FALSE(RecordExists());
    EXPECT_FALSE(State().Failed);

    ASSERT_TRUE(Press(h, L"Close"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(h) || !::IsWindowVisible(h); }, std::chrono::seconds(5))) << "Close did not close";

    delete window;
    ::RemoveDirectoryW(data.c_str());
    ::RemoveDirectoryW(base.c_str());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRecord.c_str());
    ::CoUninitialize();
}
