#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "uninstaller/MainUnit.h"

using namespace uninstaller;

namespace {

std::wstring Widen(const char* s) { return std::wstring(s, s + strlen(s)); }

// Wine maps the Unix build path to a drive letter; the test needs the Windows form.
std::wstring QuillrunPath() {
    std::wstring unixPath = Widen(QUILLRUN_EXE);
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(unixPath.c_str(), MAX_PATH * 4, buf, nullptr);
    return n ? std::wstring(buf, n) : unixPath;
}

} // namespace

TEST(AppRunning, FindsTheApplicationByExactNameAndTerminateEndsIt) {
    const std::wstring exe = QuillrunPath();
    ASSERT_NE(GetFileAttributesW(exe.c_str()), INVALID_FILE_ATTRIBUTES) << "no Quillrun.exe to start";
    AppOptions.ExeLocation = exe;
    ASSERT_FALSE(AppRunning()) << "nothing runs yet";

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + exe + L"\"";
    ASSERT_TRUE(CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);

    EXPECT_TRUE(AppRunning());
    EXPECT_EQ(FoundProcess.PID, pi.dwProcessId);
    EXPECT_EQ(FoundProcess.Module, L"Quillrun.exe");

    // The name is compared exactly: a different letter case finds nothing.
    AppOptions.ExeLocation = exe.substr(0, exe.size() - 12) + L"quillrun.exe";
    if (GetFileAttributesW(AppOptions.ExeLocation.c_str()) != INVALID_FILE_ATTRIBUTES) {
        EXPECT_FALSE(AppRunning());
    }
    AppOptions.ExeLocation = exe;

    Navigation_TerminateClick();
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 15000), WAIT_OBJECT_0) << "taskkill did not end the application";
    CloseHandle(pi.hProcess);
    EXPECT_FALSE(AppRunning());
}

TEST(AppRunning, MissingExecutableIsNeverRunning) {
    AppOptions.ExeLocation = L"C:\\no\\such\\Quillrun.exe";
    EXPECT_FALSE(AppRunning());
    AppOptions.ExeLocation = L"";
    EXPECT_FALSE(AppRunning());
}

namespace {

// What the window shows, as the engine drives it.
struct RecordingView : TUninstallView {
    std::vector<int> Progress;
    int ResultPage = 0;
    bool TimerStopped = false;
    bool IsVisible() const override { return true; }
    void SetProgress(int percent) override { Progress.push_back(percent); }
    void StopTimer() override { TimerStopped = true; }
    void ShowResultPage(bool failed) override { ResultPage = failed ? 5 : 4; }
    void Close() override {}
};

const std::wstring kRecord = L"Software\\TavUninstallerTests\\Record";

bool RecordExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// An installation whose record is a scratch key and whose folder is `installPath`.
void PrepareUninstall(const std::wstring& installPath) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRecord.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                              nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    AppOptions = TAppOptions{};
    AppOptions.AppName = L"TavUninstallerTestApp";
    AppOptions.InstallPath = installPath;
    AppOptions.RegistryRecord = kRecord;
    AppOptions.RegistryHIVE = L"HKEY_CURRENT_USER";
    StepCounter = 0;
    Failed = false;
}

} // namespace

// Table: where the install folder points, and what four timer events then show.
TEST(UninstallTickTimer, FourEventsDriveTheStepsToTheirResultPage) {
    struct Case {
        const wchar_t* installPath;
        int resultPage;
        bool recordStays;
        std::vector<int> progress;
    } cases[] = {
        // Nothing left to delete: all three steps run, the bar shows 0, 33, 67, 100.
        {L"C:\\TavNoSuchFolder\\App", 4, false, {0, 33, 67, 100}},
        // The Windows folder is refused: the Fail page comes after step 2, and the record stays so
        // that the uninstall can be retried from the list of programs.
        {L"C:\\windows", 5, true, {0, 33, 67}},
    };
    for (const auto& c : cases) {
        PrepareUninstall(c.installPath);
        RecordingView view;
        View = &view;
        for (int event = 0; event < 4 && !view.TimerStopped; ++event) UninstallTickTimer();
        View = nullptr;
        EXPECT_EQ(view.ResultPage, c.resultPage) << "install path " << std::string(c.installPath, c.installPath + wcslen(c.installPath));
        EXPECT_TRUE(view.TimerStopped);
        EXPECT_EQ(view.Progress, c.progress);
        EXPECT_EQ(RecordExists(), c.recordStays);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TavUninstallerTests");
    }
}
