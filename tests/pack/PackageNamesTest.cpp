// The names a package gives its application: one rule for the packer and both programs, and the
// packer refuses, naming the key, every name the programs could not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pack/PackageCheck.h"
#include "tests/pack/NameCases.h"
#include "utilities/AppNames.h"
#include "utilities/Utf8.h"

using namespace tav;
namespace fs = std::filesystem;

namespace {

std::string Narrow(const std::wstring& s) { return WideToUtf8(s); }

TPackageNames SoundNames() { return {L"Quillfetch", L"Quillfetch", L"Quillfetcher", L"TavrenSoftware", L"Quillrun.exe"}; }

// A package folder the packer accepts, with the given package.ini lines added or replacing theirs.
class PackageFolder {
public:
    explicit PackageFolder(const std::string& name) : Root(fs::temp_directory_path() / ("tav-names-" + name)) {
        fs::remove_all(Root);
        fs::create_directories(Root / "payload" / "docs");
        std::ofstream(Root / "payload" / "App.exe") << "app";
        std::ofstream(Root / "payload" / "docs" / "readme.txt") << "doc";
    }
    ~PackageFolder() { fs::remove_all(Root); }

    // Each line KEY="value" replaces the base's line of that key.
    std::optional<pack::PackageProblem> Check(const std::vector<std::pair<std::string, std::string>>& set) {
        std::vector<std::pair<std::string, std::string>> lines = {
            {"APP_NAME", "Refusal"}, {"APP_FULL_NAME", "Refusal Test"}, {"PUBLISHER", "Tests"},
            {"VERSION", "1.0"},      {"EXECUTABLE", "App.exe"},        {"HAS_EULA", "OFF"}};
        for (const auto& [key, value] : set) {
            bool replaced = false;
            for (auto& line : lines)
                if (line.first == key) line.second = value, replaced = true;
            if (!replaced) lines.emplace_back(key, value);
        }
        std::ofstream ini(Root / "package.ini", std::ios::binary | std::ios::trunc);
        for (const auto& [key, value] : lines) ini << key << "=\"" << value << "\"\n";
        ini.close();
        pack::CheckedPackage package;
        auto problem = pack::CheckPackage(Root, package);
        Settings = package.Settings;
        return problem;
    }

    fs::path Root;
    pack::PackageSettings Settings;
};

} // namespace

// Every refused name of the table is refused by the rule itself, or, when it is a sound name,
// by the longest path the install would make of it; sound names pass both.
TEST(AppNames, TheOneRuleRefusesEachNameOfTheTable) {
    for (const auto& c : testcases::kRefusedNames) {
        const std::wstring value = Utf8ToWide(c.Value);
        const std::string label = std::string(c.Key) + "=\"" + c.Value.substr(0, 40) + "\"";
        const std::wstring problem = AppNameProblem(value);
        if (!c.PathOnly) {
            EXPECT_NE(Narrow(problem).find(c.Why), std::string::npos) << label << ": got \"" << Narrow(problem) << "\"";
            continue;
        }
        EXPECT_EQ(problem, L"") << label << " is a sound name on its own";
        TPackageNames names = SoundNames();
        const std::string key = c.Key;
        (key == "APP_NAME" ? names.AppName : key == "APP_ID" ? names.AppId : names.AppFullName) = value;
        const std::string path = Narrow(PackagePathProblem(names));
        EXPECT_EQ(path.rfind(key + ":", 0), 0u) << label << ": got \"" << path << "\"";
        EXPECT_NE(path.find(c.Why), std::string::npos) << label << ": got \"" << path << "\"";
    }
    for (const wchar_t* sound : {L"Quillfetch", L"Tavren Software", L"Wordpad 2.1", L"\u00c4rger-frei (x64)", L"a.b",
                                 L"Acme, Inc", L"con2", L"COM10"})
        EXPECT_EQ(AppNameProblem(sound), L"") << Narrow(sound);
    TPackageNames longest = SoundNames();
    longest.AppName = std::wstring(159, L'q');  // the longest name a shortcut in any profile can have
    EXPECT_EQ(PackagePathProblem(longest), L"");
    longest.AppName += L'q';
    EXPECT_NE(PackagePathProblem(longest), L"");
    EXPECT_EQ(PackagePathProblem(SoundNames()), L"");
}

TEST(AppNames, APublishersNameBecomesAFolderName) {
    const struct {
        const wchar_t* publisher;
        const wchar_t* folder;
    } cases[] = {
        {L"Tavren Software", L"TavrenSoftware"},
        {L"Acme Tools, Inc.", L"AcmeToolsInc"},
        {L"A/B: C*", L"ABC"},
        {L"A-B_C.D", L"A-B_C.D"},
        {L"...Dots...Co...", L"Dots.Co"},
        {L" %Evil% ", L"Evil"},
        {L"\"Q\" <R> | S?", L"QRS"},
        {L"\u00c4rger & S\u00f6hne GmbH", L"\u00c4rgerS\u00f6hneGmbH"},
        {L"CON", L""},
        {L"<>|", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderSafeName(c.publisher), c.folder) << Narrow(c.publisher);
        if (*c.folder) {
            EXPECT_EQ(AppNameProblem(c.folder), L"") << Narrow(c.folder);
        }
    }
}

