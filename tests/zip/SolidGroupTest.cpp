// Solid groups: files whose data is one zstd stream that starts in the group's first entry. The
// members come out whole and checked, whatever part of the group is wanted, and a group that lies
// about its stream or its members fails before its bytes can reach a file they do not belong to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zstd.h>

#include "pack/LzmaEncode.h"
#include "tests/zip/Sandbox.h"
#include "tests/zip/ZipWriter.h"
#include "zip/LzmaOptions.h"
#include "zip/SolidGroup.h"

using namespace ziptest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The seed shifts the line numbers (1, 8, 15... for seed 1; 2, 9, 16... for seed 2), so members
// differ and bytes placed in the wrong file are noticed.
std::string Text(int seed, size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "line " + std::to_string((i * 7 + seed) % 101) + " of a member\n";
    text.resize(size);
    return text;
}

// A ZIP extra field: two bytes of id, two of length, then the codec, the member count with its
// lowest byte first, and the codec's options. The length covers what follows it: 5 without
// options, 10 with the five bytes of LZMA options. Its high byte is fixed at 0, so the options may
// have at most 250 bytes.
std::string Field(size_t count, uint8_t codec = tav::kSolidZstd, const std::string& options = {}) {
    std::string f{'\x54', '\x56', static_cast<char>(5 + options.size()), '\x00', static_cast<char>(codec)};
    for (int i = 0; i < 4; ++i) f += static_cast<char>(count >> (8 * i));
    return f + options;
}

std::string Bytes(const tav::LzmaOptions& options) {
    const auto bytes = tav::ToBytes(options);
    return {bytes.begin(), bytes.end()};
}

// The dictionary of 1 MiB is larger than the 370005 bytes of kFirst, so matches may reach back
// across all its members.
const tav::LzmaOptions kLzma{.X86 = false, .DictionarySize = 1 << 20};

std::string Concatenated(const Files& files) {
    std::string all;
    for (const auto& file : files) all += file.second;
    return all;
}

// The members as the packer writes them; `stream` replaces the one made of their contents.
std::vector<Entry> Group(const Files& files, std::optional<std::string> stream = {}) {
    std::vector<Entry> entries;
    for (size_t i = 0; i < files.size(); ++i) {
        Entry e(files[i].first, files[i].second, tav::kMethodSolid);
        // The first member carries the stream of all contents, joined in entry order; the others
        // have no data of their own and are found by counting sizes through the decoded stream.
        e.WithCompressed(i == 0 ? stream.value_or(Zstd(Concatenated(files))) : std::string());
        // Only the first member has the field, and its count includes that member and empty ones.
        if (i == 0) e.WithCentralExtra(Field(files.size()));
        entries.push_back(e);
    }
    return entries;
}

// The same as one raw LZMA2 stream with `options` (the group field says `named`, when given).
std::vector<Entry> LzmaGroup(const Files& files, const tav::LzmaOptions& options = kLzma,
                             std::optional<std::string> stream = {}, std::optional<std::string> named = {}) {
    auto entries = Group(files, stream.value_or(*tav::pack::LzmaEncode(Concatenated(files), options)));
    // Group has set a field that names zstd; this gives the LZMA2 codec and its options. `named`
    // changes only what the field says, not how the stream was made, so a test can let the two
    // disagree.
    entries[0].WithCentralExtra(Field(files.size(), tav::kSolidLzma2, named.value_or(Bytes(options))));
    return entries;
}

