#pragma once
// Reads a range of the archive through one fixed buffer: records come out contiguous, entry
// data comes out in buffer-sized pieces, and memory does not depend on the archive's size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zip/FileSeam.h"

namespace tav {

class BufferedReader {
public:
    BufferedReader(const zipfs::SourceFile& file, size_t capacity);

    // Starts reading at `offset`; nothing at or beyond `limit` is ever returned. The first read
    // from the file takes only `firstRead` bytes (at least what is asked for), so that a small
    // entry costs a small read.
    void Seek(uint64_t offset, uint64_t limit, size_t firstRead = SIZE_MAX);
    // The next `size` bytes in one piece, or nullptr when the range or the file ends first.
    // What Take and TakeSome return stays valid until the next call.
    const uint8_t* Take(size_t size);
    // The next bytes, at most `most` of them; empty when the range or the file ends.
    std::span<const uint8_t> TakeSome(size_t most);
    uint64_t Position() const { return filePos_ - (end_ - pos_); }

private:
    bool Fill(size_t wanted);

    const zipfs::SourceFile& file_;
    size_t capacity_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t size_ = 0;
    size_t pos_ = 0, end_ = 0;
    uint64_t filePos_ = 0, limit_ = 0;
    size_t nextRead_ = SIZE_MAX;
};

} // namespace tav