TEST(AppNames, TheInstallersOwnFilesAreKnownInAnyCase) {
    for (const wchar_t* own : {L"Uninstall.exe", L"UNINSTALL.EXE", L"installreport.ini", L"InstallManifest.txt",
                               L"InstallJournal.TXT"})
        EXPECT_TRUE(IsInstallerOwnName(own)) << Narrow(own);
    for (const wchar_t* other : {L"Uninstall.exe.bak", L"Uninstaller.exe", L"InstallReport.txt", L"App.exe"})
        EXPECT_FALSE(IsInstallerOwnName(other)) << Narrow(other);
}

// The packer's whole check of a package folder refuses each name of the table in package.ini,
// in a line that names the key.
TEST(PackageCheck, RefusesEveryNameTheProgramsCouldNotHold) {
    PackageFolder folder("table");
    ASSERT_FALSE(folder.Check({})) << "the base package is sound";
    for (const auto& c : testcases::kRefusedNames) {
        const std::string label = std::string(c.Key) + "=\"" + c.Value.substr(0, 40) + "\"";
        const auto problem = folder.Check({{std::string(c.Key), c.Value}});
        ASSERT_TRUE(problem) << label << " was let through";
        EXPECT_NE(problem->File.find("package.ini"), std::string::npos) << label << ": " << problem->File;
        EXPECT_NE(problem->Message.find(c.Key), std::string::npos) << label << ": " << problem->Message;
        EXPECT_NE(problem->Message.find(c.Why), std::string::npos) << label << ": " << problem->Message;
    }
}

TEST(PackageCheck, IdentityAndPublishersFolderDefaultFromTheNameAndThePublisher) {
    PackageFolder folder("defaults");
    ASSERT_FALSE(folder.Check({{"PUBLISHER", "Acme Tools, Inc."}}));
    EXPECT_EQ(folder.Settings.AppId, "Refusal");
    EXPECT_EQ(folder.Settings.PublisherFolder, "AcmeToolsInc");
    ASSERT_FALSE(folder.Check({{"APP_ID", "AcmeRefusal"}, {"PUBLISHER_FOLDER", "Acme"}}));
    EXPECT_EQ(folder.Settings.AppId, "AcmeRefusal");
    EXPECT_EQ(folder.Settings.PublisherFolder, "Acme");
    pack::PackageSettings again;
    std::string error;
    ASSERT_TRUE(pack::ParsePackageIni(pack::CanonicalPackageIni(folder.Settings), again, error)) << error;
    EXPECT_EQ(again.AppId, "AcmeRefusal") << "the installer reads what the packer resolved";
    EXPECT_EQ(again.PublisherFolder, "Acme");

    auto problem = folder.Check({{"PUBLISHER", "<...>"}});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, "PUBLISHER \"<...>\" gives no folder name the programs can hold: set PUBLISHER_FOLDER");
    ASSERT_TRUE(problem = folder.Check({{"PUBLISHER", std::string(300, 'p')}})) << "too long a folder name";
    EXPECT_EQ(problem->Message.rfind("PUBLISHER \"ppp", 0), 0u) << problem->Message;
    ASSERT_FALSE(folder.Check({{"PUBLISHER", std::string(300, 'p')}, {"PUBLISHER_FOLDER", "P"}}));
    // Without a record the uninstaller could not tell a data folder outside the maker's folder is its own.
    problem = folder.Check({{"ADD_RECORD_TO_REGISTRY", "OFF"}});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message.rfind("PUBLISHER_FOLDER \"Tests\" needs ADD_RECORD_TO_REGISTRY=ON", 0), 0u) << problem->Message;
    EXPECT_FALSE(folder.Check({{"ADD_RECORD_TO_REGISTRY", "OFF"}, {"PUBLISHER_FOLDER", "TavrenSoftware"}}));
}

// A payload file the installer would write over at the install folder's top: refused in any
// letter case; the same name deeper down is the application's own.
TEST(PackageCheck, RefusesThePayloadFilesTheInstallerWritesItself) {
    for (const char* own : {"Uninstall.exe", "installreport.INI", "InstallManifest.txt", "INSTALLJOURNAL.TXT"}) {
        PackageFolder folder("own");
        std::ofstream(folder.Root / "payload" / own) << "x";
        const auto problem = folder.Check({});
        ASSERT_TRUE(problem) << own;
        EXPECT_EQ(problem->File, (folder.Root / "payload" / own).string());
        EXPECT_EQ(problem->Message.rfind("the installer writes a file of this name into the install folder itself", 0), 0u)
            << problem->Message;
    }
    PackageFolder deeper("deeper");
    std::ofstream(deeper.Root / "payload" / "docs" / "Uninstall.exe") << "x";
    EXPECT_FALSE(deeper.Check({}));
}
