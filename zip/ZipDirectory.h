#pragma once
// The archive's central directory: where every entry is, how it is stored and its safe name.
#include <cstdint>
#include <string>
#include <vector>

#include "zip/FileSeam.h"

namespace tav {

struct ZipEntry {
    std::wstring Name;  // safe relative path (see EntryName.h), platform separators
    bool IsFolder = false;
    uint16_t Method = 0;  // 0 stored, 8 Deflate, 93 zstd; nothing else gets this far
    uint32_t Crc = 0;
    uint64_t CompressedSize = 0;
    uint64_t Size = 0;
    uint64_t HeaderOffset = 0;  // of the entry's local header
};

struct ZipDirectory {
    std::vector<ZipEntry> Entries;  // in archive order; folder entries naming the root are left out
    uint64_t DataEnd = 0;           // where the directory starts: entry data must end before it
};

// Reads and checks the whole directory before anything is extracted: a damaged or truncated
// directory, split archives, encrypted entries, methods other than stored, Deflate and zstd, links
// and unsafe names all fail here. Returns the reason, or an empty text on success.
std::wstring ReadZipDirectory(const zipfs::SourceFile& file, ZipDirectory& directory);

} // namespace tav
