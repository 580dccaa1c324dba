#include <gtest/gtest.h>

#include <algorithm>

#include "utilities/Processes.h"
#include "utilities/Paths.h"

using namespace tav;

TEST(Processes, SnapshotContainsThisProcess) {
    auto list = GetProcesses();
    const DWORD self = GetCurrentProcessId();
    auto it = std::find_if(list.begin(), list.end(), [&](const TProcess& p) { return p.PID == self; });
    ASSERT_NE(it, list.end());
    EXPECT_EQ(it->Module, ExtractFileName(ExecutablePath()));
    EXPECT_EQ(it->FileName, ExecutablePath());
    EXPECT_NE(it->Command.find(L"utilities_tests"), std::wstring::npos);
}

TEST(Paths, FolderPartsAndDelimiters) {
    EXPECT_EQ(ExtractFileDir(L"C:\\Apps\\X"), L"C:\\Apps");
    EXPECT_EQ(ExtractFileDir(L"C:\\X"), L"C:\\");
    EXPECT_EQ(ExtractFileName(L"C:\\Apps\\X.exe"), L"X.exe");
    EXPECT_EQ(IncludeTrailingPathDelimiter(L"C:\\A"), L"C:\\A\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(L"C:\\A\\"), L"C:\\A\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(L"C:\\A\\"), L"C:\\A");
}
