// The winget manifest the packer writes: an identifier winget takes, the version the record
// shows, values that stay one YAML scalar, and one installer entry per scope the package allows.
#include <gtest/gtest.h>

#include <string>

#include "pack/WingetManifest.h"

using namespace tav::pack;

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

PackageSettings Sample(int installSupport) {
    PackageSettings s;
    s.AppName = "Quillfetch";
    s.AppFullName = "Quillfetcher";
    s.Publisher = "Tavren Software";
    s.Version[0] = 1;
    s.Version[1] = 2;
    s.HelpLink = "https://www.tavrensoftware.com/apps/";
    s.SupportLink = "https://www.tavrensoftware.com/contact/";
    s.ShortDescription = "The sample";
    s.Executable = "Quillrun.exe";
    s.InstallSupport = installSupport;
    return s;
}

} // namespace

TEST(WingetManifest, IdentifierPartIsMadeFromThePackageValueOrRefused) {
    const std::string u32 = "ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜä";  // 32 characters, 64 bytes
    const struct {
        std::string Value, Part;  // empty part: refused
    } cases[] = {
        {"Tavren Software", "TavrenSoftware"},
        {"Quillfetch", "Quillfetch"},
        {"Acme Inc.", "AcmeInc"},                        // a dot would split the identifier
        {"a\\b/c:d*e?f\"g<h>i|j\tk", "abcdefghijk"},     // winget's forbidden characters
        {"Ünïcødé Söft", "ÜnïcødéSöft"},
        {std::string(32, 'x'), std::string(32, 'x')},
        {u32, u32},
        {std::string(33, 'x'), ""},
        {"x" + std::string(20, ' ') + std::string(32, 'y'), ""},
        {"", ""},
        {" . . ", ""},
        {"???", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(WingetIdentifierPart(c.Value, "PUBLISHER", error), c.Part) << c.Value;
        EXPECT_EQ(error.empty(), !c.Part.empty()) << c.Value << ": " << error;
        if (c.Part.empty()) {
            EXPECT_NE(error.find("PUBLISHER \"" + c.Value + "\""), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_EQ(WingetIdentifier(Sample(2), error), "TavrenSoftware.Quillfetch") << error;
    PackageSettings noPublisher = Sample(2);
    noPublisher.Publisher = "...";
    EXPECT_EQ(WingetIdentifier(noPublisher, error), "");
    EXPECT_NE(error.find("PUBLISHER"), std::string::npos) << error;
}

TEST(WingetManifest, VersionHasThreePartsUnlessTheFourthIsNotZero) {
    const struct {
        uint32_t Version[4];
        const char* Text;
    } cases[] = {
        {{1, 2, 0, 0}, "1.2.0"},
        {{1, 0, 0, 7}, "1.0.0.7"},
        {{3, 4, 5, 0}, "3.4.5"},
        {{0, 0, 0, 1}, "0.0.0.1"},
        {{4294967295u, 0, 10, 0}, "4294967295.0.10"},
    };
    for (const auto& c : cases) EXPECT_EQ(WingetVersion(c.Version), c.Text);
}

TEST(WingetManifest, EveryValueIsOneDoubleQuotedScalar) {
    const struct {
        std::string Text, Yaml;
    } cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"Key: value # not a comment", "\"Key: value # not a comment\""},
        {"- &anchor *alias !tag |>", "\"- &anchor *alias !tag |>\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\Program Files\\", "\"C:\\\\Program Files\\\\\""},
        {"line\nbreak\ttab\x7F", "\"line\\x0Abreak\\x09tab\\x7F\""},
        {"next\xC2\x85line\xE2\x80\xA8sep\xE2\x80\xA9par", "\"next\\Nline\\Lsep\\Ppar\""},
        {"Ünïcødé ファイル", "\"Ünïcødé ファイル\""},
    };
    for (const auto& c : cases) EXPECT_EQ(YamlQuoted(c.Text), c.Yaml) << c.Text;
}

TEST(WingetManifest, OnlyAnHttpsAddressIsTheInstallersUrl) {
    const struct {
        const char* Url;
        bool Taken;
    } cases[] = {
        {"https://example.com/QuillfetchSetup.exe", true},
        {"HTTPS://example.com/a", true},
        {"http://example.com/QuillfetchSetup.exe", false},
        {"ftp://example.com/a", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"example.com/a", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WingetUrlProblem(c.Url).empty(), c.Taken) << c.Url;
}

TEST(WingetManifest, OneInstallerEntryPerScopeThePackageAllows) {
    const struct {
        int InstallSupport;
        size_t Users, Machines;
        bool Custom;
    } cases[] = {{0, 1, 1, true}, {1, 0, 1, false}, {2, 1, 0, false}};
    for (const auto& c : cases) {
        std::string error;
        const WingetFiles files = MakeWingetManifest(Sample(c.InstallSupport), {"https://e.com/S.exe", "ab12"}, error);
        ASSERT_EQ(error, "");
        const std::string& i = files.Installer;
        EXPECT_EQ(Count(i, "  Scope: \"user\"\n"), c.Users) << i;
        EXPECT_EQ(Count(i, "  Scope: \"machine\"\n"), c.Machines) << i;
        EXPECT_EQ(Count(i, "Custom: \"-user\""), c.Custom ? 1u : 0u) << i;
        EXPECT_EQ(Count(i, "Custom: \"-alluser\""), c.Custom ? 1u : 0u) << i;
        // The installer restarts itself elevated for an all-users install, and only then.
        EXPECT_EQ(Count(i, "ElevationRequirement: \"elevatesSelf\""), c.Machines) << i;
        EXPECT_EQ(Count(i, "InstallerSha256: \"AB12\""), c.Users + c.Machines) << i;
    }
}

TEST(WingetManifest, ReturnCodesAreTheInstallersStatuses) {
    std::string error;
    const WingetFiles files = MakeWingetManifest(Sample(2), {"https://e.com/S.exe", "00"}, error);
    ASSERT_EQ(error, "");
    const struct {
        int Status;
        const char* Response;
    } expected[] = {{1618, "installInProgress"}, {1638, "downgrade"}, {1602, "cancelledByUser"},
                    {32, "packageInUse"}, {112, "diskFull"},
                    {1633, "systemNotSupported"}, {2, "invalidParameter"}};
    for (const auto& e : expected)
        EXPECT_EQ(Count(files.Installer, "- InstallerReturnCode: " + std::to_string(e.Status) +
                                             "\n    ReturnResponse: \"" + e.Response + "\"\n"),
                  1u)
            << e.Response << " in\n"
            << files.Installer;
    EXPECT_EQ(Count(files.Installer, "InstallerReturnCode:"), std::size(expected));
}

// The package's MIN_WINDOWS as winget's four-part version, in every installer entry; none without it.
TEST(WingetManifest, MinimumOsVersionIsThePackagesMinWindows) {
    std::string error;
    PackageSettings s = Sample(0);
    EXPECT_EQ(Count(MakeWingetManifest(s, {"https://e.com/S.exe", "00"}, error).Installer, "MinimumOSVersion"), 0u);
    s.MinWindows[0] = 10;
    s.MinWindows[2] = 17763;
    const WingetFiles files = MakeWingetManifest(s, {"https://e.com/S.exe", "00"}, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(Count(files.Installer, "  MinimumOSVersion: \"10.0.17763.0\"\n"), 2u) << files.Installer;
}

TEST(WingetManifest, RefusesWhatWingetCannotTake) {
    const struct {
        const char* What;
        void (*Spoil)(PackageSettings&);
        std::string Url;
        const char* Names;
    } cases[] = {
        {"no short description", [](PackageSettings& s) { s.ShortDescription.clear(); }, "https://e.com/S.exe",
         "SHORT_DESCRIPTION"},
        {"an application name of spaces", [](PackageSettings& s) { s.AppName = "   "; }, "https://e.com/S.exe", "APP_NAME"},
        {"a plain http address", [](PackageSettings&) {}, "http://e.com/S.exe", "https://"},
    };
    for (const auto& c : cases) {
        PackageSettings s = Sample(2);
        c.Spoil(s);
        std::string error;
        MakeWingetManifest(s, {c.Url, "00"}, error);
        EXPECT_NE(error.find(c.Names), std::string::npos) << c.What << ": " << error;
    }
}

TEST(WingetManifest, ShortDescriptionIsAPackageKeyTheInstallerDoesNotCarry) {
    const std::string ini = "APP_NAME=A\nAPP_FULL_NAME=A\nPUBLISHER=P\nVERSION=1\nEXECUTABLE=a.exe\n"
                            "SHORT_DESCRIPTION=Fetches: quills # and more\n";
    PackageSettings s;
    std::string error;
    ASSERT_TRUE(ParsePackageIni(ini, s, error)) << error;
    EXPECT_EQ(s.ShortDescription, "Fetches: quills # and more");
    EXPECT_EQ(CanonicalPackageIni(s).find("SHORT_DESCRIPTION"), std::string::npos);
    EXPECT_FALSE(ParsePackageIni(ini + "SHORT_DESCRIPTION=again\n", s, error));
}
