// The decompression floor of the benchmark: decompresses every entry of an archive (Deflate,
// zstd, solid groups) and checks its CRC on every core, writing nothing. A large payload's install cannot be faster than this.
// inflate_floor ARCHIVE [THREADS]   (0 or nothing: one thread per core)
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "zip/EntryCopier.h"
#include "zip/EntryName.h"
#include "zip/FileSeam.h"
#include "zip/ZipDirectory.h"

namespace {

constexpr size_t kChunk = 256 * 1024;

// Reads two bytes, low byte first, whatever the machine's own byte order: 0x34 0x12 gives 0x1234.
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Decompresses (or reads, when stored) one entry and answers whether its CRC and size match.
bool CheckEntry(const tav::zipfs::SourceFile& file, const tav::ZipEntry& entry, std::vector<unsigned char>& in,
                std::vector<unsigned char>& out, z_stream& z, ZSTD_DCtx* zstd) {
    unsigned char header[30];
    if (file.ReadAt(entry.HeaderOffset, header, sizeof header) != sizeof header) return false;
    // The name and extra field lengths come from the local header, since the extra field there may
    // differ from the directory's. A header at 1000 with an 8-byte name and 20 extra bytes puts
    // the data at 1058.
    uint64_t at = entry.HeaderOffset + 30 + Le16(header + 26) + Le16(header + 28);
    uint64_t left = entry.CompressedSize, produced = 0;
    uint32_t crc = 0;
    // Resetting keeps the decoder's memory from entry to entry, so z must already have been
    // through inflateInit2.
    if (entry.Method == 8 && inflateReset(&z) != Z_OK) return false;
    if (entry.Method == 93 && ZSTD_isError(ZSTD_DCtx_reset(zstd, ZSTD_reset_session_only))) return false;
    while (left > 0) {
        const size_t got = file.ReadAt(at, in.data(), static_cast<size_t>(std::min<uint64_t>(left, in.size())));
        // Zero bytes with some still due means the archive ends early; without this return the
        // loop would never finish.
        if (got == 0) return false;
        at += got;
        left -= got;
        if (entry.Method == 0) {
            crc = static_cast<uint32_t>(crc32(crc, in.data(), static_cast<uInt>(got)));
            produced += got;
            continue;
        }
        if (entry.Method == 93) {
            ZSTD_inBuffer input{in.data(), got, 0};
            do {
                ZSTD_outBuffer output{out.data(), out.size(), 0};
                if (ZSTD_isError(ZSTD_decompressStream(zstd, &output, &input))) return false;
                crc = static_cast<uint32_t>(crc32(crc, out.data(), static_cast<uInt>(output.pos)));
                produced += output.pos;
                // A full output buffer can mean that the decoder holds more, so it is called again
                // even when the input is used up. Only spare room in the output together with
                // spent input ends the piece.
                if (output.pos < output.size && input.pos == input.size) break;
            } while (true);
            continue;
        }
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR is no failure here: when the last call filled the output exactly and
            // nothing is left, the next one reports it with n = 0.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
            const size_t n = out.size() - z.avail_out;
            crc = static_cast<uint32_t>(crc32(crc, out.data(), static_cast<uInt>(n)));
            produced += n;
            if (status == Z_STREAM_END) break;
        } while (z.avail_out == 0);
    }
    // An empty entry skips the loop and passes only if the directory gives it CRC 0 and size 0.
    return crc == entry.Crc && produced == entry.Size;
}

int Run(const std::wstring& archive, unsigned threads) {
    tav::zipfs::SourceFile directoryFile;
    tav::ZipDirectory directory;
    if (directoryFile.Open(archive) != 0 || !tav::ReadZipDirectory(directoryFile, directory).empty()) {
        std::fprintf(stderr, "cannot read the archive's directory\n");
        return 1;
    }
    // hardware_concurrency may answer 0 when the count is unknown, hence the minimum of one.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        tav::zipfs::SourceFile file;
        if (file.Open(archive) != 0) {
            failed = true;
            return;
        }
        std::vector<unsigned char> in(kChunk), out(kChunk);
        z_stream z{};
        ZSTD_DCtx* zstd = ZSTD_createDCtx();
        // Negative window bits select raw Deflate, as ZIP entries carry no zlib header or trailer.
        if (!zstd || inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            failed = true;
            return;
        }
        tav::EntryCopier copier(file);
        const std::atomic<bool> never{false};
        // The atomic increment hands each index to exactly one worker, so big and small entries
        // balance out without a lock.
        for (size_t i; (i = next++) < directory.Entries.size();) {
            const tav::ZipEntry& entry = directory.Entries[i];
            if (entry.Group == tav::ZipEntry::kNoGroup) {
                if (!entry.IsFolder && !CheckEntry(file, entry, in, out, z, zstd)) failed = true;
                continue;
            }
            // A solid group is decoded whole by whoever takes its first entry.
            const tav::ZipGroup& group = directory.Groups[entry.Group];
            // The other members are passed over, because the worker that drew index First checks
            // the entire group.
            if (group.First != i) continue;
            bool bad = !copier.BeginGroup(group, entry, directory.DataEnd).empty();
            for (size_t m = group.First; !bad && m < group.First + group.Count; ++m)
                bad = !copier.CopyMember(directory.Entries[m], nullptr, never).empty();
            // EndGroup runs only when every member came through; a bad group is already counted as
            // failed.
            if (bad || !copier.EndGroup().empty()) failed = true;
        }
        inflateEnd(&z);
        ZSTD_freeDCtx(zstd);
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 8 threads means 7 in the pool.
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must all end before failed is
    // read and the locals go.
    for (auto& t : pool) t.join();
    if (failed) std::fprintf(stderr, "an entry did not decompress to its size and CRC\n");
    return failed ? 1 : 0;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    return Run(argv[1], argc > 2 ? static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)) : 0);
}
#else
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::wstring archive;
    tav::DecodeEntryName(argv[1], true, archive);
    return Run(archive, argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0);
}
#endif
