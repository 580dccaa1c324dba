// The running instances of an application: found by their exact executable name, and all ended
// and waited for before the silent uninstall goes on.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/UniqueHandle.h"
#include "shared/RunningApplication.h"

using namespace tav::shared;

namespace {

// A name no other test's program runs under: Quillrun.exe, copied.
const wchar_t kName[] = L"TavRunningTest.exe";

// Each test gets its own copy of the program in the temp folder. FIds and FStarted grow together
// in Start, and FStarted keeps the process handles until the fixture goes, so an instance can
// still be waited on after it has ended.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        FExe = std::filesystem::temp_directory_path() / kName;
        // Replaces a copy that a broken-off run left behind; without the option copy_file would
        // fail on it.
        std::filesystem::copy_file(QUILLRUN_EXE, FExe, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        for (const auto& p : FStarted) TerminateProcess(p.get(), 0);
        // TerminateProcess returns before the process is gone, and the copy cannot be deleted
        // while one still runs from it, so the removal comes after this wait.
        for (const auto& p : FStarted) WaitForSingleObject(p.get(), 10000);
        std::error_code ignored;
        std::filesystem::remove(FExe, ignored);
    }
    HANDLE Start() {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write into the command line, hence a modifiable string; the quotes
        // keep a path with spaces in one argument.
        std::wstring cmd = L"\"" + FExe.wstring() + L"\"";
        if (!CreateProcessW(FExe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return nullptr;
        CloseHandle(pi.hThread);
        FIds.push_back(pi.dwProcessId);
        FStarted.emplace_back(pi.hProcess);
        // The handle stays with FStarted: callers wait on it but do not close it.
        return pi.hProcess;
    }

    std::filesystem::path FExe;
    std::vector<DWORD> FIds;
    std::vector<base::UniqueKernelHandle> FStarted;
};

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

std::vector<DWORD> Ids(const std::vector<tav::TProcess>& processes) {
    std::vector<DWORD> ids;
    for (const auto& p : processes) ids.push_back(p.PID);
    return ids;
}

} // namespace

TEST_F(Instances, FoundByTheExactExecutableNameOnly) {
    ASSERT_TRUE(Start() && Start()) << "the test program did not start";
    std::vector<DWORD> found = Ids(RunningInstances(kName));
    // Sorted on both sides, so that the order in which the processes are listed does not count.
    std::sort(found.begin(), found.end());
    std::sort(FIds.begin(), FIds.end());
    EXPECT_EQ(found, FIds);
    // In turn: another letter case, the extension left out, only the tail of the name, and no
    // name.
    for (const wchar_t* other : {L"tavrunningtest.exe", L"TavRunningTest", L"RunningTest.exe", L""})
        EXPECT_TRUE(RunningInstances(other).empty()) << "under the name \"" << Narrow(other) << "\"";

    tav::TProcess found1;
    ASSERT_TRUE(FindRunningInstance(kName, found1));
    EXPECT_EQ(found1.Module, kName);
    tav::TProcess untouched;
    untouched.PID = 4242;
    EXPECT_FALSE(FindRunningInstance(L"tavrunningtest.exe", untouched));
    EXPECT_EQ(untouched.PID, 4242u) << "nothing found leaves the record as it was";
}

// When it returns with none left, every instance has ended: the uninstall may remove their files.
TEST_F(Instances, EveryInstanceIsEndedAndWaitedFor) {
    const HANDLE first = Start();
    const HANDLE second = Start();
    ASSERT_TRUE(first && second) << "the test program did not start";
    const auto survivor = EndEveryInstance(kName);
    EXPECT_FALSE(survivor) << "still running: process " << survivor->PID;
    // A timeout of 0 asks without waiting: an instance told to end but not waited for could still
    // fail here.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0) << "the first instance runs on";
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "the second instance runs on";
    EXPECT_FALSE(EndEveryInstance(kName)) << "nothing to end";
}
