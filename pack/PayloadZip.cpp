/*
 * Writes a ZIP archive into an open, seekable stream, starting wherever the stream stands. For
 * each entry WritePayloadZip writes a provisional local header, lets WriteData append a file's
 * content, and then overwrites the header with the CRC and sizes found on the way. The Written
 * records gathered in this pass supply the central directory at the end. Offsets inside the
 * archive count from its own first byte, so it can follow other data. Errors come back as text,
 * and empty text means success.
 */
#include "pack/PayloadZip.h"

#include <zlib.h>

#include <fstream>
#include <memory>

namespace tav::pack {

// The 64-bit calls are needed on Windows, where ftell returns a 32-bit long and ends at 2 GB.
uint64_t Tell(std::FILE* f) {
#ifdef _WIN32
    return static_cast<uint64_t>(_ftelli64(f));
#else
    return static_cast<uint64_t>(ftello(f));
#endif
}

bool Seek(std::FILE* f, uint64_t at) {
#ifdef _WIN32
    return _fseeki64(f, static_cast<__int64>(at), SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0;
#endif
}

namespace {

// Appends the low 16 bits, lowest byte first, whatever the machine's own byte order; higher bits
// are dropped.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
}
// Low half first, so 0x04034b50 becomes the bytes 50 4b 03 04, the "PK" mark that opens a local
// header.
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// 1980-01-01 00:00, the earliest time the format can hold: no packing date in the bytes.
constexpr uint32_t kDosTime = 0, kDosDate = (1 << 5) | 1;
// Bit 11 of the entry flags tells readers that the name is UTF-8.
constexpr uint16_t kUtf8Names = 1 << 11;

// What is learned about an entry while it is written, kept for the central directory. The defaults
// already suit a folder: stored, no data, CRC 0.
struct Written {
    uint32_t Crc = 0;
    uint64_t Compressed = 0;
    uint16_t Method = 0;
    uint64_t Offset = 0;
};

// The length depends on the name alone, as every other field has a fixed width. That lets the
// final header replace the provisional one exactly, without touching the data behind it.
std::string LocalHeader(const PayloadEntry& e, const Written& w) {
    std::string h;
    Put32(h, 0x04034b50);
    Put16(h, 20);
    Put16(h, kUtf8Names);
    Put16(h, w.Method);
    Put16(h, kDosTime);
    Put16(h, kDosDate);
    Put32(h, w.Crc);
    Put32(h, static_cast<uint32_t>(w.Compressed));
    Put32(h, static_cast<uint32_t>(e.Size));
    Put16(h, static_cast<uint32_t>(e.Name.size()));
    Put16(h, 0);
    return h + e.Name;
}

// Repeats the values of the local header, with which it must agree, and adds the attributes and
// the offset at which that header starts.
std::string CentralHeader(const PayloadEntry& e, const Written& w) {
    std::string h;
    Put32(h, 0x02014b50);
    Put16(h, 20);  // made by: MS-DOS attributes, format 2.0
    Put16(h, 20);
    Put16(h, kUtf8Names);
    Put16(h, w.Method);
    Put16(h, kDosTime);
    Put16(h, kDosDate);
    Put32(h, w.Crc);
    Put32(h, static_cast<uint32_t>(w.Compressed));
    Put32(h, static_cast<uint32_t>(e.Size));
    Put16(h, static_cast<uint32_t>(e.Name.size()));
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, e.Source.empty() ? 0x10 : 0x20);  // folder or archive attribute
    Put32(h, static_cast<uint32_t>(w.Offset));
    return h + e.Name;
}

// Writing zero bytes succeeds, which empty files and deflate calls without output rely on.
bool Write(std::FILE* out, const void* data, size_t size) { return std::fwrite(data, 1, size, out) == size; }

// Streams the file through Deflate (or, when that does not make it smaller, as it is).
std::string WriteData(std::FILE* out, const PayloadEntry& e, Written& w, uint64_t& done,
                      const std::function<void(uint64_t)>& progress) {
    const std::string name = "payload/" + e.Name;
    const uint64_t start = Tell(out);
    const size_t chunk = 1 << 20;
    std::vector<char> in(chunk), packed(chunk);
    // Method 8 is Deflate and 0 is stored. The second round happens only when the first gains
    // nothing, and reads the file again from its start.
    for (int method : {8, 0}) {
        std::ifstream file(e.Source, std::ios::binary);
        if (!file) return name + ": cannot be read";
        z_stream z{};
        // Negative window bits select raw Deflate without the zlib header and checksum, as ZIP
        // entries require.
        if (method == 8 && deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            return "the compressor cannot start";
        // Ends the compressor on every way out of this round. The stored round holds null, because
        // its stream was never initialised.
        std::unique_ptr<z_stream, int (*)(z_stream*)> guard(method == 8 ? &z : nullptr, deflateEnd);
        uLong crc = crc32(0, nullptr, 0);
        uint64_t read = 0, compressed = 0;
        bool more = true;
        while (more) {
            file.read(in.data(), static_cast<std::streamsize>(chunk));
            const auto got = static_cast<size_t>(file.gcount());
            if (file.bad()) return name + ": cannot be read";
            read += got;
            // A short read marks the last piece. A file of exactly 1 MiB fills the first read, and
            // a second one of 0 bytes then finishes the stream.
            more = got == chunk;
            if (read > e.Size) return name + ": changed while it was packed";
            crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(got));
            if (method == 0) {
                if (!Write(out, in.data(), got)) return "the output cannot be written";
                compressed += got;
            } else {
                z.next_in = reinterpret_cast<Bytef*>(in.data());
                z.avail_in = static_cast<uInt>(got);
                int rc = Z_OK;
                // A full output buffer may mean that more is waiting, so deflate is called again.
                // After the last piece the loop also runs until Z_STREAM_END, or the stream would
                // be cut short.
                do {
                    z.next_out = reinterpret_cast<Bytef*>(packed.data());
                    z.avail_out = static_cast<uInt>(chunk);
                    rc = deflate(&z, more ? Z_NO_FLUSH : Z_FINISH);
                    const size_t have = chunk - z.avail_out;
                    if (!Write(out, packed.data(), have)) return "the output cannot be written";
                    compressed += have;
                } while (z.avail_out == 0 || (!more && rc != Z_STREAM_END));
            }
            // Only the Deflate round reports, so storing the file afterwards does not count its
            // bytes twice.
            if (method == 8) progress(done + read);
            if (method == 8 && compressed > read + (1 << 16)) break;  // hopeless: store it
        }
        // `more` is still true if the loop above gave up early. Equal size is no gain: 500 bytes
        // packed into 500 are stored, and so is an empty file.
        if (method == 8 && (more || compressed >= e.Size)) {
            // Stored data overwrites the packed attempt. If 1000 bytes replace 1100, the last 100
            // stay behind the current position until later output covers them or the caller cuts
            // the file.
            if (!Seek(out, start)) return "the output cannot be written";
            continue;
        }
        if (read != e.Size) return name + ": changed while it was packed";
        w.Crc = static_cast<uint32_t>(crc);
        w.Compressed = compressed;
        w.Method = static_cast<uint16_t>(method);
        done += e.Size;
        return {};
    }
    return {};
}

} // namespace

