#include "pack/PayloadZip.h"

#include "pack/LzmaEncode.h"
#include "zip/ZstdWindow.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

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
constexpr uint16_t kUtf8Names = 1 << 11;
// Level 19 of 22: the levels above it gain little once the window is bounded.
constexpr int kZstdLevel = 19;

struct Written {
    uint32_t Crc = 0;
    uint64_t Compressed = 0;
    uint16_t Method = 0;
    uint64_t Offset = 0;
    std::string Extra;  // the directory record's extra fields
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
    Put16(h, static_cast<uint32_t>(w.Extra.size()));
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, e.Source.empty() ? 0x10 : 0x20);  // folder or archive attribute
    Put32(h, static_cast<uint32_t>(w.Offset));
    return h + e.Name + w.Extra;
}

// Writing zero bytes succeeds, which empty files and deflate calls without output rely on.
bool Write(std::FILE* out, const void* data, size_t size) { return std::fwrite(data, 1, size, out) == size; }

uint32_t Crc32(std::string_view data) {
    uLong crc = crc32(0, nullptr, 0);
    for (size_t at = 0; at < data.size();) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(data.size() - at, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), chunk);
        at += chunk;
    }
    return static_cast<uint32_t>(crc);
}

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

// One file compressed whole in memory: its CRC, and its zstd frame or, when that is no smaller,
// its bytes as they are.
struct Packed {
    std::string Data;
    Written W;
    std::string Why;
};

void PackZstd(const PayloadEntry& e, ZSTD_CCtx* context, Packed& p) {
    const std::string name = "payload/" + e.Name;
    std::ifstream file(e.Source, std::ios::binary);
    if (!file) {
        p.Why = name + ": cannot be read";
        return;
    }
    std::string data(static_cast<size_t>(e.Size), '\0');
    file.read(data.data(), static_cast<std::streamsize>(data.size()));
    if (file.bad() || static_cast<uint64_t>(file.gcount()) != e.Size || file.peek() != std::char_traits<char>::eof()) {
        p.Why = name + ": changed while it was packed";
        return;
    }
    p.W.Crc = Crc32(data);
    std::string frame(ZSTD_compressBound(data.size()), '\0');
    const size_t n = ZSTD_compress2(context, frame.data(), frame.size(), data.data(), data.size());
    if (ZSTD_isError(n)) {
        p.Why = name + ": cannot be compressed (" + ZSTD_getErrorName(n) + ")";
        return;
    }
    if (n < data.size()) {
        frame.resize(n);
        p.Data = std::move(frame);
        p.W.Method = kMethodZstd;
    } else {
        p.Data = std::move(data);
        p.W.Method = 0;
    }
    p.W.Compressed = p.Data.size();
}

// The decoder refuses larger windows than this (zip/ZstdWindow.h).
bool ConfigureZstd(ZSTD_CCtx* context) {
    return context && !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kZstdLevel)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, kZstdMostWindowLog)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 1)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 0));
}

// Files are compressed on every core in batches of bounded memory and written in name order,
// so the bytes do not depend on the number of cores.
class ZstdBatches {
public:
    explicit ZstdBatches(const std::vector<PayloadEntry>& entries) : entries_(entries) {
        workers_ = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    }
    // Packs the files of entries [from, to) that have a source; `to` is chosen here.
    std::string Next(size_t from, size_t& to, std::vector<Packed>& packed) {
        constexpr uint64_t kBatchBytes = 256ull << 20;
        uint64_t bytes = 0;
        to = from;
        while (to < entries_.size() && (to == from || (bytes < kBatchBytes && to - from < 64 * workers_)))
            bytes += entries_[to++].Size;
        packed.assign(to - from, {});
        std::atomic<size_t> next{from};
        std::atomic<bool> broken{false};
        auto work = [&] {
            std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
            if (!ConfigureZstd(context.get())) {
                broken = true;
                return;
            }
            for (size_t i; (i = next.fetch_add(1)) < to;)
                if (!entries_[i].Source.empty()) PackZstd(entries_[i], context.get(), packed[i - from]);
        };
        std::vector<std::thread> threads;
        for (unsigned t = 1; t < workers_; ++t) threads.emplace_back(work);
        work();
        for (auto& thread : threads) thread.join();
        if (broken) return "the compressor cannot start";
        return {};
    }

private:
    const std::vector<PayloadEntry>& entries_;
    unsigned workers_;
};

