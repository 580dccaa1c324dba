#pragma once
// The payload archive the packer writes: entries in name order, fixed time stamps and
// attributes, UTF-8 names, so the same folder always gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zip/SolidGroup.h"

namespace tav::pack {

struct PayloadEntry {
    std::string Name;  // relative, '/' between components, UTF-8; folders end with '/'
    std::filesystem::path Source;  // the file to read; empty for a folder
    uint64_t Size = 0;
};

// What the archive format this writer produces can hold (no ZIP64 records).
constexpr uint64_t kMaxPayloadEntries = 0xFFFF;
constexpr uint64_t kMaxArchiveBytes = 0xFFFFFFFFull;

// Positions in files over 2 GB on every platform.
uint64_t Tell(std::FILE* f);
bool Seek(std::FILE* f, uint64_t at);

// The entries' compression: each file alone, stored when that makes it no smaller (Deflate,
// zstd), or files in solid groups of one LZMA2 or zstd stream each (zip/SolidGroup.h). The
// solid ones are the writer's own numbers; in the archive their entries say kMethodSolid.
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kMethodZstd = 93;
constexpr uint16_t kMethodSolidZstd = 0x1093;
constexpr uint16_t kMethodSolidLzma = 0x1014;

// Appends the archive to `out` at its current position; `progress` is told the bytes of file
// data done so far. `parts`: the optional parts' folders ("a/b"), whose files the solid methods
// keep in groups of their own. Empty text on success, else what failed (naming the file).
std::string WritePayloadZip(std::FILE* out, const std::vector<PayloadEntry>& entries,
                            const std::function<void(uint64_t done)>& progress, uint64_t& archiveLength,
                            uint16_t method = kMethodSolidLzma, const std::vector<std::string>& parts = {});

// Appends the file as one zstd frame that records its size and checksum (the uninstaller the
// installer carries, decoded byte for byte when it is written out), compressed against `prefix`
// (zip/ZstdFile.h's ZstdFilePrefix of the installer program) when one is given.
std::string WriteCompressedFile(std::FILE* out, const std::filesystem::path& file, uint64_t& length,
                                std::string_view prefix = {});

} // namespace tav::pack
