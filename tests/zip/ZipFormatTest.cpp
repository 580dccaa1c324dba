/*
 * Checks how the extractor reads the ZIP format itself, first with archives it must refuse and
 * then with less common forms it must accept. The refusals are tables of cases, each with a piece
 * of the expected reason, so that an archive failing for some other cause is noticed. Build
 * normally writes consistent archives, and the With... calls put one chosen value or piece of data
 * out of step. The later tests cover ZIP64 records, large entry counts and offsets, and the
 * encodings of names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/zip/Sandbox.h"
#include "tests/zip/ZipWriter.h"

using namespace ziptest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The repeated word lets both compressors shrink it. The size cases record one byte more or less
// than its length.
const std::string kText = "Some text that compresses: text text text text text text text text.\n";

// Changes its own copy, so the caller's archive stays intact for the next case. The position must
// lie inside the string.
std::string WithByte(std::string bytes, size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

} // namespace

TEST(ZipFormat, DamagedUnsupportedAndTruncatedArchivesFail) {
    const std::string good = Build({Entry("a.txt", kText), Entry("b.txt", kText, 0)});
    struct Case {
        const char* what;
        std::string archive;
        const wchar_t* reason;
    };
    // Several cases look alike but need different reasons. Extra bytes behind a finished Deflate
    // stream are a size error, while a stream cut short is damage. A file that begins like an
    // archive but lacks its end is truncated, while plain text or an empty file is no archive at
    // all. Cutting 22 bytes removes exactly the end record, as Build writes no comment. A count of
    // 0xFFFF refers the reader to a ZIP64 record, which is absent there.
    const Case cases[] = {
        {"wrong CRC, stored", Build({Entry("a", kText, 0).WithCrc(1)}), L"CRC"},
        {"wrong CRC, deflated", Build({Entry("a", kText).WithCrc(1)}), L"CRC"},
        {"recorded size too small", Build({Entry("a", kText).WithSize(kText.size() - 1)}), L"size"},
        {"recorded size too large", Build({Entry("a", kText).WithSize(kText.size() + 1)}), L"size"},
        {"stored sizes differ", Build({Entry("a", kText, 0).WithSize(5)}), L"damaged"},
        {"not Deflate data", Build({Entry("a", kText).WithCompressed(std::string(40, '\xFF'))}), L"damaged"},
        {"Deflate data cut short",
         Build({Entry("a", kText).WithCompressedSize(Deflate(kText).size() - 3)}), L"damaged"},
        {"bytes after the Deflate data",
         Build({Entry("a", kText).WithCompressed(Deflate(kText) + "tail")}), L"size"},
        {"data reaching into the directory",
         Build({Entry("a", kText).WithCompressedSize(5000)}), L"damaged"},
        {"entries sharing their data",
         Build({Entry("a", kText, 0), Entry("b", kText, 0).WithOffset(0)}), L"damaged"},
        {"encrypted", Build({Entry("a", kText).WithFlags(1)}), L"encrypted"},
        {"bzip2", Build({Entry("a", kText, 12)}), L"unsupported compression method (12)"},
        {"a Unix link", Build({Entry("a", "/etc/passwd", 0).WithHost(0x031E, 0120777u << 16)}), L"link"},
        {"more entries recorded than there are", Build({Entry("a", kText)}, Options().WithCount(2)), L"damaged"},
        {"ZIP64 sizes without their field",
         Build({Entry("a", kText).WithSize(0xFFFFFFFF)}), L"damaged"},
        {"saturated count without ZIP64 record", Build({Entry("a", kText)}, Options().WithCount(0xFFFF)), L"damaged"},
        {"split archive", Build({Entry("a", kText)}, Options().WithDisk(1)), L"split"},
        {"local header signature", WithByte(good, 0, 'X'), L"damaged"},
        {"directory signature", WithByte(good, good.find("PK\x01\x02"), 'X'), L"damaged"},
        {"not an archive", "just some text, no archive here", L"not a ZIP archive"},
        {"empty file", "", L"not a ZIP archive"},
        {"cut by one byte", good.substr(0, good.size() - 1), L"truncated"},
        {"cut before the end record", good.substr(0, good.size() - 22), L"truncated"},
        {"cut in the middle", good.substr(0, good.size() / 2), L"truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        auto result = box.Extract(c.archive, 2);
        EXPECT_FALSE(result.Success);
        EXPECT_THAT(result.Reason, HasSubstr(c.reason));
        // Even after a failure, Placed may name only what really exists, as a caller would use it
        // to clean up.
        for (const auto& name : result.Placed) EXPECT_TRUE(fs::exists(box.Dest() / name)) << name;
    }
}

TEST(ZipFormat, DamagedZstdEntriesFail) {
    // Build compresses the same text with the same call, so this frame's size gives the right
    // places to cut or change the entry's data.
    const std::string frame = Zstd(kText);
    // Single-segment frames ask for a window of their content's size: 3 MB is over the limit.
    const std::string large(3u << 20, 'z');
    struct Case {
        const char* what;
        std::string archive;
        const wchar_t* reason;
    };
    // For the changed byte only the entry's name is expected in the reason, because either the
    // decoder or the CRC check may notice it first. Bytes after a frame count as damage here,
    // unlike after Deflate data, since the decoder looks for another frame there.
    const Case cases[] = {
        {"wrong CRC", Build({Entry("a", kText, 93).WithCrc(1)}), L"CRC"},
        {"a frame decoding beyond the recorded size", Build({Entry("a", kText, 93).WithSize(kText.size() - 1)}),
         L"size"},
        {"a frame ending before the recorded size", Build({Entry("a", kText, 93).WithSize(kText.size() + 1)}),
         L"size"},
        {"frame cut short", Build({Entry("a", kText, 93).WithCompressedSize(frame.size() - 3)}), L"damaged"},
        {"frame without its last byte",
         Build({Entry("a", kText, 93).WithCompressed(frame.substr(0, frame.size() - 1))}), L"damaged"},
        {"no frame at all", Build({Entry("a", kText, 93).WithCompressed("")}), L"damaged"},
        {"not zstd data", Build({Entry("a", kText, 93).WithCompressed(std::string(40, '\xFF'))}), L"damaged"},
        {"a changed byte inside the frame",
         Build({Entry("a", kText, 93).WithCompressed(WithByte(frame, frame.size() / 2, '\x7F'))}), L"\"a\""},
        {"bytes after the frame", Build({Entry("a", kText, 93).WithCompressed(frame + "tail")}), L"damaged"},
        {"data reaching into the directory", Build({Entry("a", kText, 93).WithCompressedSize(5000)}), L"damaged"},
        {"a window over 2 MB", Build({Entry("big", large, 93).WithCompressed(Zstd(large, 22))}), L"more memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        auto result = box.Extract(c.archive, 2);
        EXPECT_FALSE(result.Success);
        EXPECT_THAT(result.Reason, HasSubstr(c.reason));
        // Nothing beyond the recorded size reaches the disk.
        if (fs::exists(box.Dest() / "a")) {
            // One bound serves the whole table. It holds even where the recorded size is one byte
            // more than the text, and the large case has no file of this name.
            EXPECT_LE(fs::file_size(box.Dest() / "a"), kText.size());
        }
    }
}

TEST(ZipFormat, Zip64RecordsAndFieldsAreRead) {
    Sandbox box;
    // The sizes are small, so it is the 0xFFFFFFFF markers that must send the reader to the ZIP64
    // fields. c.txt keeps ordinary fields, which shows that both kinds can stand in one directory.
    auto result = box.Extract(Build({Entry("big/a.txt", kText).WithZip64(),
                                     Entry("b.bin", "stored", 0).WithZip64(),
                                     Entry("c.txt", kText)},
                                    Options().WithZip64End()), 2);
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_EQ(ReadAll(box.Dest() / "big" / "a.txt"), kText);
    EXPECT_EQ(ReadAll(box.Dest() / "b.bin"), "stored");
    EXPECT_EQ(ReadAll(box.Dest() / "c.txt"), kText);
}

TEST(ZipFormat, MoreThan65535Entries) {
    // Entries of one name keep the file system work small; the directory still has them all.
    std::vector<Entry> entries(70000, Entry("many/same.txt", "x", 0));
    // The last entry of a name wins, so finding this content proves the directory was read to its
    // end. A count cut to 16 bits would stop at 70000 - 65536 = 4464 entries and leave "x".
    entries.back().data = "last";
    Sandbox box;
    auto result = box.Extract(Build(entries, Options().WithZip64End()));
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_THAT(result.Placed, ElementsAre(L"many", Native(L"many/same.txt")));
    EXPECT_EQ(ReadAll(box.Dest() / "many" / "same.txt"), "last");
}

TEST(ZipFormat, EntriesBeyondFourGibibytes) {
    // 9 * 2^29 is 4831838208, above the 4294967296 where 32-bit offsets end, so both the entry and
    // the directory need 64-bit offsets.
    const uint64_t gap = 9ull << 29;  // 4.5 GiB of hole before the first entry
    Sandbox box;
    const std::string bytes = Build({Entry("far/away.txt", kText).WithZip64()}, Options().WithZip64End().WithGap(gap));
    // The size is compared as well, so a file system that cannot hold such a file leads to a skip
    // and not to a failure.
    if (!WriteArchive(box.Archive().wstring(), bytes, gap) || fs::file_size(box.Archive()) != gap + bytes.size())
        GTEST_SKIP() << "cannot write a file this large here";
    auto result = tav::ExtractZipArchive(box.Archive().wstring(), box.Dest().wstring(), 1);
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_EQ(ReadAll(box.Dest() / "far" / "away.txt"), kText);
}

TEST(ZipFormat, NamesInUtf8CodePage437AndUnicodePathFields) {
    Sandbox box;
    // Flag 0x0800 marks a UTF-8 name; without it byte 0x84 is read as code page 437, where it is
    // ä. A Unicode path field counts only if its CRC fits the stored name: _ber.txt fits, while
    // the field on plain.txt was made for other.txt and is ignored. The first literal is split
    // because the b and e after \x9C would otherwise be read as hex digits.
    auto result = box.Extract(Build({
        Entry("\xC3\x9C" "ber.txt", "utf8").WithFlags(0x0800),
        Entry("\x84" "ra.txt", "cp437"),
        Entry("_ber.txt", "extra").WithCentralExtra(UnicodePathExtra("_ber.txt", "\xC3\xA9t\xC3\xA9.txt")),
        Entry("plain.txt", "stale").WithCentralExtra(UnicodePathExtra("other.txt", "ignored.txt")),
    }));
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_THAT(Tree(box.Dest()), ElementsAre(L"plain.txt", L"\u00DCber.txt", L"\u00E4ra.txt", L"\u00E9t\u00E9.txt"));
    EXPECT_EQ(ReadAll(box.Dest() / u8"\u00E9t\u00E9.txt"), "extra");

    // Byte 0xFF cannot occur in UTF-8, so a name flagged as UTF-8 must be refused and not read in
    // another encoding.
    result = box.Extract(Build({Entry("bad\xFF.txt", "x").WithFlags(0x0800)}));
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"UTF-8"));
}