std::string WriteEntries(std::FILE* out, uint64_t base, const std::vector<PayloadEntry>& entries,
                         std::vector<Written>& written, const std::function<void(uint64_t)>& progress) {
    uint64_t done = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PayloadEntry& e = entries[i];
        Written& w = written[i];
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
        if (Tell(out) - base > kMaxArchiveBytes) return "payload: over 4 GB packed";
    }
    return {};
}

std::string WriteZstdEntries(std::FILE* out, uint64_t base, const std::vector<PayloadEntry>& entries,
                             std::vector<Written>& written, const std::function<void(uint64_t)>& progress) {
    ZstdBatches batches(entries);
    std::vector<Packed> packed;
    uint64_t done = 0;
    for (size_t from = 0, to = 0; from < entries.size(); from = to) {
        if (std::string why = batches.Next(from, to, packed); !why.empty()) return why;
        for (size_t i = from; i < to; ++i) {
            Packed& p = packed[i - from];
            if (!p.Why.empty()) return p.Why;
            Written& w = written[i];
            w = p.W;
            w.Offset = Tell(out) - base;
            const std::string header = LocalHeader(entries[i], w);
            if (!Write(out, header.data(), header.size()) || !Write(out, p.Data.data(), p.Data.size()))
                return "the output cannot be written";
            if (Tell(out) - base > kMaxArchiveBytes) return "payload: over 4 GB packed";
            done += entries[i].Size;
            if (!entries[i].Source.empty()) progress(done);
            std::string().swap(p.Data);
        }
    }
    return {};
}

// --- solid groups ---------------------------------------------------------------------------

// A group closes at 128 MB of files or at 256 files: enough groups for the workers to write many
// small files side by side, large enough that the stream finds what files share (the Wine
// programs: 64 MB groups pack 2 % larger).
constexpr uint64_t kGroupBytes = 128ull << 20;
constexpr size_t kGroupFiles = 256;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The optional part a file belongs to: 0 for none, else 1 + the index of its part's folder.
size_t PartOf(const std::string& name, const std::vector<std::string>& parts) {
    const std::string lower = Lower(name);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string folder = Lower(parts[i]);
        if (!folder.empty() && lower.size() > folder.size() && lower.compare(0, folder.size(), folder) == 0 &&
            lower[folder.size()] == '/')
            return i + 1;
    }
    return 0;
}

struct SolidKey {
    size_t Part = 0;
    std::string Extension, Base;
};

// Folders first in name order, then the files by optional part (a part left out is then not
// decoded at all) and with files of their kind (extension, then base name): similar files end up
// within one stream's reach. Depends on the names alone.
std::vector<size_t> SolidOrder(const std::vector<PayloadEntry>& entries, std::vector<SolidKey>& keys,
                               const std::vector<std::string>& parts) {
    keys.assign(entries.size(), {});
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].Name;
        const size_t slash = name.rfind('/');
        std::string base = Lower(slash == std::string::npos ? name : name.substr(slash + 1));
        const size_t dot = base.rfind('.');
        keys[i] = {PartOf(name, parts), dot == std::string::npos || dot == 0 ? std::string() : base.substr(dot),
                   std::move(base)};
    }
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool folderA = entries[a].Source.empty(), folderB = entries[b].Source.empty();
        if (folderA != folderB) return folderA;
        if (folderA) return entries[a].Name < entries[b].Name;
        if (keys[a].Part != keys[b].Part) return keys[a].Part < keys[b].Part;
        if (keys[a].Extension != keys[b].Extension) return keys[a].Extension < keys[b].Extension;
        if (keys[a].Base != keys[b].Base) return keys[a].Base < keys[b].Base;
        return entries[a].Name < entries[b].Name;
    });
    return order;
}

