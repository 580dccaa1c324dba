// The payload archive the packer writes, read back by the installer's own reader: each method
// gives the same files, the same folder the same bytes, and the package key picks the method.
#include <gtest/gtest.h>

#include <zstd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "pack/PackageIni.h"
#include "pack/PayloadZip.h"
#include "zip/LzmaOptions.h"
#include "zip/ZipDirectory.h"
#include "zip/ZipExtractor.h"

using namespace tav::pack;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, under a random name so that parallel runs do not meet. Tests
// declare it first, so it is destroyed last, after the readers opened on files inside it.
struct Scratch {
    fs::path root = fs::temp_directory_path() / ("tav-payload-" + std::to_string(std::random_device{}()));
    Scratch() { fs::create_directories(root / "in"); }
    ~Scratch() {
        // The overload with an error code does not throw when a file cannot be removed; an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Binary mode matters on Windows, where text mode would change line ends and stop at a Ctrl-Z
// byte.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file when
    // the function returns.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A text that compresses, bytes that do not, an empty file, a folder.
std::vector<PayloadEntry> Sample(const fs::path& in) {
    // The text repeats its numbers after 977 lines and compresses well. The noise comes from a
    // generator with a fixed seed, whose sequence the C++ standard defines, so every run packs the
    // same input.
    std::string text, noise(200000, '\0');
    for (int i = 0; text.size() < 3000000; ++i) text += "entry " + std::to_string(i % 977) + " of the payload\n";
    std::mt19937 random(7);
    for (auto& c : noise) c = static_cast<char>(random());
    WriteAll(in / "app.exe", text);
    WriteAll(in / "data/noise.bin", noise);
    WriteAll(in / "data/empty.txt", "");
    // A folder is an entry whose name ends in a slash, with no source and size 0. The sizes must
    // match the files on disk, as the writer refuses a file that differs.
    return {{"app.exe", in / "app.exe", text.size()},
            {"data/", {}, 0},
            {"data/empty.txt", in / "data/empty.txt", 0},
            {"data/noise.bin", in / "data/noise.bin", noise.size()}};
}

// Returns the writer's reason, empty on success. The file is closed before returning, so a reader
// opened next sees the complete archive.
std::string Pack(const std::vector<PayloadEntry>& entries, const fs::path& archive, uint16_t method) {
    std::FILE* out = std::fopen(archive.c_str(), "wb");
    uint64_t length = 0;
    const std::string why = WritePayloadZip(out, entries, [](uint64_t) {}, length, method);
    std::fclose(out);
    return why;
}

} // namespace

TEST(PayloadZip, EachMethodGivesTheSameFilesAndTheSameBytesEveryTime) {
    Scratch s;
    const auto entries = Sample(s.root / "in");
    for (uint16_t method : {kMethodSolidLzma, kMethodSolidZstd, kMethodZstd, kMethodDeflate}) {
        SCOPED_TRACE("method " + std::to_string(method));
        // Solid methods compress files together as one group; the other two compress each file by
        // itself, which changes what the directory is expected to show.
        const bool solid = method == kMethodSolidLzma || method == kMethodSolidZstd;
        const fs::path archive = s.root / ("payload" + std::to_string(method) + ".zip");
        ASSERT_EQ(Pack(entries, archive, method), "");
        // What each entry ended as: the text compressed by the method, the noise stored (or, in
        // a solid group, in the group's stream).
        tav::zipfs::SourceFile file;
        ASSERT_EQ(file.Open(archive.wstring()), 0);
        tav::ZipDirectory directory;
        ASSERT_EQ(tav::ReadZipDirectory(file, directory), L"");
        ASSERT_EQ(directory.Entries.size(), 4u);
        std::map<std::wstring, uint16_t> methods;
        for (const auto& e : directory.Entries) methods[e.Name] = e.Method;
        // Members of a group carry the one method number kMethodSolid, whichever of the two solid
        // methods packed them.
        EXPECT_EQ(methods[L"app.exe"], solid ? tav::kMethodSolid : method);
        // Noise does not shrink, so outside a group it is stored, method 0. The reader gives names
        // with the system's own separator, hence make_preferred.
        EXPECT_EQ(methods[fs::path("data/noise.bin").make_preferred().wstring()], solid ? tav::kMethodSolid : 0);
        EXPECT_EQ(directory.Groups.size(), solid ? 1u : 0u);
        const fs::path dest = s.root / ("out" + std::to_string(method));
        fs::create_directories(dest);
        const auto result = tav::ExtractZipArchive(archive.wstring(), dest.wstring(), 3);
        ASSERT_TRUE(result.Success) << std::string(result.Reason.begin(), result.Reason.end());
        for (const auto& e : entries) {
            // The folder entry has no source to compare with.
            if (e.Source.empty()) continue;
            EXPECT_EQ(ReadAll(dest / e.Name), ReadAll(e.Source)) << e.Name;
        }
        // Packing the same input again must give the same bytes, so nothing that varies between
        // runs, such as the time or the order in which threads finish, may reach the archive.
        const fs::path again = s.root / "again.zip";
        ASSERT_EQ(Pack(entries, again, method), "");
        EXPECT_EQ(ReadAll(again), ReadAll(archive));
    }
}

TEST(PayloadZip, AFileThatGrewWhileItWasPackedIsRefused) {
    Scratch s;
    auto entries = Sample(s.root / "in");
    // Listing one byte less than the file holds looks to the writer just like a file that grew
    // after it was listed.
    entries[0].Size -= 1;
    for (uint16_t method : {kMethodSolidLzma, kMethodSolidZstd, kMethodZstd, kMethodDeflate})
        EXPECT_NE(Pack(entries, s.root / "x.zip", method).find("changed while it was packed"), std::string::npos);
}

TEST(PayloadZip, TheUninstallerIsOneFrameOfItsExactBytes) {
    Scratch s;
    // Nothing, a few bytes and a large file: the frame must be complete and state its size even
    // for empty input.
    for (const std::string& bytes : {std::string(), std::string("MZ tiny"), std::string(600000, 'u')}) {
        WriteAll(s.root / "Uninstall.exe", bytes);
        std::FILE* out = std::fopen((s.root / "part").c_str(), "wb");
        uint64_t length = 0;
        ASSERT_EQ(WriteCompressedFile(out, s.root / "Uninstall.exe", length), "");
        std::fclose(out);
        const std::string frame = ReadAll(s.root / "part");
        ASSERT_EQ(frame.size(), length);
        // The size is read from the frame header, before anything is decoded. A frame written
        // without it would give a special value that matches none of these sizes.
        EXPECT_EQ(ZSTD_getFrameContentSize(frame.data(), frame.size()), bytes.size());
        // The checksum flag: the frame header descriptor's third bit.
        ASSERT_GE(frame.size(), 5u);
        // The first four bytes are the zstd magic number, so the descriptor is byte 4. The size
        // check above keeps this index inside the string.
        EXPECT_TRUE(frame[4] & 0x04) << "no checksum";
        // The spare byte gives the empty case a real buffer and leaves room for one byte too many
        // to show up in the returned size.
        std::string decoded(bytes.size() + 1, '\0');
        // An error comes back as a very large number, so this comparison catches failures as well
        // as wrong lengths.
        EXPECT_EQ(ZSTD_decompress(decoded.data(), decoded.size(), frame.data(), frame.size()), bytes.size());
        EXPECT_EQ(decoded.substr(0, bytes.size()), bytes);
    }
}

// Many files: groups close at their file count, every file lands in one, and they come back whole.
TEST(PayloadZip, ManyFilesMakeSeveralGroups) {
    Scratch s;
    std::vector<PayloadEntry> entries;
    for (int i = 0; i < 600; ++i) {
        const std::string name = "f" + std::to_string(i) + (i % 2 ? ".txt" : ".dll");
        // File i holds i bytes, together only 179700, so it is the number of files that closes a
        // group and not their size. The first file is empty.
        WriteAll(s.root / "in" / name, std::string(static_cast<size_t>(i), static_cast<char>('a' + i % 26)));
        entries.push_back({name, s.root / "in" / name, static_cast<uint64_t>(i)});
    }
    const fs::path archive = s.root / "many.zip";
    ASSERT_EQ(Pack(entries, archive, kMethodSolidLzma), "");
    tav::zipfs::SourceFile file;
    ASSERT_EQ(file.Open(archive.wstring()), 0);
    tav::ZipDirectory directory;
    ASSERT_EQ(tav::ReadZipDirectory(file, directory), L"");
    // With at most 256 files to a group, 600 files make 256 + 256 + 88.
    EXPECT_EQ(directory.Groups.size(), 3u);
    const fs::path dest = s.root / "out";
    fs::create_directories(dest);
    const auto result = tav::ExtractZipArchive(archive.wstring(), dest.wstring(), 2);
    ASSERT_TRUE(result.Success) << std::string(result.Reason.begin(), result.Reason.end());
    for (const auto& e : entries) EXPECT_EQ(ReadAll(dest / e.Name), ReadAll(e.Source)) << e.Name;
}

// The installer decodes groups of small files many at a time: their dictionary stays small;
// a group of large files gets one that spans it.
TEST(PayloadZip, GroupsOfSmallFilesGetASmallDictionary) {
    Scratch s;
    std::vector<PayloadEntry> entries;
    std::mt19937 random(3);
    auto add = [&](const std::string& name, size_t size) {
        std::string bytes(size, '\0');
        // Four letters in random order carry two bits each, so the data shrinks but has no long
        // repeats.
        for (auto& c : bytes) c = static_cast<char>('a' + random() % 4);
        WriteAll(s.root / "in" / name, bytes);
        entries.push_back({name, s.root / "in" / name, size});
    };
    add("big/large.bin", 3u << 20);
    // Groups: the large file with 255 small ones, 256 small ones, 89 small ones.
    for (int i = 0; i < 600; ++i) add("small/f" + std::to_string(1000 + i) + ".txt", 10000);
    const fs::path archive = s.root / "dict.zip";
    ASSERT_EQ(Pack(entries, archive, kMethodSolidLzma), "");
    tav::zipfs::SourceFile file;
    ASSERT_EQ(file.Open(archive.wstring()), 0);
    tav::ZipDirectory directory;
    ASSERT_EQ(tav::ReadZipDirectory(file, directory), L"");
    std::map<std::wstring, uint32_t> dictionaries;  // by the group's first member
    for (const auto& group : directory.Groups) {
        // The options stored with the group are decoded here because they hold the dictionary size
        // the installer must provide for.
        const auto options = tav::FromBytes(reinterpret_cast<const uint8_t*>(group.Options.data()), group.Options.size());
        ASSERT_TRUE(options);
        // First is an index into the directory's entries, so the map is keyed by the name of the
        // file that opens the group.
        dictionaries[directory.Entries[group.First].Name] = options->DictionarySize;
    }
    ASSERT_EQ(dictionaries.size(), 3u);
    EXPECT_GE(dictionaries[fs::path("big/large.bin").make_preferred().wstring()], 3u << 20);
    // The large file takes one of the first group's 256 places, so f1000 to f1254 join it and
    // f1255 opens the second group. That group holds 2560000 bytes, more than its dictionary of
    // 1048576.
    EXPECT_EQ(dictionaries[fs::path("small/f1255.txt").make_preferred().wstring()], 1u << 20);
}

// An optional part's files share no group with the rest: a part left out costs no decoding.
TEST(PayloadZip, AnOptionalPartHasGroupsOfItsOwn) {
    Scratch s;
    std::vector<PayloadEntry> entries;
    // plugins-not only begins like the part's folder and must stay with the rest.
    for (const std::string name : {"a.txt", "Plugins/b.txt", "Plugins/c.dll", "z.txt", "plugins-not/d.txt"}) {
        WriteAll(s.root / "in" / name, "content of " + name);
        // The text before the name is 11 characters long, so this is the exact file size.
        entries.push_back({name, s.root / "in" / name, 11 + name.size()});
    }
    const fs::path archive = s.root / "parts.zip";
    std::FILE* out = std::fopen(archive.c_str(), "wb");
    uint64_t length = 0;
    // Called directly because Pack passes no part folders. The folder is given in lower case while
    // the entries say Plugins, so the match must ignore case.
    ASSERT_EQ(WritePayloadZip(out, entries, [](uint64_t) {}, length, kMethodSolidLzma, {"plugins"}), "");
    std::fclose(out);
    tav::zipfs::SourceFile file;
    ASSERT_EQ(file.Open(archive.wstring()), 0);
    tav::ZipDirectory directory;
    ASSERT_EQ(tav::ReadZipDirectory(file, directory), L"");
    ASSERT_EQ(directory.Groups.size(), 2u);
    std::vector<std::wstring> part;
    // A group's members stand next to each other in the directory, Count entries from First on.
    for (size_t i = 0; i < directory.Groups[1].Count; ++i) part.push_back(directory.Entries[directory.Groups[1].First + i].Name);
    const auto native = [](const char* name) { return fs::path(name).make_preferred().wstring(); };
    // The order within the group is the writer's own: the .dll comes before the .txt although it
    // was listed after it.
    EXPECT_EQ(part, (std::vector<std::wstring>{native("Plugins/c.dll"), native("Plugins/b.txt")}));
}

TEST(PackageIni, CompressionIsLzmaUnlessThePackageSaysOtherwise) {
    const std::string base = "APP_NAME=A\nAPP_FULL_NAME=A B\nPUBLISHER=P\nVERSION=1.0\nEXECUTABLE=a.exe\n";
    struct Case {
        std::string line;
        const char* compression;  // nullptr: refused
    };
    // Letter case is ignored and the setting holds the lower-case name. Leaving the key out gives
    // lzma, but a key without a value is refused and does not fall back to it.
    const Case cases[] = {{"", "lzma"}, {"COMPRESSION=LZMA\n", "lzma"}, {"COMPRESSION=zstd-solid\n", "zstd-solid"},
                          {"COMPRESSION=zstd\n", "zstd"}, {"COMPRESSION=Deflate\n", "deflate"},
                          {"COMPRESSION=solid\n", nullptr},
                          {"COMPRESSION=\n", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PackageSettings settings;
        std::string error;
        const bool parsed = ParsePackageIni(base + c.line, settings, error);
        EXPECT_EQ(parsed, c.compression != nullptr) << error;
        if (c.compression) {
            EXPECT_EQ(settings.Compression, c.compression);
        } else {
            // The refusal has to name the key, so that the packager knows which line to change.
            EXPECT_NE(error.find("COMPRESSION"), std::string::npos) << error;
        }
    }
}
