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
    uint16_t Method = 0;  // 0 stored, 8 Deflate, 93 zstd, kMethodSolid; nothing else gets this far
    uint32_t Crc = 0;
    uint64_t CompressedSize = 0;
    uint64_t Size = 0;
    uint64_t HeaderOffset = 0;  // of the entry's local header
    uint32_t Group = kNoGroup;  // the solid group it belongs to (index into Groups)
    static constexpr uint32_t kNoGroup = UINT32_MAX;
};

// A solid group (SolidGroup.h): entries [First, First + Count) of the directory, whose data is
// one stream that starts in the first entry's data.
struct ZipGroup {
    size_t First = 0, Count = 0;
    uint8_t Codec = 0;
    std::string Options;  // what the codec needs beside the stream
    uint64_t Size = 0;    // the members' sizes together
};

struct ZipDirectory {
    std::vector<ZipEntry> Entries;  // in archive order; folder entries naming the root are left out
    std::vector<ZipGroup> Groups;
    uint64_t DataEnd = 0;           // where the directory starts: entry data must end before it
};

// Reads and checks the whole directory before anything is extracted: a damaged or truncated
// directory, split archives, encrypted entries, methods other than stored, Deflate, zstd and solid
// groups, a group that is not whole, links and unsafe names all fail here. Returns the reason, or an empty text on success.
std::wstring ReadZipDirectory(const zipfs::SourceFile& file, ZipDirectory& directory);

} // namespace tav
