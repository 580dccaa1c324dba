/*
 * Tests the ZIP extractor end to end on real folders. Each test builds an archive in memory with
 * Build, has it extracted into its own Sandbox, and compares the returned result with what is then
 * on disk. Expected contents come from the same strings that went into the archive, so the payload
 * helpers must give the same bytes on each run. Beyond plain extraction the tests cover name
 * checks, links, duplicate names, failure reports, the callback before writing, the entry filter
 * and archives embedded in a larger file. Where worker counts vary, the result must not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "tests/zip/Sandbox.h"
#include "tests/zip/ZipWriter.h"
#include "zip/FileSeam.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace ziptest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The fixed seed makes the bytes repeat from run to run, as the standard defines mt19937's
// sequence. The cast keeps the low eight bits of each number. Such data hardly compresses, so an
// entry made of it stays near its full size in the archive.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (auto& c : data) c = static_cast<char>(random());
    return data;
}

// Returns exactly size bytes of text that compresses well; a size of 0 gives an empty string. The
// line numbers keep the lines distinct, so a piece written at the wrong place would show up in a
// comparison.
std::string Text(size_t size) {
    std::string text;
    // Whole lines are added until the text is long enough, so it usually overshoots and the resize
    // cuts the last line.
    for (size_t line = 0; text.size() < size; ++line)
        text += "line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog\n";
    text.resize(size);
    return text;
}

// The order here matters: the files in Placed are expected in this sequence. Only docs/ has a
// folder entry, so bin, data, data/deep, data/deep/nested and docs/guide must be created from the
// file names alone. A third argument of 0 stores the data uncompressed.
std::vector<Entry> SamplePayload() {
    return {
        Entry("readme.txt", "Hello from the payload.\n"),
        Entry("bin/app.exe", RandomBytes(700 * 1024, 1), 0),  // several buffers
        Entry("docs/"),
        Entry("docs/guide/manual.txt", Text(1536 * 1024)),  // inflates in many pieces
        Entry("empty.txt", "", 0),
        Entry("empty-deflated.txt", ""),
        Entry("data/deep/nested/x.bin", RandomBytes(5000, 2)),
    };
}

} // namespace

TEST(ZipExtractor, ExtractsStoredAndDeflatedEntriesWithTheirFolders) {
    // Each worker count gets a new Sandbox, so files left by one round cannot hide a failure in
    // the next.
    for (unsigned workers : {1u, 3u, 0u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        Sandbox box;
        const auto entries = SamplePayload();
        auto result = box.Extract(Build(entries), workers);
        ASSERT_TRUE(result.Success) << result.Reason;
        EXPECT_EQ(result.Reason, L"");
        EXPECT_THAT(Tree(box.Dest()),
                    ElementsAre(L"bin/", L"bin/app.exe", L"data/", L"data/deep/", L"data/deep/nested/",
                                L"data/deep/nested/x.bin", L"docs/", L"docs/guide/", L"docs/guide/manual.txt",
                                L"empty-deflated.txt", L"empty.txt", L"readme.txt"));
        for (const auto& e : entries) {
            // Folder entries end in a slash and have no file content to read back.
            if (e.name.back() != '/') {
                EXPECT_EQ(ReadAll(box.Dest() / e.name), e.data) << e.name;
            }
        }
        // Placed holds folders first, parents before their children, then files in archive order.
        // The order must not follow which worker finished first, so the same list is expected for
        // each worker count.
        EXPECT_THAT(result.Placed,
                    ElementsAre(Native(L"bin"), Native(L"data"), Native(L"data/deep"), Native(L"data/deep/nested"),
                                Native(L"docs"), Native(L"docs/guide"), Native(L"readme.txt"), Native(L"bin/app.exe"),
                                Native(L"docs/guide/manual.txt"), Native(L"empty.txt"),
                                Native(L"empty-deflated.txt"), Native(L"data/deep/nested/x.bin")));
        // Of the twelve placed names the first six are folders: bin, data, data/deep,
        // data/deep/nested, docs and docs/guide. The count marks where the files begin in Placed.
        EXPECT_EQ(result.PlacedFolders, 6u);
    }
}

TEST(ZipExtractor, ExtractsZstdEntriesOfEveryForm) {
    const std::string text = Text(1536 * 1024), random = RandomBytes(300 * 1024, 3);
    // In two-frames.txt the compressed data is two complete frames back to back, so the decoder
    // must go on after the first frame ends until the recorded size is reached. A window log of 21
    // means 2^21 bytes, or 2 MiB.
    const std::vector<Entry> entries = {
        Entry("text.txt", text, 93),                 // decodes in many output pieces
        Entry("random.bin", random, 93),             // raw blocks: zstd could not shrink it
        Entry("empty.txt", "", 93),                  // a frame of nothing
        Entry("two-frames.txt", text + random, 93).WithCompressed(Zstd(text) + Zstd(random)),
        Entry("deflated.txt", text),                 // methods mix in one archive
        Entry("window/two.bin", std::string(2u << 20, 'w'), 93)
            .WithCompressed(Zstd(std::string(2u << 20, 'w'), 21)),  // the largest window allowed
    };
    for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        Sandbox box;
        auto result = box.Extract(Build(entries), workers);
        ASSERT_TRUE(result.Success) << result.Reason;
        for (const auto& e : entries) EXPECT_EQ(ReadAll(box.Dest() / e.name), e.data) << e.name;
        // The text occurs in text.txt, two-frames.txt and deflated.txt, and the random bytes in
        // random.bin and two-frames.txt. That makes 3 * 1572864 + 2 * 307200 + 2097152 = 7430144
        // bytes; the empty file adds nothing.
        EXPECT_EQ(result.Bytes, text.size() * 3 + random.size() * 2 + (2u << 20));
    }
}

// With no entries, Build writes just the 22-byte end record. This counts as a valid archive and a
// success, not as a missing one.
TEST(ZipExtractor, AnEmptyArchiveExtractsNothing) {
    Sandbox box;
    auto result = box.Extract(Build({}));
    EXPECT_TRUE(result.Success) << result.Reason;
    EXPECT_TRUE(result.Placed.empty());
    EXPECT_TRUE(Tree(box.Dest()).empty());
}

TEST(ZipExtractor, ReplacesExistingFilesReadOnlyOnesToo) {
    Sandbox box;
    fs::create_directories(box.Dest() / "docs");
    // If the old file were overwritten in place without being shortened, 99997 bytes of it would
    // remain behind the three new ones.
    WriteAll(box.Dest() / "readme.txt", std::string(100000, 'x'));  // longer than the new one
    WriteAll(box.Dest() / "docs" / "locked.txt", "old");
    // fs::permissions replaces the whole mode by default, so no write permission is left on the
    // file.
    fs::permissions(box.Dest() / "docs" / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
    WriteAll(box.Dest() / "kept.txt", "not in the archive");

    auto result = box.Extract(Build({Entry("readme.txt", "new"),
                                     Entry("docs/locked.txt", "replaced", 0)}));
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_EQ(ReadAll(box.Dest() / "readme.txt"), "new");
    EXPECT_EQ(ReadAll(box.Dest() / "docs" / "locked.txt"), "replaced");
    EXPECT_EQ(ReadAll(box.Dest() / "kept.txt"), "not in the archive");
}

TEST(ZipExtractor, UnsafeNamesFailBeforeAnythingIsWritten) {
    // The names cover parent steps with both kinds of slash, drive, share and absolute paths, a
    // stream suffix, and Windows device names with and without an extension. In
    // docs/../../evil.txt one step down and two up end one level above the destination, so looking
    // at the first component is not enough.
    const char* names[] = {"../evil.txt", "C:\\evil.txt", "\\\\server\\share\\x", "/tmp/evil.txt",
                           "docs/../../evil.txt", "docs\\..\\..\\evil.txt", "readme.txt:stream", "nul",
                           "docs/CON.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Sandbox box;
        // The harmless entry comes first, so an extractor that checked names while writing would
        // already have created good/first.txt.
        auto result = box.Extract(Build({Entry("good/first.txt", "fine"), Entry(name, "evil")}), 2);
        EXPECT_FALSE(result.Success);
        EXPECT_THAT(result.Reason, HasSubstr(L"unsafe entry name"));
        EXPECT_TRUE(result.Placed.empty());
        EXPECT_TRUE(Tree(box.Dest()).empty()) << "something was extracted";
        // Listing the root as well catches a file that escaped: ../evil.txt would land beside
        // dest.
        EXPECT_THAT(Tree(box.Root()), ElementsAre(L"archive.zip", L"dest/"));
    }
}

// Names are matched without regard to case, so A.TXT replaces a.txt. Placed then has one item for
// the pair, with the later entry's spelling and position, after b.txt.
TEST(ZipExtractor, LaterEntryOfTheSameNameWins) {
    Sandbox box;
    auto result = box.Extract(Build({Entry("a.txt", "first"),
                                     Entry("b.txt", "b"),
                                     Entry("A.TXT", "second", 0)}), 2);
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_THAT(result.Placed, ElementsAre(L"b.txt", L"A.TXT"));
    auto tree = Tree(box.Dest());
    ASSERT_EQ(tree.size(), 2u);
    // Picks whichever of the two files is not b.txt, so the check depends neither on the spelling
    // on disk nor on how the two sort.
    EXPECT_EQ(ReadAll(box.Dest() / tree[tree[0] == L"b.txt" ? 1 : 0]), "second");
}

TEST(ZipExtractor, ADamagedEntryAmongManyStopsTheWorkersAndNamesTheEntry) {
    std::vector<Entry> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back(Entry("files/f" + std::to_string(i) + ".txt", Text(2000 + i)));
    // Only the recorded CRC is wrong; the compressed data itself is intact and decodes to the
    // recorded size. Entry 150 sits mid-list, so other entries are there for the workers before
    // and after it.
    entries[150].WithCrc(0x12345678);
    Sandbox box;
    auto result = box.Extract(Build(entries), 4);
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"\"" + Native(L"files/f150.txt") + L"\""));
    EXPECT_THAT(result.Reason, HasSubstr(L"CRC"));
    // What it reports is what is there, for the cleanup.
    ASSERT_FALSE(result.Placed.empty());
    EXPECT_EQ(result.Placed.front(), L"files");
    EXPECT_EQ(result.PlacedFolders, 1u);
    // This loop shows that each reported name exists, and the size comparison after it that
    // nothing else is on disk. Together they make Placed an exact list of what a failed run left.
    for (const auto& name : result.Placed) EXPECT_TRUE(fs::exists(box.Dest() / name)) << name;
    EXPECT_EQ(Tree(box.Dest()).size(), result.Placed.size());
}

TEST(ZipExtractor, DeepPathsBeyondTheClassicLengthLimitWork) {
    std::string name;
    // Eight folders of 40 letters and a slash make 328 characters, and file.txt brings the name to
    // 336. That exceeds the classic Windows limit of 260 before the destination path is even
    // added.
    for (int i = 0; i < 8; ++i) name += std::string(40, static_cast<char>('a' + i)) + "/";
    name += "file.txt";
    Sandbox box;
    auto result = box.Extract(Build({Entry(name, "deep")}));
    ASSERT_TRUE(result.Success) << result.Reason;
    // Eight folders and the file. The last item is the file's whole relative path, as long as the
    // entry name because separators are replaced one for one.
    EXPECT_EQ(result.Placed.size(), 9u);
    EXPECT_EQ(result.Placed.back().size(), name.size());
}

TEST(ZipExtractor, DestinationMayBeWrittenLoosely) {
    Sandbox box;
    ASSERT_TRUE(WriteArchive(box.Archive().wstring(), Build({Entry("x/y.txt", "y")})));
    // The folder must exist, since POSIX systems resolve other/.. through the real folder.
    fs::create_directories(box.Root() / "other");
    // The path has a parent step, a trailing slash and, on Windows, mixed separators, yet it names
    // the same folder as box.Dest().
    std::wstring loose = (box.Root() / "other").wstring() + L"/../dest/";
    auto result = tav::ExtractZipArchive(box.Archive().wstring(), loose, 1);
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_EQ(ReadAll(box.Dest() / "x" / "y.txt"), "y");
}

TEST(ZipExtractor, MissingArchiveOrDestinationFails) {
    Sandbox box;
    auto result = tav::ExtractZipArchive(box.Archive().wstring(), box.Dest().wstring());
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"cannot open the archive"));
    // Now the archive exists, so the second failure can come only from the destination. A missing
    // destination is reported, not created.
    ASSERT_TRUE(WriteArchive(box.Archive().wstring(), Build({Entry("a", "a")})));
    result = tav::ExtractZipArchive(box.Archive().wstring(), (box.Root() / "missing").wstring());
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"destination"));
    EXPECT_FALSE(fs::exists(box.Root() / "missing"));
}

// The name x cannot be a file and also the folder that holds y, so the archive is refused with
// that name in the reason.
TEST(ZipExtractor, FileAndFolderOfOneNameFail) {
    Sandbox box;
    auto result = box.Extract(Build({Entry("x", "file"), Entry("x/y", "inside")}));
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"\"x\""));
}

namespace {

// A link inside the destination that points outside it; false when this system cannot make one.
bool MakeFolderLink(const fs::path& link, const fs::path& target) {
    // The error_code overload reports a refusal without throwing, so the caller can skip the test
    // where links need a privilege or are not supported.
    std::error_code error;
    fs::create_directory_symlink(target, link, error);
    return !error && fs::is_symlink(link);
}

// Separate from MakeFolderLink because Windows distinguishes links to files from links to folders.
bool MakeFileLink(const fs::path& link, const fs::path& target) {
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error && fs::is_symlink(link);
}

} // namespace

TEST(ZipExtractor, NeverWritesThroughLinksInTheDestination) {
    Sandbox box;
    fs::create_directories(box.Root() / "outside");
    WriteAll(box.Root() / "outside" / "victim.txt", "untouched");
    if (!MakeFolderLink(box.Dest() / "linked", box.Root() / "outside") ||
        !MakeFileLink(box.Dest() / "file-link.txt", box.Root() / "outside" / "victim.txt"))
        GTEST_SKIP() << "this system makes no links";

    // Here the link is a parent folder of the entry. Writing linked/victim.txt would follow it to
    // outside/victim.txt, so the whole extraction must fail.
    auto result = box.Extract(Build({Entry("linked/victim.txt", "overwritten")}));
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"link"));
    EXPECT_EQ(ReadAll(box.Root() / "outside" / "victim.txt"), "untouched");

    // A file link is replaced by the entry, its target left alone.
    result = box.Extract(Build({Entry("file-link.txt", "new content")}));
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_FALSE(fs::is_symlink(box.Dest() / "file-link.txt"));
    EXPECT_EQ(ReadAll(box.Dest() / "file-link.txt"), "new content");
    EXPECT_EQ(ReadAll(box.Root() / "outside" / "victim.txt"), "untouched");
}

// What will be placed is known, complete, before the first write; a refusal writes nothing.
TEST(ZipExtractor, TellsWhatItWillPlaceBeforeWriting) {
    Sandbox box;
    WriteAll(box.Archive(), Build(SamplePayload()));
    std::vector<std::wstring> folders, files;
    // Starts at a value the later check rejects, so the test also fails if the callback is not
    // called at all.
    size_t presentAtCall = 99;
    auto record = [&](const std::vector<std::wstring>& d, const std::vector<std::wstring>& f) {
        folders = d;
        files = f;
        presentAtCall = Tree(box.Dest()).size();
        return true;
    };
    auto result = tav::ExtractZipArchive(box.Archive().wstring(), box.Dest().wstring(), 1, record);
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_EQ(presentAtCall, 0u);
    EXPECT_EQ(folders.size(), result.PlacedFolders);
    // Folders and files told beforehand are joined, as Placed holds both; the match ignores order.
    folders.insert(folders.end(), files.begin(), files.end());
    EXPECT_THAT(folders, testing::UnorderedElementsAreArray(result.Placed));

    Sandbox refused;
    WriteAll(refused.Archive(), Build(SamplePayload()));
    // A callback that returns false stops the extraction before the first folder is made.
    result = tav::ExtractZipArchive(refused.Archive().wstring(), refused.Dest().wstring(), 1,
                                    [](const auto&, const auto&) { return false; });
    EXPECT_FALSE(result.Success);
    EXPECT_THAT(result.Reason, HasSubstr(L"could not be recorded"));
    EXPECT_TRUE(Tree(refused.Dest()).empty());
}

// An installer carries its payload inside its executable, with other bytes before and after it.
TEST(ZipExtractor, ExtractsAnArchiveFromAWindowOfALargerFile) {
    Sandbox box;
    const auto entries = SamplePayload();
    const std::string archive = Build(entries);
    // The 70000 bytes behind the archive exceed the 65557 that an end record with the longest
    // comment can span, so a search from the end of the carrier would miss it. The search has to
    // start at the end of the window.
    const std::string before = RandomBytes(4099, 7), after = RandomBytes(70000, 8);
    const fs::path carrier = box.Root() / "carrier.bin";
    WriteAll(carrier, before + archive + after);
    // The source gives path, start and length. Build counted its offsets from the archive's first
    // byte, so each one must be shifted by the 4099 bytes in front.
    const tav::ZipArchiveSource source{carrier.wstring(), before.size(), archive.size()};
    auto result = tav::ExtractZipArchive(source, box.Dest().wstring(), 2);
    ASSERT_TRUE(result.Success) << result.Reason;
    uint64_t bytes = 0;
    for (const auto& e : entries) bytes += e.data.size();
    EXPECT_EQ(result.Bytes, bytes) << "the files' sizes together, as the uninstall record gives them";
    for (const auto& e : entries) {
        if (e.name.back() != '/') {
            EXPECT_EQ(ReadAll(box.Dest() / e.name), e.data) << e.name;
        }
    }
    // A window that cuts the archive short is a damaged archive, never a read past its end.
    const tav::ZipArchiveSource cut{carrier.wstring(), before.size(), archive.size() - 10};
    EXPECT_FALSE(tav::ExtractZipArchive(cut, box.Dest().wstring(), 1).Success);
    // This window starts one byte past the end of the carrier.
    const tav::ZipArchiveSource beyond{carrier.wstring(), before.size() + archive.size() + after.size() + 1, 10};
    EXPECT_FALSE(tav::ExtractZipArchive(beyond, box.Dest().wstring(), 1).Success);
}

// An optional part left out: nothing of its folder is written, placed, told beforehand or counted,
// while a folder of the same name's start ("docs-old") and the files beside it are kept.
TEST(ZipExtractor, AFilterLeavesOutTheEntriesItDeclines) {
    Sandbox box;
    const std::vector<Entry> entries = {
        Entry("app.exe", "app"),           Entry("plugins/"),
        Entry("plugins/a.dll", "aaaa"),    Entry("plugins/deep/b.dll", "bbbbbbbb"),
        Entry("plugins-old/c.txt", "cc"),  Entry("docs/readme.txt", "r"),
    };
    ASSERT_TRUE(WriteArchive(box.Archive().wstring(), Build(entries)));
    const std::wstring part = Native(L"plugins");
    auto keep = [&part](const std::wstring& name) {
        // The first test declines the folder itself, the second what lies below it. The separator
        // is part of the comparison: the first eight characters of plugins/a.dll match, while
        // those of plugins-old/c.txt are "plugins-" and do not.
        return !(name == part || name.compare(0, part.size() + 1, part + Native(L"/").back()) == 0);
    };
    std::vector<std::wstring> told;
    auto before = [&told](const std::vector<std::wstring>& folders, const std::vector<std::wstring>& files) {
        told = folders;
        told.insert(told.end(), files.begin(), files.end());
        return true;
    };
    const auto result = tav::ExtractZipArchive(box.Archive().wstring(), box.Dest().wstring(), 2, before, keep);
    ASSERT_TRUE(result.Success) << result.Reason;
    EXPECT_THAT(Tree(box.Dest()), ElementsAre(L"app.exe", L"docs/", L"docs/readme.txt", L"plugins-old/", L"plugins-old/c.txt"));
    EXPECT_THAT(result.Placed, ElementsAre(Native(L"docs"), Native(L"plugins-old"), Native(L"app.exe"),
                                           Native(L"plugins-old/c.txt"), Native(L"docs/readme.txt")));
    // Here the order must match too: the callback's folders followed by its files give exactly
    // Placed.
    EXPECT_EQ(told, result.Placed);
    // app.exe, c.txt and readme.txt count 3, 2 and 1 bytes; the 4 and 8 bytes of the two declined
    // files are left out.
    EXPECT_EQ(result.Bytes, 3u + 2u + 1u);
}
