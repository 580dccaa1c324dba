#pragma once
// Copies one entry's data out of the archive into a file, inflating Deflate data and decoding
// zstd data (method 93), through buffers of a fixed size, and checks its size and CRC. One per
// worker thread: it keeps its buffers and its decoders' state from entry to entry.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "zip/BufferedReader.h"
#include "zip/FileSeam.h"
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

private:
    struct Inflater;
    struct ZstdDecoder;

    std::wstring SeekData(const ZipEntry& entry, uint64_t dataEnd);
    std::wstring CopyStored(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                            uint32_t& crc);
    std::wstring CopyDeflated(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                              uint32_t& crc);

    std::wstring CopyZstd(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                          uint32_t& crc);

    BufferedReader in_;
    std::vector<unsigned char> out_;
    std::unique_ptr<Inflater> inflater_;
    std::unique_ptr<ZstdDecoder> zstd_;
};

} // namespace tav
