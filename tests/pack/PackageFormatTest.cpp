// The package the packer appends and the installer reads back: found behind any signature,
// refused whole when one byte is wrong or missing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pack/PackageBlock.h"
#include "pack/PackageIni.h"
#include "pack/Sha256.h"

using namespace tav::pack;

namespace {

// The smallest file the reader takes for a 64-bit Windows program: headers and one section
// whose raw data ends at 0x400.
std::string FakeImage() {
    // Offset 0x3C holds the header offset, 0x40. The PE signature stands there, the 20-byte file
    // header follows at 0x44, and the optional header begins at 0x58. Numbers are little-endian,
    // so setting a single byte is enough: magic 0x20B is 0x0B at 0x58 and 0x02 at 0x59.
    std::string image(0x400, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3C] = 0x40;
    std::memcpy(&image[0x40], "PE\0\0", 4);
    image[0x46] = 1;           // one section
    image[0x54] = 240;         // optional header size
    image[0x58] = 0x0B;        // PE32+ magic
    image[0x59] = 0x02;
    // The section table follows the optional header, at 0x58 + 240 = 0x148. Raw size is the field
    // at +16 and raw offset the one at +20. Writing 0x02 into the second byte of each gives 0x200,
    // so the section ends at 0x200 + 0x200 = 0x400, exactly the size of the image.
    const size_t section = 0x58 + 240;
    image[section + 17] = 0x02;  // raw size 0x200
    image[section + 21] = 0x02;  // raw data at 0x200
    return image;
}

// Parts holds offsets counted from the start of the body, as handed to BlockTail. The reader's
// AddedData gives offsets into the whole file instead, so the two are not interchangeable.
struct Packed {
    std::string File;
    std::vector<PackagePart> Parts;
};

// Lays the parts end to end behind the image, without gaps. For kParts that makes CONF 0..13, UNIN
// 13..3013 and PROG 3013..10013, relative to the body.
Packed Pack(const std::string& image, const std::vector<std::pair<std::string, std::string>>& parts) {
    Packed packed{image, {}};
    std::string body;
    for (const auto& [tag, bytes] : parts) {
        // The offset is taken before the bytes are appended, so body.size() is still the end of
        // the previous part.
        packed.Parts.push_back({tag, body.size(), bytes.size()});
        body += bytes;
    }
    // The digest has taken in the whole body before BlockTail receives it. Updating it later or in
    // another order would give a digest the reader refuses.
    Sha256 digest;
    digest.Update(body.data(), body.size());
    packed.File += body + BlockTail(packed.Parts, body.size(), image.size(), digest);
    return packed;
}

// Runs the reader over a file held in memory. Returns the reader's error text, which is empty when
// the block was accepted.
std::string Read(const std::string& file, AddedData& data) {
    return ReadAddedData(
        [&file](uint64_t offset, void* buffer, size_t size) {
            // The offset is tested first, so the subtraction cannot wrap below zero. Adding offset
            // and size instead could overflow on a damaged length.
            if (offset > file.size() || size > file.size() - offset) return false;
            std::memcpy(buffer, file.data() + offset, size);
            return true;
        },
        file.size(), data);
}

// Appends an Authenticode-like table after the data and points the security directory at it.
void AddSignatureTable(std::string& file, size_t tableSize) {
    // The offset must be taken before the table is appended. Data directories start 112 bytes into
    // a PE32+ optional header, 8 bytes each, and the security directory is number 4, hence + 32
    // for its file offset and + 36 for its size.
    const uint32_t at = static_cast<uint32_t>(file.size()), size = static_cast<uint32_t>(tableSize);
    std::memcpy(&file[0x58 + 112 + 32], &at, 4);
    std::memcpy(&file[0x58 + 112 + 36], &size, 4);
    file += std::string(tableSize, '\x5A');
}

const std::vector<std::pair<std::string, std::string>> kParts = {
    {"CONF", "APP_NAME=\"X\"\n"}, {"UNIN", std::string(3000, 'u')}, {"PROG", std::string(7000, 'p')}};

} // namespace

// Both ways: the processor's SHA instructions (where it has them) and the portable code.
TEST(Sha256, KnownDigests) {
    // The 56-byte text matters for padding: the end marker and the 8-byte length no longer fit
    // into its first 64-byte block, so a second one is needed.
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (bool instructions : {true, false}) {
        for (const auto& [text, hex] : cases) {
            Sha256 whole(instructions), pieces(instructions);
            whole.Update(text.data(), text.size());
            EXPECT_EQ(HexDigest(whole.Final()), hex) << text.size() << " bytes, instructions " << instructions;
            // Seven does not divide 64: nine pieces fill 63 bytes and the tenth crosses the block
            // boundary. For the empty text the loop never runs, so Final must work without any
            // Update.
            for (size_t at = 0; at < text.size(); at += 7) pieces.Update(text.data() + at, std::min<size_t>(7, text.size() - at));
            EXPECT_EQ(HexDigest(pieces.Final()), hex) << text.size() << " bytes in pieces of 7, instructions " << instructions;
        }
    }
}