// Keeps the order of both lists, which matters: a group is its first entry and the ones directly
// after it.
std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A frame that records no size and asks for a window of 2^windowLog.
std::string LargeWindowFrame(const std::string& data, int windowLog) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLog);
    // Without a recorded size the frame header has to state the window itself, which is what the
    // extractor is to judge.
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    std::string out(ZSTD_compressBound(data.size()) + 64, '\0');
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    ZSTD_inBuffer input{data.data(), data.size(), 0};
    // Fed before it is ended: the compressor cannot learn the size and shrink the window.
    ZSTD_compressStream2(context, &output, &input, ZSTD_e_continue);
    ZSTD_inBuffer none{nullptr, 0, 0};
    // Empty input with ZSTD_e_end writes out what is buffered and closes the frame.
    ZSTD_compressStream2(context, &output, &none, ZSTD_e_end);
    ZSTD_freeCCtx(context);
    out.resize(output.pos);
    return out;
}

// Holds an empty member between two others, members in different folders, and a last one of just 5
// bytes, "line ", whose size the lying groups below change by one.
const Files kFirst = {{"a/one.txt", Text(1, 70000)}, {"a/empty.txt", ""}, {"b/two.txt", Text(2, 300000)},
                      {"three.txt", Text(3, 5)}};
const Files kSecond = {{"b/four.dll", Text(4, 90000)}, {"b/five.dll", Text(5, 1000)}};

} // namespace

TEST(SolidGroup, MembersComeOutWholeBesideOrdinaryEntriesOnAnyNumberOfWorkers) {
    // An ordinary folder and file, then an LZMA2 group of four and a zstd group of two directly
    // behind each other, so the count alone tells where the first ends.
    const std::string archive =
        Build(std::vector<Entry>{Entry("a/"), Entry("loose.txt", Text(9, 4000))} + LzmaGroup(kFirst) + Group(kSecond));
    for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        // A new sandbox for each worker count, so files of the first run cannot satisfy the
        // second.
        Sandbox box;
        const auto result = box.Extract(archive, workers);
        ASSERT_TRUE(result.Success) << std::string(result.Reason.begin(), result.Reason.end());
        for (const auto& [name, content] : kFirst) EXPECT_EQ(ReadAll(box.Dest() / name), content) << name;
        for (const auto& [name, content] : kSecond) EXPECT_EQ(ReadAll(box.Dest() / name), content) << name;
        EXPECT_EQ(result.Placed.size(), 2u + 6u + 1u);  // a, b; the members; loose.txt
    }
}

TEST(SolidGroup, MembersLeftOutOrNamedAgainArePassedOverNotWritten) {
    // b/two.txt comes again later, loose: the later entry wins, its group copy is decoded and dropped.
    const std::string archive = Build(LzmaGroup(kFirst) + std::vector<Entry>{Entry("b/two.txt", "the later one")});
    Sandbox box;
    // Called directly because Sandbox::Extract takes no filter. The filter leaves out a/one.txt,
    // the member that holds the stream: its 70000 bytes still have to be decoded to reach the
    // wanted ones behind it.
    const auto result = tav::ExtractZipArchive(
        [&] {
            // Writing inside the argument makes sure the archive exists before the extractor
            // starts.
            WriteAll(box.Archive(), archive);
            return box.Archive().wstring();
        }(),
        box.Dest().wstring(), 2, {}, [](const std::wstring& name) { return name != Native(L"a/one.txt") && name != Native(L"three.txt"); });
    ASSERT_TRUE(result.Success) << std::string(result.Reason.begin(), result.Reason.end());
    EXPECT_THAT(Tree(box.Dest()), ElementsAre(L"a/", L"a/empty.txt", L"b/", L"b/two.txt"));
    EXPECT_EQ(ReadAll(box.Dest() / "b/two.txt"), "the later one");
}

