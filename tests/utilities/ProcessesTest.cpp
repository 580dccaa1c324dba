/*
 * Checks the process snapshot, the path helpers and the command line splitter. The snapshot is
 * tested against the running test program itself, the others against fixed texts with known
 * answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "utilities/Processes.h"
#include "utilities/Paths.h"

using namespace tav;

TEST(Processes, SnapshotContainsThisProcess) {
    auto list = GetProcesses();
    const DWORD self = GetCurrentProcessId();
    auto it = std::find_if(list.begin(), list.end(), [&](const TProcess& p) { return p.PID == self; });
    // A failed find must end the test here, because the lines below dereference the iterator.
    ASSERT_NE(it, list.end());
    EXPECT_EQ(it->Module, ExtractFileName(ExecutablePath()));
    EXPECT_EQ(it->FileName, ExecutablePath());
    EXPECT_NE(it->Command.find(L"utilities_tests"), std::wstring::npos);
}

TEST(Paths, FolderPartsAndDelimiters) {
    EXPECT_EQ(ExtractFileDir(L"C:\\Apps\\X"), L"C:\\Apps");
    // The folder of an item directly in a drive root keeps its backslash.
    EXPECT_EQ(ExtractFileDir(L"C:\\X"), L"C:\\");
    EXPECT_EQ(ExtractFileName(L"C:\\Apps\\X.exe"), L"X.exe");
    EXPECT_EQ(IncludeTrailingPathDelimiter(L"C:\\A"), L"C:\\A\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(L"C:\\A\\"), L"C:\\A\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(L"C:\\A\\"), L"C:\\A");
}

TEST(Processes, SplitCommandLineKeepsBackslashesAndOptionsAfterAQuotedFolder) {
    using Args = std::vector<std::wstring>;
    struct Case { std::wstring line; Args args; };
    // A backslash before a quote stays an ordinary character and the quote still closes, so a
    // quoted folder ending in a backslash does not swallow -ad. Empty quotes give an empty
    // argument, and an unclosed quote runs to the end.
    const Case cases[] = {
        {L"Setup.exe -silent -installpath \"C:\\Program Files\\Foo\\\" -ad",
         {L"Setup.exe", L"-silent", L"-installpath", L"C:\\Program Files\\Foo\\", L"-ad"}},
        {L"\"C:\\My Apps\\Setup.exe\"  -r \"C:\\A B\\InstallReport.ini\"\t-start",
         {L"C:\\My Apps\\Setup.exe", L"-r", L"C:\\A B\\InstallReport.ini", L"-start"}},
        {L"a.exe C:\\x\\\\ \"\" b\"c d\"e", {L"a.exe", L"C:\\x\\\\", L"", L"bc de"}},
        {L"a.exe \"ends in a backslash\\\" -ad", {L"a.exe", L"ends in a backslash\\", L"-ad"}},
        {L"a.exe \"unclosed -ad", {L"a.exe", L"unclosed -ad"}},
        {L"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << std::string(c.line.begin(), c.line.end());
}