std::string WritePayloadZip(std::FILE* out, const std::vector<PayloadEntry>& entries,
                            const std::function<void(uint64_t)>& progress, uint64_t& archiveLength) {
    const uint64_t base = Tell(out);
    std::vector<Written> written(entries.size());
    uint64_t done = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PayloadEntry& e = entries[i];
        Written& w = written[i];
        // With the archive starting at 5000 and the stream at 5300, the entry's offset is 300.
        w.Offset = Tell(out) - base;
        const std::string provisional = LocalHeader(e, w);
        if (!Write(out, provisional.data(), provisional.size())) return "the output cannot be written";
        if (!e.Source.empty()) {
            if (std::string why = WriteData(out, e, w, done, progress); !why.empty()) return why;
            const uint64_t end = Tell(out);
            // The sizes and CRC are known only now: the local header gets them in place.
            const std::string header = LocalHeader(e, w);
            if (!Seek(out, base + w.Offset) || !Write(out, header.data(), header.size()) || !Seek(out, end))
                return "the output cannot be written";
        }
        // Offsets are stored in 32 bits; checking after each entry keeps the next header and the
        // directory within that range.
        if (Tell(out) - base > kMaxArchiveBytes) return "payload: over 4 GB packed";
    }
    const uint64_t directoryStart = Tell(out) - base;
    std::string directory;
    for (size_t i = 0; i < entries.size(); ++i) directory += CentralHeader(entries[i], written[i]);
    // Taken before the end record joins the same string, since the recorded size covers the
    // central headers alone.
    const auto directorySize = static_cast<uint32_t>(directory.size());
    Put32(directory, 0x06054b50);
    Put16(directory, 0);
    Put16(directory, 0);
    // The count on this disk and the total count, equal in a single-file archive. Both fields have
    // 16 bits, so there may be at most kMaxPayloadEntries entries.
    Put16(directory, static_cast<uint32_t>(entries.size()));
    Put16(directory, static_cast<uint32_t>(entries.size()));
    Put32(directory, directorySize);
    Put32(directory, static_cast<uint32_t>(directoryStart));
    Put16(directory, 0);
    if (!Write(out, directory.data(), directory.size())) return "the output cannot be written";
    archiveLength = Tell(out) - base;
    if (archiveLength > kMaxArchiveBytes) return "payload: over 4 GB packed";
    return {};
}

} // namespace tav::pack
