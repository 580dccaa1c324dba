/*
 * Checks how a path becomes an instance name, and that a first query leaves a marker the next one
 * finds.
 */
#include <gtest/gtest.h>

#include "utilities/SingleInstance.h"

using namespace tav;

TEST(InstanceName, IsDerivedFromThePath) {
    EXPECT_EQ(InstanceNameFor(L"C:\\Users\\Public\\Downloads\\Setup.exe"), L"C_Users_Public_Downloads_Setup_exe");
    // Letter case counts.
    EXPECT_NE(InstanceNameFor(L"C:\\A\\Setup.exe"), InstanceNameFor(L"C:\\a\\Setup.exe"));
    // The full name would have 2 + 150 + 10 = 162 characters; the last 100 are kept, hence
    // substr(62).
    std::wstring longPath = L"C:\\" + std::wstring(150, L'x') + L"\\Setup.exe";
    std::wstring name = InstanceNameFor(longPath);
    ASSERT_EQ(name.size(), 100u);
    EXPECT_EQ(name, (L"C_" + std::wstring(150, L'x') + L"_Setup_exe").substr(62));
}

TEST(InstanceName, FirstHolderIsAloneAndTheMarkerStays) {
    // Needs a process that has not asked before.
    EXPECT_FALSE(AnotherInstanceRunning());
    // The same process asking again finds its own marker.
    EXPECT_TRUE(AnotherInstanceRunning());
}
