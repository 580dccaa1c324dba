/*
 * Checks the package keys that tie an option or extension to a payload folder, preset its box and
 * set the lowest Windows version. The tests parse a small package text into PackageSettings, then
 * look at the fields, at the canonical text read back, or at the answers of WindowsMeets and
 * PartFoldersProblem. Parsing always comes first, because those functions work on parsed settings.
 * Folder problems need the payload's folder list, so they show only after a successful parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "pack/PackageIni.h"
#include "pack/PackageParts.h"

using namespace tav::pack;

namespace {

// Just the required keys, so whatever a test appends is the only thing that differs from a plain
// package.
const std::string kBase = "APP_NAME=Parts\nAPP_FULL_NAME=Parts App\nPUBLISHER=Tests\nVERSION=1\nEXECUTABLE=a.exe\n";

} // namespace

// The installer reads the parts back from the text the packer stores: folders in one form,
// defaults and the Windows version as set. A package without them stores what it stored before.
TEST(PackageParts, CanonicalTextCarriesThePartsAndNothingWhenThereAreNone) {
    PackageSettings s;
    std::string error;
    ASSERT_TRUE(ParsePackageIni(kBase + "OPTION2_FOLDER=addons\\extra\\\nEXTENSION1_FOLDER=docs/\n"
                                        "OPTION2_DEFAULT=on\nEXTENSION3_DEFAULT=ON\nOPTION1_DEFAULT=OFF\n"
                                        "MIN_WINDOWS=10.0.17763\n",
                                s, error))
        << error;
    EXPECT_EQ(s.OptionFolders[1], "addons/extra");
    EXPECT_EQ(s.ExtensionFolders[0], "docs");
    EXPECT_FALSE(s.OptionDefaults[0]);
    EXPECT_TRUE(s.OptionDefaults[1]);
    EXPECT_TRUE(s.ExtensionDefaults[2]);
    EXPECT_EQ(MinWindowsText(s), "10.0.17763");
    PackageSettings again;
    ASSERT_TRUE(ParsePackageIni(CanonicalPackageIni(s), again, error)) << error;
    EXPECT_EQ(again.OptionFolders, s.OptionFolders);
    EXPECT_EQ(again.ExtensionFolders, s.ExtensionFolders);
    EXPECT_EQ(again.OptionDefaults, s.OptionDefaults);
    EXPECT_EQ(again.ExtensionDefaults, s.ExtensionDefaults);
    EXPECT_EQ(MinWindowsText(again), "10.0.17763");

    PackageSettings plain;
    ASSERT_TRUE(ParsePackageIni(kBase, plain, error)) << error;
    // The part keys add nothing at all when none is set, so the canonical text of such a package
    // stays as it was.
    EXPECT_EQ(CanonicalPartKeys(plain), "");
    EXPECT_TRUE(WindowsMeets(plain, 0, 0, 0)) << "no MIN_WINDOWS: any Windows";
}

// Major first, then minor, then build: a later build of an older release is still older.
TEST(PackageParts, WindowsMeetsComparesMajorMinorBuildInOrder) {
    PackageSettings s;
    std::string error;
    ASSERT_TRUE(ParsePackageIni(kBase + "MIN_WINDOWS=10.0.17763\n", s, error)) << error;
    // 10.1.0 passes despite its lower build because the minor number decides first, and 6.3.99999
    // fails on the major number whatever its build. 10.0.0 fails on the build alone.
    const struct {
        uint32_t Major, Minor, Build;
        bool Meets;
    } cases[] = {
        {10, 0, 17763, true},  {10, 0, 17762, false}, {10, 0, 22631, true}, {10, 1, 0, true},
        {11, 0, 0, true},      {6, 3, 99999, false},  {9, 99, 99999, false}, {10, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsMeets(s, c.Major, c.Minor, c.Build), c.Meets)
            << c.Major << "." << c.Minor << "." << c.Build << " against 10.0.17763";
}

// The packer's check against the payload's folders ("a/b/" as the archive lists them): Windows'
// case rule, each part's folder its own.
TEST(PackageParts, FoldersMustBeThePayloadsAndApart) {
    // docs-old begins with docs without lying inside it, so a plain prefix comparison would
    // wrongly report a clash.
    const std::vector<std::string> payload = {"Plugins/", "Plugins/deep/", "docs/", "docs-old/"};
    const struct {
        const char* Keys;
        const char* Problem;  // empty: accepted
    } cases[] = {
        {"OPTION1_FOLDER=plugins\n", ""},
        {"OPTION1_FOLDER=plugins/deep\nOPTION2_FOLDER=docs\nEXTENSION1_FOLDER=docs-old\n", ""},
        {"OPTION1_FOLDER=plug\n", "OPTION1_FOLDER \"plug\" is not a folder of the payload"},
        {"OPTION1_FOLDER=docs\nOPTION2_FOLDER=Docs\n",
         "OPTION2_FOLDER \"Docs\" is the folder of OPTION1_FOLDER \"docs\" too (each part's files are its own)"},
        {"OPTION1_FOLDER=plugins/deep\nEXTENSION1_FOLDER=plugins\n",
         "EXTENSION1_FOLDER \"plugins\" and OPTION1_FOLDER \"plugins/deep\" lie one in the other (each part's files are its own)"},
        {"OPTION3_FOLDER=docs\n",
         "OPTION3_FOLDER \"docs\" needs the box that chooses it: OPTION3 (its caption) and ALLOW_OPTIONS=ON"},
    };
    for (const auto& c : cases) {
        PackageSettings s;
        std::string error;
        // The prelude captions options 1 and 2 and extension 1 and allows both kinds. OPTION3 has
        // no caption, which is why its folder is refused even with ALLOW_OPTIONS=ON.
        ASSERT_TRUE(ParsePackageIni(kBase + "ALLOW_OPTIONS=ON\nALLOW_EXTENSIONS=ON\nOPTION1=One\nOPTION2=Two\n"
                                            "EXTENSION1=Ext\n" + c.Keys,
                                    s, error))
            << error;
        // The whole message is compared, so it also fixes which of two clashing keys is named
        // first.
        EXPECT_EQ(PartFoldersProblem(s, payload), c.Problem) << c.Keys;
    }
}
