// The packer's own resource writer on a small image: what it refuses to touch, and that a
// second run replaces its resources instead of piling them up.
#include <gtest/gtest.h>

#include <cstring>

#include "pack/PeResources.h"

using namespace tav::pack;

namespace {

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

constexpr size_t kOptional = 0x58, kDirectories = kOptional + 112, kSections = kOptional + 240;

// A 64-bit image with .text and .reloc (base relocations at 0x2000), no resources.
Bytes SmallImage() {
    Bytes image(0x600, 0);
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3C] = 0x40;
    std::memcpy(&image[0x40], "PE\0\0", 4);
    image[0x46] = 2;    // sections
    image[0x54] = 240;  // optional header size
    image[kOptional] = 0x0B;
    image[kOptional + 1] = 0x02;
    Put32(image, kOptional + 32, 0x1000);  // section alignment
    Put32(image, kOptional + 36, 0x200);   // file alignment
    Put32(image, kOptional + 56, 0x3000);  // size of image
    Put32(image, kOptional + 60, 0x200);   // size of headers
    Put32(image, kOptional + 108, 16);
    Put32(image, kDirectories + 5 * 8, 0x2000);
    Put32(image, kDirectories + 5 * 8 + 4, 0x10);
    const char* names[] = {".text", ".reloc"};
    for (uint32_t i = 0; i < 2; ++i) {
        const size_t row = kSections + 40 * i;
        std::memcpy(&image[row], names[i], std::strlen(names[i]));
        Put32(image, row + 8, 0x200);
        Put32(image, row + 12, 0x1000 * (i + 1));
        Put32(image, row + 16, 0x200);
        Put32(image, row + 20, 0x200 * (i + 1));
    }
    for (size_t i = 0x400; i < 0x600; ++i) image[i] = 0xEE;  // the relocations' bytes
    return image;
}

IconFile OneIcon() {
    IconFile icon;
    icon.Entries.push_back({16, 16, 0, 0, 1, 0, 32, 0, 8, 0, 0, 0, 0, 0, 0, 0});
    icon.Images.push_back({0x89, 'P', 'N', 'G', 1, 2, 3, 4});
    return icon;
}

} // namespace

TEST(PeResources, RefusesWhatItMustNotRewrite) {
    struct Case {
        const char* What;
        void (*Change)(Bytes&);
        const char* Says;
    } cases[] = {
        {"not a program", [](Bytes& b) { b[0] = 'X'; }, "not a Windows program"},
        {"signed", [](Bytes& b) { Put32(b, kDirectories + 4 * 8, 0x600); }, "a signed program"},
        {"data appended", [](Bytes& b) { b.push_back(1); }, "a program with data appended"},
        {"a section table cut off", [](Bytes& b) { b.resize(kSections + 50); }, "a damaged section table"},
    };
    for (const Case& c : cases) {
        Bytes image = SmallImage();
        c.Change(image);
        const Bytes before = image;
        const std::string why = AddVersionAndIcon(image, {"P", "C", "D", "", {1, 2, 3, 4}}, OneIcon());
        EXPECT_EQ(why.rfind(c.Says, 0), 0u) << c.What << ": said \"" << why << "\"";
        EXPECT_EQ(image, before) << c.What << ": the image was changed";
    }
}

TEST(PeResources, SecondRunReplacesItsResourcesAndKeepsTheRelocations) {
    Bytes once = SmallImage();
    ASSERT_EQ(AddVersionAndIcon(once, {"Product", "Company", "Setup", "(c)", {1, 2, 3, 4}}, OneIcon()), "");
    Bytes twice = once;
    ASSERT_EQ(AddVersionAndIcon(twice, {"Product", "Company", "Setup", "(c)", {1, 2, 3, 4}}, OneIcon()), "");
    // The first run added a section behind .reloc; the second finds it last and rewrites it in place.
    EXPECT_EQ(once, twice);
    EXPECT_EQ(once[0x46], 3);
    EXPECT_EQ(Get32(once, kDirectories + 5 * 8), 0x2000u) << "the relocations moved";
    EXPECT_EQ(Get32(once, kDirectories + 2 * 8), 0x3000u) << "resources where no section was";
    EXPECT_EQ(Get32(once, kOptional + 56), 0x4000u) << "size of image";
    EXPECT_EQ(Get32(once, PeChecksumOffset(once)), PeChecksum(once));
    EXPECT_TRUE(std::all_of(once.begin() + 0x400, once.begin() + 0x600, [](uint8_t b) { return b == 0xEE; }));

    // Another version replaces the first one's block rather than adding a second.
    Bytes other = once;
    ASSERT_EQ(AddVersionAndIcon(other, {"Product", "Company", "Setup", "(c)", {5, 6, 7, 8}}, OneIcon()), "");
    EXPECT_EQ(other.size(), once.size());
    EXPECT_NE(other, once);
}

TEST(PeResources, IconFilesItRefuses) {
    const Bytes good = [] {
        Bytes b{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 8, 0, 0, 0, 22, 0, 0, 0};
        const Bytes png{0x89, 'P', 'N', 'G', 1, 2, 3, 4};
        b.insert(b.end(), png.begin(), png.end());
        return b;
    }();
    IconFile icon;
    ASSERT_EQ(ParseIcon(good, icon), "");
    EXPECT_EQ(icon.Images.at(0).size(), 8u);
    struct Case {
        const char* What;
        void (*Change)(Bytes&);
        const char* Says;
    } cases[] = {
        {"a cursor", [](Bytes& b) { b[2] = 2; }, "not an icon file"},
        {"no images", [](Bytes& b) { b[4] = 0; }, "an icon file without images"},
        {"an image beyond the end", [](Bytes& b) { b.pop_back(); }, "a cut-off icon file"},
        {"more rows than bytes", [](Bytes& b) { b[4] = 9; }, "a cut-off icon file"},
        {"neither PNG nor bitmap", [](Bytes& b) { b[22] = 'X'; }, "an icon image that is neither PNG nor a bitmap"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.Change(bad);
        EXPECT_EQ(ParseIcon(bad, icon), c.Says) << c.What;
    }
}
