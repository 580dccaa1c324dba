// The uninstaller's own package, read from its file: the package's names and pictures when it
// carries a sound block, the built-in ones when it carries nothing, and a refusal when its block
// was cut short, altered or holds no configuration. The file is free again once it is read.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "pack/PackageBlock.h"
#include "pack/PackageIni.h"
#include "uninstaller/OwnPackage.h"
#include "uninstaller/UninstallerState.h"

using namespace uninstaller;
namespace fs = std::filesystem;

namespace {

// A 64-bit Windows program as the block reader sees it: headers and one section ending at 0x400.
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

std::string Config() {
    tav::pack::PackageSettings s;
    s.AppName = "Pictest";
    s.AppFullName = "Pictest Studio";
    s.Publisher = "Other Pictures Ltd";
    s.Executable = "Pictrun.exe";
    s.Version[0] = 2;
    return tav::pack::CanonicalPackageIni(s);
}

const std::string kLogo = "\x89PNG the package's logo";
const std::string kCover = "\x89PNG the package's cover " + std::string(3000, 'c');

std::string Packed(std::vector<std::pair<std::string, std::string>> parts) {
    return Program() + tav::pack::MakeBlock(parts, 0x400);
}

} // namespace

TEST(OwnPackage, ReadFromTheUninstallersOwnFile) {
    const fs::path file = fs::temp_directory_path() / "tav-own-package-test.exe";
    const std::string sound = Packed({{"CONF", Config()}, {"LOGO", kLogo}, {"COVR", kCover}});
    std::string altered = sound;
    altered[0x400 + 30] ^= 1;
    const std::string broken = "the package data is incomplete or altered";
    const struct {
        const char* what;
        std::string bytes;
        std::wstring refusal;  // empty: read
        bool carried;
    } cases[] = {
        {"a sound block", sound, L"", true},
        {"a build's own copy", Program(), L"", false},
        {"a package without pictures", Packed({{"CONF", Config()}}), L"", true},
        {"one byte altered", altered, std::wstring(broken.begin(), broken.end()), false},
        {"cut short", sound.substr(0, sound.size() - 40), std::wstring(broken.begin(), broken.end()), false},
        {"no configuration", Packed({{"LOGO", kLogo}}), std::wstring(broken.begin(), broken.end()), false},
        {"a configuration it cannot read", Packed({{"CONF", "APP_NAME=\"X\"\n"}}), L"its configuration: ", false},
    };
    State().AppOptions.AppName = L"FromTheReport";
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const std::wstring why = ReadOwnPackage(file.wstring());
        if (c.refusal.empty()) EXPECT_EQ(why, L"") << c.what;
        else EXPECT_EQ(why.substr(0, c.refusal.size()), c.refusal) << c.what << ": " << std::string(why.begin(), why.end());
        EXPECT_EQ(OwnPackage().Carried, c.carried) << c.what;
        EXPECT_EQ(WindowAppName(), c.carried ? L"Pictest" : L"FromTheReport") << c.what;
        if (c.carried) {
            EXPECT_EQ(OwnPackage().Settings.Publisher, "Other Pictures Ltd") << c.what;
            const bool pictures = c.bytes == sound;
            EXPECT_EQ(OwnPackage().Logo, pictures ? kLogo : "") << c.what;
            EXPECT_EQ(OwnPackage().Cover, pictures ? kCover : "") << c.what;
        }
        // The uninstall deletes Uninstall.exe and the copy deletes itself: nothing may hold it.
        EXPECT_TRUE(DeleteFileW(file.c_str())) << c.what << ": the file is still held, error " << GetLastError();
    }
    ReadOwnPackage(L"");
}