// Every length around the block size, and many blocks in one call, give the portable code's digest.
TEST(Sha256, InstructionsAgreeWithThePortableCode) {
    if (!Sha256Accelerated()) GTEST_SKIP() << "this processor has no SHA instructions";
    std::string data(70000, '\0');
    uint32_t x = 12345;
    // Unsigned arithmetic wraps, which makes this a fixed sequence, the same on every run. The top
    // byte is taken because the low bits of such a generator repeat quickly.
    for (char& c : data) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    // 55 is the longest text whose padding still fits into one block (55 + 1 + 8 = 64) and 56 the
    // first that needs another; 119 = 64 + 55 is the same limit one block later.
    for (size_t size : {1u, 55u, 56u, 63u, 64u, 65u, 119u, 128u, 129u, 1000u, 4103u, 65536u, 70000u}) {
        Sha256 fast(true), portable(false);
        // Pieces that do not fall on block boundaries: the buffered tail and the bulk both count.
        for (size_t at = 0; at < size; at += 1001) {
            // 1001 is 15 blocks and 41 bytes, so each full piece moves the point where the next
            // begins within a block. Lengths up to 1000 go in with one call.
            fast.Update(data.data() + at, std::min<size_t>(1001, size - at));
            portable.Update(data.data() + at, std::min<size_t>(1001, size - at));
        }
        EXPECT_EQ(HexDigest(fast.Final()), HexDigest(portable.Final())) << size << " bytes";
    }
}

// The same package is read unsigned and signed, since a signature table moves the end of the file
// away from the end of the block.
TEST(PackageBlock, PartsAreFoundWhereTheyWereWritten_AlsoBehindASignatureTable) {
    for (bool signedFile : {false, true}) {
        Packed packed = Pack(FakeImage(), kParts);
        // 1024 bytes of image and 10013 of parts make 11037, five past a multiple of eight, so the
        // tail has to make up the difference.
        EXPECT_EQ(packed.File.size() % 8, 0u) << "a signature table must be able to follow at once";
        if (signedFile) AddSignatureTable(packed.File, 1024);
        AddedData data;
        ASSERT_EQ(Read(packed.File, data), "") << "signed: " << signedFile;
        EXPECT_EQ(data.Start, 0x400u);
        ASSERT_EQ(data.Parts.size(), kParts.size());
        for (size_t i = 0; i < kParts.size(); ++i) {
            const PackagePart* part = FindPart(data, kParts[i].first);
            ASSERT_NE(part, nullptr);
            // Offset counts from the start of the file here, so it can be used on the file
            // directly.
            EXPECT_EQ(packed.File.substr(part->Offset, part->Length), kParts[i].second);
        }
    }
}

// Rounding a file up to a multiple of eight adds at most seven bytes, which is the range tried.
TEST(PackageBlock, ZeroPaddingAfterTheTrailerIsTolerated) {
    for (size_t pad = 1; pad <= 7; ++pad) {
        Packed packed = Pack(FakeImage(), kParts);
        packed.File.append(pad, '\0');
        AddedData data;
        EXPECT_EQ(Read(packed.File, data), "") << pad << " bytes of padding";
    }
}

TEST(PackageBlock, AnyChangedOrMissingByteIsRefused) {
    const Packed packed = Pack(FakeImage(), kParts);
    const std::string broken = "the package data is incomplete or altered";
    // Every byte of the block, each changed on its own (the digest covers all, trailer included).
    for (size_t at = 0x400; at < packed.File.size(); at += (at < 0x500 || at > packed.File.size() - 200) ? 1 : 97) {
        // The loop goes byte by byte through the block's first 256 bytes, then in steps of 97, and
        // byte by byte again once it is within the last 200. Each round starts from a fresh copy,
        // so exactly one byte differs.
        std::string altered = packed.File;
        altered[at] = static_cast<char>(altered[at] ^ 0x01);
        AddedData data;
        EXPECT_EQ(Read(altered, data), broken) << "byte " << at << " changed";
    }
    // Cuts of 8 and 64 leave the file size a multiple of eight, so the size alone cannot give them
    // away.
    for (size_t cut : {1, 8, 64, 100, 5000}) {
        AddedData data;
        EXPECT_EQ(Read(packed.File.substr(0, packed.File.size() - cut), data), broken) << cut << " bytes cut";
    }
    AddedData data;
    EXPECT_EQ(Read(FakeImage(), data), broken) << "a stub with nothing appended";
    std::string signedButCut = packed.File;
    AddSignatureTable(signedButCut, 64);
    // Cutting 70 bytes takes the whole 64-byte table and the last 6 bytes of the block, while the
    // header still names the old end as the table's offset.
    signedButCut.resize(signedButCut.size() - 70);
    EXPECT_EQ(Read(signedButCut, data), broken) << "the signature table points past the end";
}