TEST(SolidGroup, GroupsThatLieFail) {
    const std::string all = Concatenated(kFirst);
    const std::string lzma = *tav::pack::LzmaEncode(all, kLzma);
    auto lyingMember = Group(kFirst);
    lyingMember[2].WithCrc(7);
    auto shorter = Group(kFirst);
    // The CRC is made to match the shortened "line", so the size is the only lie left to find.
    shorter[3].WithSize(4).WithCrc(Crc(kFirst[3].second.substr(0, 4)));  // the stream holds a byte more
    auto longer = Group(kFirst);
    longer[3].WithSize(6);  // the stream ends before the last member does
    auto ownData = Group(kSecond);
    ownData[1].WithCompressed("x");
    auto folderMember = Group(kSecond);
    // Has the solid method and no data, as a proper member would; only its being a folder is
    // wrong.
    folderMember[1] = Entry("b/", "", tav::kMethodSolid).WithCompressed("");
    auto unknownCodec = Group(kSecond);
    unknownCodec[0].WithCentralExtra(Field(2, 9));
    auto countPastEnd = Group(kSecond);
    // Claims three members where two entries remain in the directory.
    countPastEnd[0].WithCentralExtra(Field(3));
    auto zeroCount = Group(kSecond);
    zeroCount[0].WithCentralExtra(Field(0));
    auto interrupted = Group(kSecond);
    // The count of 2 now covers b/four.dll and c.txt, which is not a solid entry, and b/five.dll
    // falls outside.
    interrupted.insert(interrupted.begin() + 1, Entry("c.txt", "between the members"));
    struct Case {
        const char* what;
        std::string archive;
        // Part of the expected message, so a case passes only when the archive is refused for the
        // kind of fault it was built with.
        const wchar_t* reason;
    };
    // The window case asks for 2^24 bytes, 16 MiB. The 48 MiB dictionary lies below the LZMA
    // decoder's own default limit of 64 MiB, so it shows that extraction sets a tighter one; only
    // the field names it, as the stream is made with 1 MiB. The option strings give their length
    // explicitly because they contain zero bytes.
    const Case cases[] = {
        {"a member's CRC", Build(lyingMember), L"CRC"},
        {"members smaller than the stream", Build(shorter), L"size"},
        {"members larger than the stream", Build(longer), L"size"},
        {"stream cut short", Build(Group(kFirst, Zstd(all).substr(0, Zstd(all).size() - 4))), L"damaged"},
        {"bytes after the stream", Build(Group(kFirst, Zstd(all) + Zstd("more"))), L"damaged"},
        {"not a stream", Build(Group(kFirst, std::string(200, '\x5A'))), L"damaged"},
        {"a window over 8 MB", Build(Group(kFirst, LargeWindowFrame(all, 24))), L"more memory"},
        {"a member with data of its own", Build(ownData), L"damaged"},
        {"a folder in a group", Build(folderMember), L"damaged"},
        {"an unknown codec", Build(unknownCodec), L"unsupported solid compression"},
        {"a group running past the directory", Build(countPastEnd), L"damaged"},
        {"a group of no entries", Build(zeroCount), L"damaged"},
        {"an ordinary entry inside a group", Build(interrupted), L"damaged"},
        {"a member without its group", Build({Group(kSecond)[1]}), L"damaged"},
        {"LZMA2 cut short", Build(LzmaGroup(kFirst, kLzma, lzma.substr(0, lzma.size() - 3))), L"damaged"},
        {"LZMA2 with bytes after its end", Build(LzmaGroup(kFirst, kLzma, lzma + "tail")), L"damaged"},
        {"LZMA2 options of a newer packer", Build(LzmaGroup(kFirst, kLzma, {}, std::string("\x02\0\0\x10\0", 5))), L"damaged"},
        {"LZMA2 options cut short", Build(LzmaGroup(kFirst, kLzma, {}, std::string("\0\0\x10", 3))), L"damaged"},
        {"a dictionary over 32 MB", Build(LzmaGroup(kFirst, kLzma, {}, Bytes({.X86 = false, .DictionarySize = 48u << 20}))),
         L"more memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        // Two workers, so a failure met while decoding a group has to reach the overall result.
        const auto result = box.Extract(c.archive, 2);
        EXPECT_FALSE(result.Success);
        EXPECT_THAT(result.Reason, HasSubstr(c.reason));
    }
}
