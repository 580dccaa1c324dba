// The uninstaller's form inside the installer: one zstd frame that records its size and checksum,
// decoded to exactly its bytes; anything else is refused, and never more than the frame records
// is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zstd.h>

#include <random>

#include "tests/zip/Sandbox.h"
#include "tests/zip/ZipWriter.h"
#include "zip/FileSeam.h"
#include "zip/ZstdFile.h"

using namespace ziptest;
using testing::HasSubstr;

namespace {

struct Decoded {
    std::wstring Reason;
    std::string Bytes;
};

Decoded Decode(const std::string& file, bool refuseWrites = false, std::string_view prefix = {}) {
    Sandbox box;
    WriteAll(box.Archive(), file);
    tav::zipfs::SourceFile in;
    Decoded d;
    if (in.Open(box.Archive().wstring()) != 0) return {L"cannot open", {}};
    d.Reason = tav::DecodeZstdFile(in, [&](const void* data, size_t size) {
        d.Bytes.append(static_cast<const char*>(data), size);
        return !refuseWrites;
    }, prefix);
    return d;
}

struct FrameOptions {
    bool Size = true, Checksum = true;
    int WindowLog = 0;
};

// A frame as the packer writes one, or missing what the options leave out.
std::string Frame(const std::string& data, FrameOptions o = {}, std::string_view prefix = {}) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, o.Size);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, o.Checksum);
    if (o.WindowLog) ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, o.WindowLog);
    if (!prefix.empty()) ZSTD_CCtx_refPrefix(context, prefix.data(), prefix.size());
    std::string out(ZSTD_compressBound(data.size()), '\0');
    const size_t n = ZSTD_compress2(context, out.data(), out.size(), data.data(), data.size());
    ZSTD_freeCCtx(context);
    out.resize(n);
    return out;
}

std::string Text(size_t size) {
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) text += "uninstaller line " + std::to_string(i % 5000) + "\n";
    text.resize(size);
    return text;
}

} // namespace

TEST(ZstdFile, DecodesToExactlyTheBytesItRecords) {
    std::mt19937 random(11);
    std::string noise(300 * 1024, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    const std::string cases[] = {"", "MZ", Text(2u << 20), noise, std::string(2u << 20, 'w')};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        const Decoded d = Decode(Frame(bytes, {.WindowLog = bytes.size() == (2u << 20) ? 21 : 0}));
        EXPECT_EQ(d.Reason, L"");
        EXPECT_TRUE(d.Bytes == bytes);
    }
}

TEST(ZstdFile, AnythingButOneWholeFrameThatRecordsItsSizeIsRefused) {
    const std::string text = Text(600 * 1024), frame = Frame(text);
    std::string changed = frame;
    changed[frame.size() / 2] ^= 0x55;
    const std::string large(9u << 20, 'z');
    struct Case {
        const char* what;
        std::string file;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"empty file", "", L"damaged"},
        {"not zstd", std::string(4096, 'M'), L"damaged"},
        {"cut by one byte", frame.substr(0, frame.size() - 1), L"damaged"},
        {"cut in half", frame.substr(0, frame.size() / 2), L"damaged"},
        {"a changed byte", changed, L"damaged"},
        {"bytes after the frame", frame + "tail", L"damaged"},
        {"a second frame", frame + Frame("more"), L"damaged"},
        {"no recorded size", Frame(text, {.Size = false}), L"damaged"},
        {"no checksum", Frame(text, {.Checksum = false}), L"damaged"},
        {"a window over 8 MB", Frame(large, {.WindowLog = 24}), L"damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = Decode(c.file);
        EXPECT_THAT(d.Reason, HasSubstr(c.reason));
        EXPECT_LE(d.Bytes.size(), text.size()) << "more than the frame records";
    }
}

// The uninstaller is written against the installer's own code: decoded with that code it comes
// out whole, without it or with an altered program (a byte it shares changed) not at all.
TEST(ZstdFile, AFrameWrittenAgainstAPrefixNeedsThatPrefix) {
    std::mt19937 random(5);
    std::string program(900 * 1024, '\0');
    for (auto& c : program) c = static_cast<char>(random());
    const std::string uninstaller = program.substr(100 * 1024, 500 * 1024) + "own part";
    const std::string frame = Frame(uninstaller, {.WindowLog = 21}, program);
    EXPECT_LT(frame.size(), Frame(uninstaller).size() / 4) << "the prefix did not help";
    const Decoded d = Decode(frame, false, program);
    EXPECT_EQ(d.Reason, L"");
    EXPECT_TRUE(d.Bytes == uninstaller);
    std::string altered = program;
    altered[300 * 1024] ^= 1;
    for (const std::string& other : {std::string(), altered}) {
        SCOPED_TRACE(other.size());
        const Decoded wrong = Decode(frame, false, other);
        EXPECT_THAT(wrong.Reason, HasSubstr(L"damaged"));
    }
}

TEST(ZstdFile, AWriteThatFailsStopsTheDecoding) {
    const Decoded d = Decode(Frame(Text(2u << 20)), true);
    EXPECT_EQ(d.Reason, L"cannot write the file");
    EXPECT_LE(d.Bytes.size(), 256u * 1024) << "went on after the first refused piece";
}
