#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "tests/utilities/RegistryTestSupport.h"
#include "tests/zip/ZipWriter.h"
#include "utilities/InstallManifest.h"
#include "utilities/InstallReport.h"
#include "utilities/Paths.h"
#include "utilities/Registry.h"
#include "utilities/SafeDelete.h"

using namespace installer;
using testsupport::ScratchKey;

// The engine's steps run here without a package executable: the configuration is this one, and
// the steps that need the executable's resources are not run.
const PackageConfig& installer::BuiltPackage() {
    static const PackageConfig config{L"Enginetest", L"Engine Test App", L"Tavren Software", 1, 2, 0, 0,
                                      L"https://example.invalid/apps", L"", L"https://example.invalid/contact",
                                      L"Engine.exe", 2, true, true, true, false, false, true, true,
                                      {L"", L"", L""}, {L"", L"", L""}};
    return config;
}

namespace {

// A scratch folder for the install, a scratch key for the record, the engine's globals reset.
class InstallSteps : public testing::Test {
protected:
    void SetUp() override {
        FRoot = testsupport::Env(L"TEMP") + L"\\engine-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(FRoot.c_str(), nullptr);
        AppOptions = {};
        InstallOptions = {};
        Failed = false;
        StepCounter = 0;
        ConfigureInstaller();
        InstallOptions.InstallPath = FRoot + L"\\App";
        TempFolder = FRoot + L"\\Temp\\";
        CreateDirectoryW(TempFolder.c_str(), nullptr);
    }
    void TearDown() override { tav::DeleteFolderTree(FRoot); }

    // The archive file step 3 extracts, as step 2 would have saved it.
    void PlaceArchive(const std::vector<ziptest::Entry>& entries) const {
        std::ofstream(std::filesystem::path(TempFolder + L"program.zip"), std::ios::binary) << ziptest::Build(entries);
    }
    std::wstring InApp(const std::wstring& name) const { return InstallOptions.InstallPath + L"\\" + name; }

    std::wstring FRoot;
};

} // namespace

TEST_F(InstallSteps, PrepareNamesTheRecordMakesTheFolderAndWritesTheManifestFirst) {
    RunStep(1);
    ASSERT_FALSE(Failed);
    EXPECT_EQ(InstallOptions.RegistryRecord, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Enginetest");
    EXPECT_EQ(InstallOptions.RegistryHIVE, L"HKEY_CURRENT_USER");
    EXPECT_TRUE(tav::DirectoryExists(InstallOptions.InstallPath));
    tav::TInstallManifest manifest;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), manifest));
    EXPECT_TRUE(manifest.CreatedFolder);
    EXPECT_EQ(manifest.AppName, L"Enginetest");
}

TEST_F(InstallSteps, PrepareRefusesAFolderWithNoAbsoluteForm) {
    for (const wchar_t* path : {L"sub\\App", L"C:App", L"%TAV_UNDEFINED%\\App"}) {
        Failed = false;
        InstallOptions.InstallPath = path;
        RunStep(1);
        EXPECT_TRUE(Failed) << std::string(path, path + wcslen(path));
    }
}

TEST_F(InstallSteps, AFolderThatExistedIsNotClaimed) {
    CreateDirectoryW(InstallOptions.InstallPath.c_str(), nullptr);
    RunStep(1);
    tav::TInstallManifest manifest;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), manifest));
    EXPECT_FALSE(manifest.CreatedFolder);
}

TEST_F(InstallSteps, ExtractRecordsEntriesAndVerifyFindsTheExecutable) {
    RunStep(1);
    PlaceArchive({ziptest::Entry("Engine.exe", "MZ"), ziptest::Entry("docs/readme.txt", "hello")});
    RunStep(3);
    ASSERT_FALSE(Failed);
    EXPECT_TRUE(tav::FileExists(InApp(L"docs\\readme.txt")));
    tav::TInstallManifest manifest;
    ASSERT_TRUE(tav::ReadInstallManifest(InApp(tav::kInstallManifestName), manifest));
    EXPECT_THAT(manifest.Files, testing::IsSupersetOf({L"Engine.exe", L"docs\\readme.txt"}));
    EXPECT_THAT(manifest.Folders, testing::Contains(L"docs"));
    RunStep(5);
    EXPECT_FALSE(Failed);
}

TEST_F(InstallSteps, ExtractAndVerifyFail) {
    RunStep(1);
    RunStep(3);  // no archive file
    EXPECT_TRUE(Failed);
    Failed = false;
    PlaceArchive({ziptest::Entry("other.txt", "x")});
    RunStep(3);
    EXPECT_FALSE(Failed);
    RunStep(5);  // the executable is missing
    EXPECT_TRUE(Failed);
}

TEST_F(InstallSteps, RecordIsWrittenAndRemovedWithEverythingBelow) {
    ScratchKey scratch(HKEY_CURRENT_USER);
    RunStep(1);
    InstallOptions.RegistryRecord = scratch.Relative() + L"\\Enginetest";
    ASSERT_TRUE(WriteUninstallRecord());
    tav::TWinRegistry reg;
    const std::wstring key = L"HKCU\\" + InstallOptions.RegistryRecord;
    EXPECT_EQ(reg.GetStringValue(key, L"InstallLocation"), InstallOptions.InstallPath);
    EXPECT_EQ(reg.GetStringValue(key, L"UninstallString"), InApp(L"Uninstall.exe"));
    EXPECT_EQ(reg.GetStringValue(key, L"DisplayVersion"), L"1.2.0");
    EXPECT_FALSE(reg.GetValueExists(key, L"URLUpdateInfo")) << "an empty link is left out";
    EXPECT_EQ(reg.GetIntValue(key, L"NoModify"), 1);
    scratch.PutString(L"Enginetest\\Sub\\Deeper", L"x", L"y");
    RemoveRegistryRecord();
    EXPECT_FALSE(scratch.Has(L"Enginetest"));
}

TEST_F(InstallSteps, ReportReadsBackWhatTheEngineHolds) {
    RunStep(1);
    ASSERT_TRUE(WriteInstallReport(InstallOptions.InstallPath));
    tav::TInstallReport report;
    ASSERT_TRUE(tav::ReadInstallReportFile(InApp(tav::InstallReportName), report));
    EXPECT_EQ(report.InstallPath, InstallOptions.InstallPath);
    EXPECT_EQ(report.ExeLocation, InApp(L"Engine.exe"));
    EXPECT_TRUE(report.UserInstall);
    EXPECT_EQ(report.RegistryHIVE, L"HKEY_CURRENT_USER");
}