TEST(PackageIni, CanonicalTextReadsBackToTheSameSettings) {
    // The text mixes what an editor may leave: a byte order mark, both kinds of line end, spaces
    // around the equals sign, and values with and without quotes.
    PackageSettings s;
    std::string error;
    ASSERT_TRUE(ParsePackageIni("\xEF\xBB\xBF# comment\r\nAPP_NAME = Näme\r\nAPP_FULL_NAME=Full Näme\n"
                                "PUBLISHER=\" Spaced Publisher \"\nVERSION=7\nEXECUTABLE=a.exe\nINSTALL_SUPPORT=Both\nHAS_EULA=off\n"
                                "OPTION2=\"Quoted \"\"\" \nEXTENSION3=e=3\n"
                                "FILE_TYPE2=.qfx|Quill document\nPROTOCOL1=quillfetch\nADD_TO_PATH=bin\\tools\n",
                                s, error))
        << error;
    EXPECT_EQ(s.AppName, "Näme");
    EXPECT_EQ(s.Publisher, " Spaced Publisher ");
    EXPECT_EQ(s.Version[0], 7u);
    EXPECT_EQ(s.InstallSupport, 0);
    EXPECT_FALSE(s.HasEula);
    EXPECT_TRUE(s.EnableUninstaller) << "defaults as the shipped package's";
    EXPECT_TRUE(s.AllowCreateShortcut);
    EXPECT_FALSE(s.AllowOptions);
    // Only the outermost pair of quotes is taken off, after the trailing space; quotes inside stay
    // as written. OPTION2 lands at index 1, as the keys count from one.
    EXPECT_EQ(s.Options[1], "Quoted \"\"");
    // The line is split at its first equals sign, so later ones belong to the value.
    EXPECT_EQ(s.Extensions[2], "e=3");
    PackageSettings again;
    ASSERT_TRUE(ParsePackageIni(CanonicalPackageIni(s), again, error)) << error;
    // Writing the reread settings must give the same text again; a field lost or changed on the
    // way would show here.
    EXPECT_EQ(CanonicalPackageIni(again), CanonicalPackageIni(s));
    EXPECT_EQ(again.Publisher, s.Publisher);
    EXPECT_EQ(again.Options[1], s.Options[1]);
    EXPECT_EQ(again.FileTypes[1], ".qfx|Quill document");
    EXPECT_EQ(again.Protocols[0], "quillfetch");
    EXPECT_EQ(again.AddToPath, "bin\\tools");
}

// The languages a package offers and its captions per language travel in the canonical text; a
// package that names none keeps the bytes it had before.
TEST(PackageIni, LanguagesAndCaptionsPerLanguageReadBackAndRefuseWhatCouldNeverShow) {
    const std::string base = "APP_NAME=A\nAPP_FULL_NAME=A App\nPUBLISHER=P\nVERSION=1\nEXECUTABLE=a.exe\n";
    PackageSettings s;
    std::string error;
    ASSERT_TRUE(ParsePackageIni(base + "LANGUAGES=en, de,pt-BR\nOPTION1=Extras\nOPTION1.de=Zusätze\n"
                                       "EXTENSION3.pt-BR=Extensões\n",
                                s, error))
        << error;
    EXPECT_EQ(s.Languages, (std::vector<std::string>{"en", "de", "pt-BR"}));
    EXPECT_EQ(s.Options[0], "Extras");
    // Captions per language are keyed by the language code, then by the option's number less one.
    EXPECT_EQ(s.LocalOptions["de"][0], "Zusätze");
    EXPECT_EQ(s.LocalExtensions["pt-BR"][2], "Extensões");
    PackageSettings again;
    ASSERT_TRUE(ParsePackageIni(CanonicalPackageIni(s), again, error)) << error;
    EXPECT_EQ(CanonicalPackageIni(again), CanonicalPackageIni(s));
    EXPECT_EQ(again.Languages, s.Languages);
    EXPECT_EQ(again.LocalOptions, s.LocalOptions);
    EXPECT_EQ(again.LocalExtensions, s.LocalExtensions);

    PackageSettings plain;
    ASSERT_TRUE(ParsePackageIni(base, plain, error)) << error;
    EXPECT_EQ(CanonicalPackageIni(plain).find("LANGUAGES"), std::string::npos);

    // The last case carries no line number: its caption line is sound by itself and clashes only
    // with the language list.
    const struct {
        const char* Lines;
        const char* Error;
    } refused[] = {
        {"LANGUAGES=en,xx\n", "6: LANGUAGES: \"xx\" is not a language code of the installer"},
        {"LANGUAGES=de,fr,de\n", "6: LANGUAGES names de twice"},
        {"LANGUAGES=\n", "6: LANGUAGES: \"\" is not a language code"},
        {"OPTION1.xx=X\n", "6: unknown key \"OPTION1.xx\""},
        {"OPTION4.de=X\n", "6: unknown key \"OPTION4.de\""},
        {"OPTION1.de=A\nOPTION1.de=B\n", "7: OPTION1.de is set twice (first on line 6)"},
        {"LANGUAGES=en,fr\nEXTENSION1.de=X\n", "captions in de, which LANGUAGES does not name"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ParsePackageIni(base + c.Lines, s, error)) << c.Lines;
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix and lets the message go on after it.
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Lines << ": " << error;
    }
}
