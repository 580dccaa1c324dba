/*
 * Hands out a range of the archive from one reusable buffer. Seek sets the range and drops
 * buffered bytes; Take and TakeSome then advance through it, calling Fill, which reads the file
 * when too little is buffered.
 */
#include "zip/BufferedReader.h"

#include <algorithm>
#include <cstring>

namespace tav {

BufferedReader::BufferedReader(const zipfs::SourceFile& file, size_t capacity)
    : file_(file), capacity_(capacity) {}

void BufferedReader::Seek(uint64_t offset, uint64_t limit, size_t firstRead) {
    pos_ = end_ = 0;
    filePos_ = offset;
    // A limit below the offset becomes an empty range, so that limit_ - filePos_ in Fill cannot
    // wrap around.
    limit_ = std::max(limit, offset);
    nextRead_ = firstRead;
}

// Makes at least `wanted` bytes available from pos_, keeping what is already buffered.
bool BufferedReader::Fill(size_t wanted) {
    size_t have = end_ - pos_;
    if (have >= wanted) return true;
    if (size_ < std::max(wanted, capacity_)) {
        // Not zeroed: a small entry touches, and so holds, only the pages it is read into.
        const size_t size = std::max(wanted, capacity_);
        std::unique_ptr<uint8_t[]> larger(new uint8_t[size]);
        if (end_ > 0) std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        size_ = size;
    }
    // Unread bytes move to the front, so `wanted` bytes fit before size_; this overwrites pieces
    // handed out earlier.
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, have);
        pos_ = 0;
        end_ = have;
    }
    while (end_ < wanted) {
        const uint64_t left = limit_ - filePos_;
        size_t size = std::min<size_t>(size_ - end_, std::min<uint64_t>(left, SIZE_MAX));
        // With firstRead 100, wanting 30 bytes requests 100; with firstRead 10 it requests 30.
        size = std::min(size, std::max(nextRead_, wanted - end_));
        if (size == 0) return false;
        size_t got = file_.ReadAt(filePos_, buffer_.get() + end_, size);
        if (got == 0) return false;
        nextRead_ = SIZE_MAX;
        end_ += got;
        filePos_ += got;
    }
    return true;
}

const uint8_t* BufferedReader::Take(size_t size) {
    // An empty take needs a non-null pointer, because nullptr means failure.
    static const uint8_t kNothing = 0;
    if (size == 0) return &kNothing;
    if (!Fill(size)) return nullptr;
    const uint8_t* data = buffer_.get() + pos_;
    pos_ += size;
    return data;
}

std::span<const uint8_t> BufferedReader::TakeSome(size_t most) {
    // Reads only when nothing is buffered, so a short piece does not mean the range has ended.
    if (most == 0 || !Fill(1)) return {};
    size_t size = std::min(most, end_ - pos_);
    std::span<const uint8_t> data(buffer_.get() + pos_, size);
    pos_ += size;
    return data;
}

} // namespace tav
