/*
 * Builds ZIP archives byte by byte for the tests, including ones that contradict themselves. Build
 * first writes each entry's local header and data, noting the values used, then writes the
 * directory from those notes, and last the end records. Values set on an Entry or in Options
 * replace the computed ones unchecked, which is how damaged archives are made. Offsets start at
 * options.gap, so WriteArchive must be given the same gap when the bytes go to disk.
 */
#include "tests/zip/ZipWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <zlib.h>
#include <zstd.h>

namespace ziptest {

namespace {

// ZIP numbers are little-endian, so the low byte goes first whatever the host's order. Higher bits
// are dropped without notice: 70000 is 0x11170 and is written as 70 11, which reads back as 4464.
void Put16(std::string& out, uint64_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint64_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, (v >> 16) & 0xFFFF);
}
void Put64(std::string& out, uint64_t v) {
    Put32(out, v & 0xFFFFFFFF);
    Put32(out, v >> 32);
}

// Carries an entry's values from the first pass to the second, so that local header and directory
// agree unless a test overrides the offset.
struct Written {
    uint32_t crc;
    uint64_t size, compressedSize, offset;
};

} // namespace

// Makes one complete frame. A windowLog of 0 leaves the window to the library, while 21 asks for
// 2^21 bytes. A compression error gives an empty string, not an exception.
std::string Zstd(const std::string& data, int windowLog) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 3);
    if (windowLog) ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLog);
    std::string out(ZSTD_compressBound(data.size()), '\0');
    const size_t n = ZSTD_compress2(context, out.data(), out.size(), data.data(), data.size());
    ZSTD_freeCCtx(context);
    out.resize(ZSTD_isError(n) ? 0 : n);
    return out;
}

std::string Deflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give raw Deflate data without zlib's header and checksum, which is the
    // form ZIP entries hold.
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, the single deflate call with Z_FINISH can complete the stream,
    // so no loop is needed.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

uint32_t Crc(const std::string& data) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string UnicodePathExtra(const std::string& storedName, const std::string& utf8Name) {
    std::string extra;
    Put16(extra, 0x7075);
    // The five bytes are the version byte and the CRC. A new name of 9 bytes therefore gives a
    // length of 14.
    Put16(extra, 5 + utf8Name.size());
    extra += '\1';
    Put32(extra, Crc(storedName));
    return extra + utf8Name;
}

std::string Build(const std::vector<Entry>& entries, const Options& options) {
    std::string out;
    std::vector<Written> written;
    for (const Entry& e : entries) {
        // Data given by the test comes first, whatever the method says. A method other than 8 or
        // 93 gets the plain data, so an entry marked 12 is not really bzip2.
        const std::string stored = e.compressed ? *e.compressed
                                 : e.method == 8  ? Deflate(e.data)
                                 : e.method == 93 ? Zstd(e.data)
                                                  : e.data;
        // CRC and size describe the uncompressed data, so replacing the compressed bytes leaves
        // them as they were.
        Written w{e.crc.value_or(Crc(e.data)), e.size.value_or(e.data.size()),
                  e.compressedSize.value_or(stored.size()), options.gap + out.size()};
        written.push_back(w);
        std::string localExtra;
        // The local field holds the two sizes, 16 bytes; the directory's holds the offset as well,
        // 24 bytes. The 32-bit fields they stand for are then written as 0xFFFFFFFF.
        if (e.zip64) {
            Put16(localExtra, 1);
            Put16(localExtra, 16);
            Put64(localExtra, w.size);
            Put64(localExtra, w.compressedSize);
        }
        Put32(out, 0x04034b50);
        Put16(out, e.zip64 ? 45 : 20);
        Put16(out, e.flags);
        Put16(out, e.method);
        Put32(out, 0);
        Put32(out, w.crc);
        Put32(out, e.zip64 ? 0xFFFFFFFF : w.compressedSize);
        Put32(out, e.zip64 ? 0xFFFFFFFF : w.size);
        Put16(out, e.name.size());
        Put16(out, localExtra.size());
        out += e.name + localExtra + stored;
    }
    const uint64_t directoryOffset = options.gap + out.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        Written w = written[i];
        // Local headers hold no offset, so an override shows up only in the directory. That lets
        // two entries point at the same data.
        w.offset = e.offset.value_or(w.offset);
        std::string extra;
        if (e.zip64) {
            Put16(extra, 1);
            Put16(extra, 24);
            Put64(extra, w.size);
            Put64(extra, w.compressedSize);
            Put64(extra, w.offset);
        }
        extra += e.centralExtra;
        Put32(out, 0x02014b50);
        Put16(out, e.madeBy);
        Put16(out, e.zip64 ? 45 : 20);
        Put16(out, e.flags);
        Put16(out, e.method);
        Put32(out, 0);
        Put32(out, w.crc);
        Put32(out, e.zip64 ? 0xFFFFFFFF : w.compressedSize);
        Put32(out, e.zip64 ? 0xFFFFFFFF : w.size);
        Put16(out, e.name.size());
        Put16(out, extra.size());
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, e.externalAttributes);
        Put32(out, e.zip64 ? 0xFFFFFFFF : w.offset);
        out += e.name + extra;
    }
    const uint64_t directorySize = options.gap + out.size() - directoryOffset;
    const uint64_t count = options.count.value_or(entries.size());
    if (options.zip64End) {
        const uint64_t recordOffset = options.gap + out.size();
        Put32(out, 0x06064b50);
        // The length leaves out the signature and the length field itself: 56 bytes in all less 12
        // gives 44.
        Put64(out, 44);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, options.disk);
        Put32(out, 0);
        Put64(out, count);
        Put64(out, count);
        Put64(out, directorySize);
        Put64(out, directoryOffset);
        Put32(out, 0x07064b50);
        Put32(out, 0);
        // The locator gives the place of the ZIP64 record, which is why its offset was taken
        // before the record was written.
        Put64(out, recordOffset);
        Put32(out, 1);
    }
    // With a ZIP64 record the classic count, size and offset are all ones, telling the reader to
    // look there. Without it they are cut to their field widths.
    const bool saturate = options.zip64End;
    Put32(out, 0x06054b50);
    Put16(out, options.disk);
    Put16(out, 0);
    Put16(out, saturate ? 0xFFFF : count);
    Put16(out, saturate ? 0xFFFF : count);
    Put32(out, saturate ? 0xFFFFFFFF : directorySize);
    Put32(out, saturate ? 0xFFFFFFFF : directoryOffset);
    Put16(out, 0);
    return out;
}

bool WriteArchive(const std::wstring& path, const std::string& bytes, uint64_t gap) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    // Seeking past the end of the new file leaves a stretch that reads as zeros, so the gap need
    // not be held in memory.
    if (gap > 0) file.seekp(static_cast<std::streamoff>(gap));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Read after close, the stream's state also covers a failed open and data that could not be
    // flushed.
    return static_cast<bool>(file);
}

} // namespace ziptest
