#pragma once
// Builds ZIP archives for the tests, including broken and hostile ones: every recorded value
// can be overridden.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {

struct Entry {
    Entry(std::string name, std::string data = {}, uint16_t method = 8)
        : name(std::move(name)), data(std::move(data)), method(method) {}
    Entry& WithFlags(uint16_t value) { flags = value; return *this; }
    Entry& WithCrc(uint32_t value) { crc = value; return *this; }
    Entry& WithSize(uint64_t value) { size = value; return *this; }
    Entry& WithCompressedSize(uint64_t value) { compressedSize = value; return *this; }
    Entry& WithCompressed(std::string value) { compressed = std::move(value); return *this; }
    Entry& WithOffset(uint64_t value) { offset = value; return *this; }
    Entry& WithZip64() { zip64 = true; return *this; }
    Entry& WithHost(uint16_t made, uint32_t attributes) { madeBy = made; externalAttributes = attributes; return *this; }
    Entry& WithCentralExtra(std::string value) { centralExtra = std::move(value); return *this; }

    std::string name;  // stored bytes
    std::string data;  // the content before compression
    uint16_t method = 8;  // 8 deflates, 93 compresses with zstd; any other value stores `data` as it is
    uint16_t flags = 0;
    std::optional<uint32_t> crc;  // recorded values, when they must lie
    std::optional<uint64_t> size;
    std::optional<uint64_t> compressedSize;
    std::optional<uint64_t> offset;  // of the local header, as the directory records it
    std::optional<std::string> compressed;  // stored bytes instead of compressing `data`
    bool zip64 = false;  // sizes and offset in a ZIP64 extra field
    uint16_t madeBy = 20;
    uint32_t externalAttributes = 0;
    std::string centralExtra;  // appended to the directory record's extra field
};

struct Options {
    Options& WithZip64End() { zip64End = true; return *this; }
    Options& WithCount(uint64_t value) { count = value; return *this; }
    Options& WithDisk(uint16_t value) { disk = value; return *this; }
    Options& WithGap(uint64_t value) { gap = value; return *this; }

    bool zip64End = false;            // ZIP64 end record and locator
    std::optional<uint64_t> count;    // recorded number of entries
    uint16_t disk = 0;                // number of this disk
    uint64_t gap = 0;                 // bytes before the first entry (left out of the result)
};

// The archive's bytes; with a gap they start at offset `gap` of the file (see WriteArchive).
std::string Build(const std::vector<Entry>& entries, const Options& options = {});
// Writes the bytes at offset `gap` of a new file; the gap becomes a hole where the file
// system supports it. False when the file cannot be written.
bool WriteArchive(const std::wstring& path, const std::string& bytes, uint64_t gap = 0);

std::string Deflate(const std::string& data);
// One zstd frame that records its size; `windowLog` other than 0 sets the window it asks for.
std::string Zstd(const std::string& data, int windowLog = 0);
uint32_t Crc(const std::string& data);
// An Info-ZIP Unicode path field for a stored name.
std::string UnicodePathExtra(const std::string& storedName, const std::string& utf8Name);

} // namespace ziptest
