#include <gtest/gtest.h>

#include <windows.h>

#include <string>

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