// The groups as [from, to) ranges of the files in `order` (which starts with the folders); no
// group holds files of two parts.
std::vector<std::pair<size_t, size_t>> CutGroups(const std::vector<PayloadEntry>& entries,
                                                 const std::vector<size_t>& order, size_t firstFile,
                                                 const std::vector<SolidKey>& keys) {
    // Groups of about one size: the largest decides how long the installer's decoding takes.
    uint64_t total = 0;
    for (size_t i = firstFile; i < order.size(); ++i) total += entries[order[i]].Size;
    const uint64_t count = std::max<uint64_t>(1, (total + kGroupBytes - 1) / kGroupBytes);
    const uint64_t limit = (total + count - 1) / count;
    std::vector<std::pair<size_t, size_t>> groups;
    uint64_t bytes = 0, done = 0;
    for (size_t i = firstFile; i < order.size(); ++i) {
        // Empty files at the end join the last group.
        if (groups.empty() || (bytes >= limit && done < total) || i - groups.back().first >= kGroupFiles ||
            keys[order[i]].Part != keys[order[i - 1]].Part) {
            groups.emplace_back(i, i);
            bytes = 0;
        }
        groups.back().second = i + 1;
        bytes += entries[order[i]].Size;
        done += entries[order[i]].Size;
    }
    return groups;
}

struct PackedGroup {
    std::string Stream;
    std::vector<uint32_t> Crcs;
    std::string Options;  // the codec's, for the group field
    std::string Why;
};

bool ConfigureSolidZstd(ZSTD_CCtx* context) {
    return context && !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kZstdLevel)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, kSolidMostWindowLog)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 1)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 0));
}

// One group's files through one zstd frame that records their total size (the decoder then
// holds no larger a window than the group needs).
void PackZstdGroup(const std::vector<PayloadEntry>& entries, const std::vector<size_t>& members, ZSTD_CCtx* context,
               PackedGroup& p) {
    uint64_t total = 0;
    for (size_t i : members) total += entries[i].Size;
    if (ZSTD_isError(ZSTD_CCtx_reset(context, ZSTD_reset_session_only)) ||
        ZSTD_isError(ZSTD_CCtx_setPledgedSrcSize(context, total))) {
        p.Why = "the compressor cannot start";
        return;
    }
    const size_t chunk = 1 << 20;
    std::vector<char> in(chunk), packed(ZSTD_CStreamOutSize());
    auto pump = [&](ZSTD_inBuffer& input, ZSTD_EndDirective mode) {
        for (;;) {
            ZSTD_outBuffer output{packed.data(), packed.size(), 0};
            const size_t left = ZSTD_compressStream2(context, &output, &input, mode);
            if (ZSTD_isError(left)) return false;
            p.Stream.append(packed.data(), output.pos);
            if (mode == ZSTD_e_end ? left == 0 : input.pos == input.size) return true;
        }
    };
    for (size_t i : members) {
        const PayloadEntry& e = entries[i];
        const std::string name = "payload/" + e.Name;
        std::ifstream file(e.Source, std::ios::binary);
        if (!file) {
            p.Why = name + ": cannot be read";
            return;
        }
        uLong crc = crc32(0, nullptr, 0);
        uint64_t read = 0;
        for (;;) {
            file.read(in.data(), static_cast<std::streamsize>(chunk));
            const auto got = static_cast<size_t>(file.gcount());
            if (file.bad() || read + got > e.Size) {
                p.Why = name + (file.bad() ? ": cannot be read" : ": changed while it was packed");
                return;
            }
            if (got == 0) break;
            read += got;
            crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(got));
            ZSTD_inBuffer input{in.data(), got, 0};
            if (!pump(input, ZSTD_e_continue)) {
                p.Why = name + ": cannot be compressed";
                return;
            }
        }
        if (read != e.Size) {
            p.Why = name + ": changed while it was packed";
            return;
        }
        p.Crcs.push_back(static_cast<uint32_t>(crc));
    }
    ZSTD_inBuffer none{nullptr, 0, 0};
    if (!pump(none, ZSTD_e_end)) p.Why = "payload: a group cannot be compressed";
}

