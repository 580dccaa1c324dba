#include "zip/ZstdFile.h"

#define ZSTD_STATIC_LINKING_ONLY  // the frame header: its size and checksum flag
#include <zstd.h>

#include <memory>
#include <vector>

#include "zip/ZstdWindow.h"

namespace tav {

namespace {

// The header of the one frame the file must be: it records the decoded size and a checksum.
std::optional<ZSTD_frameHeader> FrameHeader(const zipfs::SourceFile& in) {
    char header[18];  // the longest frame header
    const size_t got = in.ReadAt(0, header, sizeof header);
    ZSTD_frameHeader frame{};
    if (ZSTD_getFrameHeader(&frame, header, got) != 0 || frame.frameType != ZSTD_frame ||
        frame.frameContentSize == ZSTD_CONTENTSIZE_UNKNOWN || !frame.checksumFlag)
        return std::nullopt;
    return frame;
}

} // namespace

std::optional<uint64_t> ZstdFileSize(const zipfs::SourceFile& in) {
    const auto frame = FrameHeader(in);
    if (!frame) return std::nullopt;
    return frame->frameContentSize;
}

std::wstring DecodeZstdFile(const zipfs::SourceFile& in, const ZstdFileWriter& write, std::string_view prefix) {
    const std::wstring damaged = L"the compressed file is damaged or truncated";
    const auto frame = FrameHeader(in);
    if (!frame) return damaged;
    const unsigned long long size = frame->frameContentSize;
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context || ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, kZstdFileMostWindowLog)))
        return L"out of memory";
    if (!prefix.empty() && ZSTD_isError(ZSTD_DCtx_refPrefix(context.get(), prefix.data(), prefix.size())))
        return L"out of memory";
    std::vector<char> input(1u << 17), output(1u << 18);
    uint64_t read = 0, written = 0;
    ZSTD_inBuffer from{input.data(), 0, 0};
    size_t status = 1;  // 0 once the frame is complete
    bool outputFull = false;  // the decoder may hold more output for the input it has taken
    while (status != 0) {
        if (from.pos == from.size && !outputFull) {
            const size_t n = in.ReadAt(read, input.data(), input.size());
            if (n == 0) return damaged;
            read += n;
            from = {input.data(), n, 0};
        }
        ZSTD_outBuffer to{output.data(), output.size(), 0};
        status = ZSTD_decompressStream(context.get(), &to, &from);
        if (ZSTD_isError(status)) return damaged;
        outputFull = to.pos == to.size;
        if (to.pos > size - written) return damaged;
        if (to.pos > 0 && !write(output.data(), to.pos)) return L"cannot write the file";
        written += to.pos;
    }
    // One frame and nothing after it.
    if (from.pos != from.size || read != in.Size() || written != size) return damaged;
    return {};
}

} // namespace tav
