// The installer reads its package's names by the packer's own rule: a configuration with a name
// the packer refuses is one this installer refuses as well (as damaged), naming the key.
#include <gtest/gtest.h>

#include <string>

#include "pack/PackageIni.h"
#include "shared/InstallJournal.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "shared/UninstallRecord.h"
#include "tests/pack/NameCases.h"
#include "utilities/AppNames.h"
#include "utilities/Utf8.h"

namespace {

// The configuration text the packer appends for a sound package, with one key's line replaced.
std::string ConfigWith(const std::string& key, const std::string& value) {
    tav::pack::PackageSettings s;
    s.AppName = "Namestest";
    s.AppFullName = "Names Test App";
    s.Publisher = "Tavren Software";
    s.Executable = "Names.exe";
    s.AppId = "Namestest";
    s.PublisherFolder = "TavrenSoftware";
    std::string text = tav::pack::CanonicalPackageIni(s);
    const size_t at = text.find(key + "=\"");
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, key + "=\"" + value + "\"");
}

} // namespace

TEST(InstallerPackageNames, RefusesEveryNameThePackerRefuses) {
    tav::pack::PackageSettings settings;
    std::string error;
    ASSERT_TRUE(tav::pack::ParsePackageIni(ConfigWith("APP_ID", "Namestest"), settings, error)) << error;
    for (const auto& c : tav::testcases::kRefusedNames) {
        const std::string label = std::string(c.Key) + "=\"" + c.Value.substr(0, 40) + "\"";
        EXPECT_FALSE(tav::pack::ParsePackageIni(ConfigWith(c.Key, c.Value), settings, error)) << label;
        EXPECT_NE(error.find(c.Key), std::string::npos) << label << ": " << error;
        EXPECT_NE(error.find(c.Why), std::string::npos) << label << ": " << error;
    }
}

// The packer's list of the files the installer writes itself is the programs' own names.
TEST(InstallerPackageNames, TheInstallersOwnFilesAreThoseThePackerRefuses) {
    for (const wchar_t* own :
         {tav::shared::UninstallerName, tav::InstallReportName, tav::kInstallManifestName, installer::kInstallJournalName})
        EXPECT_TRUE(tav::IsInstallerOwnName(own)) << tav::WideToUtf8(own);
}