// Appends the file's bytes to `data`; false, with the reason in `p`, when it cannot be read or
// is not the size it had when the package was checked.
bool ReadMember(const PayloadEntry& e, std::string& data, PackedGroup& p) {
    const std::string name = "payload/" + e.Name;
    std::ifstream file(e.Source, std::ios::binary);
    if (!file) {
        p.Why = name + ": cannot be read";
        return false;
    }
    const size_t start = data.size();
    data.resize(start + static_cast<size_t>(e.Size));
    file.read(data.data() + start, static_cast<std::streamsize>(e.Size));
    if (file.bad() || static_cast<uint64_t>(file.gcount()) != e.Size || file.peek() != std::char_traits<char>::eof()) {
        p.Why = name + ": changed while it was packed";
        return false;
    }
    p.Crcs.push_back(Crc32(std::string_view(data).substr(start)));
    return true;
}

// One group's files as one raw LZMA2 stream, compressed whole in memory. The dictionary holds
// the group, up to 32 MB, when its files are large; a group of small files (under 64 KB on
// average, which the installer's workers decode many at a time) gets 1 MB, or its largest
// file's size: for Python's library 2 % more bytes, for the installer a fifth of the memory.
void PackLzmaGroup(const std::vector<PayloadEntry>& entries, const std::vector<size_t>& members, PackedGroup& p) {
    std::string data;
    for (size_t i : members)
        if (!ReadMember(entries[i], data, p)) return;
    uint64_t largest = 0;
    for (size_t i : members) largest = std::max(largest, entries[i].Size);
    const bool smallFiles = data.size() < members.size() * (64u << 10);
    const uint32_t most = smallFiles ? LzmaOptionsFor(std::max<uint64_t>(largest, 1u << 20), false).DictionarySize
                                     : kSolidMostDictionary;
    LzmaOptions options = LzmaOptionsFor(data.size(), false, std::min(most, kSolidMostDictionary));
    auto stream = LzmaEncode(data, options, 9);  // without the extreme search: as small here, a fifth faster
    if (!stream) {
        p.Why = "payload: a group cannot be compressed (out of memory?)";
        return;
    }
    p.Stream = std::move(*stream);
    const auto bytes = ToBytes(options);
    p.Options.assign(bytes.begin(), bytes.end());
}

// The group field of a group's first entry (zip/SolidGroup.h).
std::string GroupField(uint8_t codec, size_t members, const std::string& options) {
    std::string field;
    Put16(field, kSolidGroupTag);
    Put16(field, static_cast<uint32_t>(5 + options.size()));
    field += static_cast<char>(codec);
    Put32(field, static_cast<uint32_t>(members));
    return field + options;
}

// Groups are compressed on several cores, a few at a time (each holds its files and a compressor
// of some 100 to 400 MB), and written in order: the bytes do not depend on the cores.
std::string WriteSolidEntries(std::FILE* out, uint64_t base, const std::vector<PayloadEntry>& entries,
                              std::vector<Written>& written, std::vector<size_t>& order, uint8_t codec,
                              const std::vector<std::string>& parts, const std::function<void(uint64_t)>& progress) {
    std::vector<SolidKey> keys;
    order = SolidOrder(entries, keys, parts);
    size_t firstFile = 0;
    while (firstFile < order.size() && entries[order[firstFile]].Source.empty()) ++firstFile;
    for (size_t i = 0; i < firstFile; ++i) {
        Written& w = written[order[i]];
        w.Offset = Tell(out) - base;
        const std::string header = LocalHeader(entries[order[i]], w);
        if (!Write(out, header.data(), header.size())) return "the output cannot be written";
    }
    const auto groups = CutGroups(entries, order, firstFile, keys);
    // An LZMA2 compressor with a 32 MB dictionary holds some 400 MB besides its group.
    const unsigned most = codec == kSolidLzma2 ? 6u : 8u;
    const unsigned workers = std::max(1u, std::min(most, std::thread::hardware_concurrency()));
    uint64_t done = 0;
    for (size_t from = 0; from < groups.size(); from += workers) {
        const size_t to = std::min<size_t>(groups.size(), from + workers);
        std::vector<PackedGroup> packed(to - from);
        std::atomic<size_t> next{from};
        std::atomic<bool> broken{false};
        auto work = [&] {
            std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(nullptr, ZSTD_freeCCtx);
            if (codec == kSolidZstd) context.reset(ZSTD_createCCtx());
            if (codec == kSolidZstd && !ConfigureSolidZstd(context.get())) {
                broken = true;
                return;
            }
            for (size_t g; (g = next.fetch_add(1)) < to;) {
                std::vector<size_t> members(order.begin() + static_cast<ptrdiff_t>(groups[g].first),
                                            order.begin() + static_cast<ptrdiff_t>(groups[g].second));
                if (codec == kSolidZstd) PackZstdGroup(entries, members, context.get(), packed[g - from]);
                else PackLzmaGroup(entries, members, packed[g - from]);
            }
        };
        std::vector<std::thread> threads;
        for (size_t t = from + 1; t < to; ++t) threads.emplace_back(work);
        work();
        for (auto& thread : threads) thread.join();
        if (broken) return "the compressor cannot start";
        for (size_t g = from; g < to; ++g) {
            PackedGroup& p = packed[g - from];
            if (!p.Why.empty()) return p.Why;
            for (size_t k = groups[g].first; k < groups[g].second; ++k) {
                const size_t i = order[k];
                const bool first = k == groups[g].first;
                Written& w = written[i];
                w = {p.Crcs[k - groups[g].first], first ? p.Stream.size() : 0, kMethodSolid, Tell(out) - base,
                     first ? GroupField(codec, groups[g].second - groups[g].first, p.Options) : std::string()};
                const std::string header = LocalHeader(entries[i], w);
                if (!Write(out, header.data(), header.size()) || (first && !Write(out, p.Stream.data(), p.Stream.size())))
                    return "the output cannot be written";
                if (Tell(out) - base > kMaxArchiveBytes) return "payload: over 4 GB packed";
                done += entries[i].Size;
            }
            progress(done);
            std::string().swap(p.Stream);
        }
    }
    return {};
}

} // namespace

