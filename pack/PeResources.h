#pragma once
// The programs' version information and icon, written into a PE image by the packer itself, so
// that Linux and Windows give the same bytes and no resource compiler is needed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tav::pack {

using Bytes = std::vector<uint8_t>;

struct VersionStrings {
    std::string ProductName, CompanyName, FileDescription, LegalCopyright;  // UTF-8; empty: left out
    std::array<uint32_t, 4> Version{};  // file and product version alike
};

// An .ico file's images; `Images[i]` is the image of `Entries` row i (16 bytes as in the file,
// offset field ignored).
struct IconFile {
    std::vector<std::array<uint8_t, 16>> Entries;
    std::vector<Bytes> Images;
};

// Empty text when `data` is an icon file Windows can show; otherwise what is wrong.
std::string ParseIcon(const Bytes& data, IconFile& icon);

// Lays out the image's resource tree again with the version information (RT_VERSION 1) and the
// icon (RT_ICON 1..n, RT_GROUP_ICON 1) added, replacing any of theirs, and every other resource
// kept. `pe` must be an unsigned image without appended data. Empty text on success.
std::string AddVersionAndIcon(Bytes& pe, const VersionStrings& version, const IconFile& icon);

// The image checksum Windows computes (imagehlp's CheckSumMappedFile) over the whole file,
// appended data and signature included, with the checksum field itself taken as zero.
uint32_t PeChecksum(const Bytes& file);
// Offset of the checksum field; 0 when `file` is no PE image.
size_t PeChecksumOffset(const Bytes& file);
// Writes PeChecksum into the header of the file on disk. Empty text on success.
std::string FixPeChecksum(const std::filesystem::path& file);

} // namespace tav::pack
