#pragma once
// Copies one entry's data out of the archive into a file, inflating Deflate data and decoding
// zstd data (method 93), through buffers of a fixed size, and checks its size and CRC; and the
// members of a solid group out of its one stream, in order. One per worker thread: it keeps its
// buffers and its decoders' state from entry to entry.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "zip/BufferedReader.h"
#include "zip/FileSeam.h"
#include "zip/LzmaStream.h"
#include "zip/ZipDirectory.h"

namespace tav {

class EntryCopier {
public:
    explicit EntryCopier(const zipfs::SourceFile& archive);
    ~EntryCopier();
    EntryCopier(const EntryCopier&) = delete;
    EntryCopier& operator=(const EntryCopier&) = delete;

    // Writes the entry's data to `out` (already created). Returns the reason of a failure, or an
    // empty text. Gives up early, with a reason, once `stop` is set.
    std::wstring Copy(const ZipEntry& entry, uint64_t dataEnd, zipfs::OutputFile& out,
                      const std::atomic<bool>& stop);

    // A solid group: BeginGroup positions on its stream, CopyMember then takes each member in the
    // group's order (to `out`, or passes over it when `out` is null), and EndGroup checks that the
    // stream ends right after the last member. The same reasons as Copy.
    std::wstring BeginGroup(const ZipGroup& group, const ZipEntry& first, uint64_t dataEnd);
    std::wstring CopyMember(const ZipEntry& entry, zipfs::OutputFile* out, const std::atomic<bool>& stop);
    std::wstring EndGroup();

private:
    struct Inflater;
    struct ZstdDecoder;
    struct GroupState {
        uint64_t InputLeft = 0;             // of the stream, not read yet
        std::span<const uint8_t> Pending;  // read, not decoded yet
        bool Finished = false;              // the stream has ended
        uint8_t Codec = 0;
    };

    std::wstring SeekData(const ZipEntry& entry, uint64_t dataEnd);
    std::wstring CopyStored(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                            uint32_t& crc);
    std::wstring CopyDeflated(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                              uint32_t& crc);

    std::wstring CopyZstd(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                          uint32_t& crc);

    std::wstring GroupStep(uint8_t* out, size_t room, size_t& made);
    std::wstring DecodeGroup(uint8_t* out, size_t room, size_t& used, size_t& made);

    BufferedReader in_;
    std::unique_ptr<unsigned char[]> out_;  // not zeroed: a small entry holds only the pages it fills
    std::unique_ptr<Inflater> inflater_;
    std::unique_ptr<ZstdDecoder> zstd_;
    std::unique_ptr<ZstdDecoder> solidZstd_;
    std::unique_ptr<LzmaDecoder> lzma_;
    GroupState group_;
};

} // namespace tav