std::string WriteCompressedFile(std::FILE* out, const std::filesystem::path& file, uint64_t& length,
                                std::string_view prefix) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return file.string() + ": cannot be read";
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    // A window over the prefix and the file, as far as the reader allows.
    int windowLog = kZstdMostWindowLog;
    while (windowLog < kZstdFileMostWindowLog && (uint64_t{1} << windowLog) < prefix.size() + data.size()) ++windowLog;
    // Its own checksum too: unlike an archive entry, nothing else records a CRC of it.
    if (!ConfigureZstd(context.get()) || ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1)) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, windowLog)) ||
        (!prefix.empty() && ZSTD_isError(ZSTD_CCtx_refPrefix(context.get(), prefix.data(), prefix.size()))))
        return "the compressor cannot start";
    // Always a frame, even when it gains nothing: the reader then has one form to expect.
    std::string frame(ZSTD_compressBound(data.size()), '\0');
    const size_t n = ZSTD_compress2(context.get(), frame.data(), frame.size(), data.data(), data.size());
    if (ZSTD_isError(n)) return file.string() + ": cannot be compressed (" + ZSTD_getErrorName(n) + ")";
    if (!Write(out, frame.data(), n)) return "the output cannot be written";
    length = n;
    return {};
}

std::string WritePayloadZip(std::FILE* out, const std::vector<PayloadEntry>& entries,
                            const std::function<void(uint64_t)>& progress, uint64_t& archiveLength,
                            uint16_t method, const std::vector<std::string>& parts) {
    const uint64_t base = Tell(out);
    std::vector<Written> written(entries.size());
    std::vector<size_t> order(entries.size());  // the directory's order: the entries' own, or the groups'
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::string why =
        method == kMethodSolidLzma   ? WriteSolidEntries(out, base, entries, written, order, kSolidLzma2, parts, progress)
        : method == kMethodSolidZstd ? WriteSolidEntries(out, base, entries, written, order, kSolidZstd, parts, progress)
        : method == kMethodZstd      ? WriteZstdEntries(out, base, entries, written, progress)
                                     : WriteEntries(out, base, entries, written, progress);
    if (!why.empty()) return why;
    const uint64_t directoryStart = Tell(out) - base;
    std::string directory;
    for (size_t i : order) directory += CentralHeader(entries[i], written[i]);
    const auto directorySize = static_cast<uint32_t>(directory.size());
    Put32(directory, 0x06054b50);
    Put16(directory, 0);
    Put16(directory, 0);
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
