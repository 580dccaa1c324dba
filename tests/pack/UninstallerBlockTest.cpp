// The uninstaller's own package block: what the packer appends to it reads back part for part,
// and a program that carries nothing is told apart from one whose block was cut or altered.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pack/PackageBlock.h"
#include "pack/UninstallerBlock.h"

using namespace tav::pack;
namespace fs = std::filesystem;

namespace {

// A 64-bit Windows program as the reader sees it: headers and one section whose raw data ends at 0x400.
std::string Program() {
    std::string image(0x400, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3C] = 0x40;
    std::memcpy(&image[0x40], "PE\0\0", 4);
    image[0x46] = 1;
    image[0x54] = 240;
    image[0x58] = 0x0B;
    image[0x59] = 0x02;
    image[0x58 + 240 + 17] = 0x02;
    image[0x58 + 240 + 21] = 0x02;
    return image;
}

void AddSignatureTable(std::string& file) {
    const uint32_t at = static_cast<uint32_t>(file.size()), size = 64;
    std::memcpy(&file[0x58 + 112 + 32], &at, 4);
    std::memcpy(&file[0x58 + 112 + 36], &size, 4);
    file += std::string(size, '\x5A');
}

ReadAt Reader(const std::string& file) {
    return [&file](uint64_t offset, void* buffer, size_t size) {
        if (offset > file.size() || size > file.size() - offset) return false;
        std::memcpy(buffer, file.data() + offset, size);
        return true;
    };
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class UninstallerBlock : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tav-uninstaller-block-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(dir / "Uninstall.exe", Program());
        WriteFile(dir / "logo.png", "\x89PNG logo bytes");
        WriteFile(dir / "cover.png", std::string("\x89PNG cover ") + std::string(5000, 'c'));
        package.Settings.AppName = "Pictest";
        package.Settings.AppFullName = "Picture Test";
        package.Settings.Publisher = "Other Publisher";
        package.Settings.Executable = "pic.exe";
        package.Settings.HelpLink = "https://example.invalid/help";
        package.Settings.Version[0] = 2;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    CheckedPackage package;
};

} // namespace

TEST(PackageBlock, ACopyThatCarriesNothingIsToldApartFromACutOrAlteredBlock) {
    const std::string block = MakeBlock({{"CONF", "APP_NAME=X\n"}, {"LOGO", std::string(300, 'l')}}, 0x400);
    std::string signedBare = Program();
    AddSignatureTable(signedBare);
    std::string signedPacked = Program() + block;
    AddSignatureTable(signedPacked);
    const struct {
        const char* what;
        std::string file;
        bool carries;
        bool sound;
    } cases[] = {
        {"a build's own program", Program(), false, false},
        {"a build's own program, signed", signedBare, false, false},
        {"a packed program", Program() + block, true, true},
        {"a packed program, signed", signedPacked, true, true},
        {"a block cut short", Program() + block.substr(0, block.size() - 10), true, false},
        {"a block's trailer cut away", Program() + block.substr(0, block.size() - 64), true, false},
        {"a few stray bytes", Program() + "xyz", true, false},
        {"no program at all", std::string(2000, 'z'), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CarriesAddedData(Reader(c.file), c.file.size()), c.carries) << c.what;
        AddedData data;
        EXPECT_EQ(ReadAddedData(Reader(c.file), c.file.size(), data).empty(), c.sound) << c.what;
    }
}

TEST_F(UninstallerBlock, TheProgramIsFollowedByItsPackagesConfigurationAndPictures) {
    package.Logo = dir / "logo.png";
    package.Cover = dir / "cover.png";
    ASSERT_EQ(WriteUninstallerWithBlock(dir / "Uninstall.exe", package, dir / "out.exe"), "");
    const std::string out = ReadFile(dir / "out.exe");
    ASSERT_EQ(out.substr(0, 0x400), Program()) << "the program's own bytes come first, unchanged";
    EXPECT_EQ(out.size() % 8, 0u) << "a signature table must be able to follow at once";
    AddedData data;
    ASSERT_EQ(ReadAddedData(Reader(out), out.size(), data), "");
    EXPECT_EQ(data.Start, 0x400u);
    const std::pair<const char*, std::string> want[] = {
        {kPartConfig, CanonicalPackageIni(package.Settings)},
        {kPartLogo, ReadFile(dir / "logo.png")},
        {kPartCover, ReadFile(dir / "cover.png")},
    };
    for (const auto& [tag, bytes] : want) {
        const PackagePart* part = FindPart(data, tag);
        ASSERT_NE(part, nullptr) << tag;
        EXPECT_EQ(out.substr(part->Offset, part->Length), bytes) << tag;
    }
    PackageSettings again;
    std::string error;
    ASSERT_TRUE(ParsePackageIni(out.substr(FindPart(data, kPartConfig)->Offset, FindPart(data, kPartConfig)->Length),
                                again, error))
        << error;
    EXPECT_EQ(again.AppName, "Pictest");
    EXPECT_EQ(again.Publisher, "Other Publisher");
    EXPECT_EQ(again.HelpLink, "https://example.invalid/help");
    EXPECT_EQ(FindPart(data, kPartUninstaller), nullptr) << "the uninstaller does not carry itself";
    EXPECT_EQ(FindPart(data, kPartProgram), nullptr) << "nor the payload";

    // A package without pictures: the configuration alone, so that the window shows none.
    package.Logo.reset();
    package.Cover.reset();
    ASSERT_EQ(WriteUninstallerWithBlock(dir / "Uninstall.exe", package, dir / "bare.exe"), "");
    const std::string bare = ReadFile(dir / "bare.exe");
    ASSERT_EQ(ReadAddedData(Reader(bare), bare.size(), data), "");
    EXPECT_NE(FindPart(data, kPartConfig), nullptr);
    EXPECT_EQ(FindPart(data, kPartLogo), nullptr);
    EXPECT_EQ(FindPart(data, kPartCover), nullptr);
}

// The block must follow the program itself: after a signature it would lie outside what the
// reader and the signature look at, and a second block would only hide the first.
TEST_F(UninstallerBlock, AnUninstallerThatCarriesDataAlreadyIsRefused) {
    std::string signedProgram = Program();
    AddSignatureTable(signedProgram);
    const std::pair<const char*, std::string> inputs[] = {
        {"signed", signedProgram},
        {"packed before", Program() + MakeBlock({{"CONF", "x"}}, 0x400)},
        {"not a program", "MZ but nothing more"},
    };
    for (const auto& [what, bytes] : inputs) {
        WriteFile(dir / "input.exe", bytes);
        const std::string why = WriteUninstallerWithBlock(dir / "input.exe", package, dir / "out.exe");
        EXPECT_NE(why, "") << what;
        EXPECT_NE(why.find("input.exe"), std::string::npos) << what << ": names the file: " << why;
    }
    EXPECT_NE(WriteUninstallerWithBlock(dir / "missing.exe", package, dir / "out.exe"), "");
}
