#include "zip/EntryCopier.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include "zip/LittleEndian.h"
#include "zip/SolidGroup.h"
#include "zip/ZstdWindow.h"

namespace tav {

using namespace zipformat;

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kLocalSize = 30;
constexpr size_t kInputCapacity = 128 * 1024;
constexpr size_t kOutputCapacity = 256 * 1024;

const std::wstring kDamaged = L"the entry is damaged or truncated";
const std::wstring kCrcMismatch = L"the entry's data does not match its CRC";
const std::wstring kSizeMismatch = L"the entry's data does not have its recorded size";
const std::wstring kStopped = L"stopped";
const std::wstring kWindowTooLarge = L"the entry needs more memory to decode than the installer gives one entry";

// A frame must not make the decoder allocate whatever window it names.
constexpr int kMostWindowLog = kZstdMostWindowLog;

std::wstring WriteFailure(int error) {
    return L"cannot write the file (system error " + std::to_wstring(error) + L")";
}

std::wstring ZstdFailure(size_t status) {
    const auto code = ZSTD_getErrorCode(status);
    if (code == ZSTD_error_memory_allocation) return L"out of memory";
    if (code == ZSTD_error_frameParameter_windowTooLarge) return kWindowTooLarge;
    return kDamaged;
}

// zlib takes the length as a uInt, so larger blocks go in chunks of at most 1 GiB, each continuing
// the CRC of the one before.
uint32_t Crc(uint32_t crc, const unsigned char* data, size_t size) {
    while (size > 0) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, data, chunk));
        data += chunk;
        size -= chunk;
    }
    return crc;
}

} // namespace

// Raw Deflate (no zlib header), reset between entries instead of reallocated.
struct EntryCopier::Inflater {
    z_stream stream{};
    // A constructor has no result to return, so a failed inflateInit2 is remembered here and
    // CopyDeflated reports it.
    bool ready = false;

    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
};

// Made on the first zstd entry, then reset between entries.
struct EntryCopier::ZstdDecoder {
    ZSTD_DCtx* context = ZSTD_createDCtx();
    explicit ZstdDecoder(int mostWindowLog) {
        if (context && ZSTD_isError(ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, mostWindowLog))) {
            ZSTD_freeDCtx(context);
            context = nullptr;
        }
    }
    ~ZstdDecoder() { ZSTD_freeDCtx(context); }
};

EntryCopier::EntryCopier(const zipfs::SourceFile& archive)
    : in_(archive, kInputCapacity), out_(new unsigned char[kOutputCapacity]), inflater_(std::make_unique<Inflater>()) {}

// Defined here because unique_ptr needs the complete Inflater to destroy it.
EntryCopier::~EntryCopier() = default;

// Positions the reader on the entry's data, after its local header. The first read asks for
// what the entry needs at most, so a small entry costs one small read.
std::wstring EntryCopier::SeekData(const ZipEntry& entry, uint64_t dataEnd) {
    // An estimate, since the local header's own lengths are not known yet: a 10-character name
    // with 1000 compressed bytes gives 30 + 20 + 64 + 1000 = 1114. If it is too low, the reader
    // simply reads again.
    const uint64_t expected = kLocalSize + entry.Name.size() * 2 + 64 + entry.CompressedSize;
    in_.Seek(entry.HeaderOffset, dataEnd, static_cast<size_t>(std::min<uint64_t>(expected, kInputCapacity)));
    const uint8_t* header = in_.Take(kLocalSize);
    if (!header || Le32(header) != kLocalSignature) return kDamaged;
    if (Le16(header + 6) & 0x0001) return L"the entry is encrypted";
    // Name and extra field lengths, read before the next Take because that may move the buffer
    // under `header`. With 9 and 28 the data starts 30 + 37 = 67 bytes after HeaderOffset.
    const size_t skip = static_cast<size_t>(Le16(header + 26)) + Le16(header + 28);
    if (!in_.Take(skip)) return kDamaged;
    const uint64_t start = in_.Position();
    // Comparing `start` first keeps dataEnd - start from wrapping around.
    if (start > dataEnd || entry.CompressedSize > dataEnd - start) return kDamaged;
    return {};
}

std::wstring EntryCopier::Copy(const ZipEntry& entry, uint64_t dataEnd, zipfs::OutputFile& out,
                               const std::atomic<bool>& stop) {
    if (std::wstring error = SeekData(entry, dataEnd); !error.empty()) return error;
    uint32_t crc = 0;
    std::wstring error = entry.Method == 0   ? CopyStored(entry, out, stop, crc)
                         : entry.Method == 8 ? CopyDeflated(entry, out, stop, crc)
                                             : CopyZstd(entry, out, stop, crc);
    if (error.empty() && crc != entry.Crc) error = kCrcMismatch;
    return error;
}

std::wstring EntryCopier::CopyStored(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                                     uint32_t& crc) {
    for (uint64_t left = entry.Size; left > 0;) {
        if (stop.load(std::memory_order_relaxed)) return kStopped;
        auto piece = in_.TakeSome(static_cast<size_t>(std::min<uint64_t>(left, kInputCapacity)));
        if (piece.empty()) return kDamaged;
        crc = Crc(crc, piece.data(), piece.size());
        if (int rc = out.Write(piece.data(), piece.size())) return WriteFailure(rc);
        left -= piece.size();
    }
    return {};
}

std::wstring EntryCopier::CopyDeflated(const ZipEntry& entry, zipfs::OutputFile& out,
                                       const std::atomic<bool>& stop, uint32_t& crc) {
    z_stream& z = inflater_->stream;
    if (!inflater_->ready || inflateReset(&z) != Z_OK) return L"out of memory";
    uint64_t inputLeft = entry.CompressedSize, written = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stop.load(std::memory_order_relaxed)) return kStopped;
        if (z.avail_in == 0) {
            auto piece = in_.TakeSome(static_cast<size_t>(std::min<uint64_t>(inputLeft, kInputCapacity)));
            if (piece.empty()) return kDamaged;  // the stream goes on past the recorded size
            inputLeft -= piece.size();
            z.next_in = const_cast<Bytef*>(piece.data());
            z.avail_in = static_cast<uInt>(piece.size());
        }
        z.next_out = out_.get();
        z.avail_out = static_cast<uInt>(kOutputCapacity);
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) return status == Z_MEM_ERROR ? L"out of memory" : kDamaged;
        const size_t produced = kOutputCapacity - z.avail_out;
        // Never write past the recorded size: a lying entry must not fill the disk.
        if (produced > entry.Size - written) return kSizeMismatch;
        written += produced;
        crc = Crc(crc, out_.get(), produced);
        if (produced > 0)
            if (int rc = out.Write(out_.get(), produced)) return WriteFailure(rc);
    }
    if (written != entry.Size || z.avail_in != 0 || inputLeft != 0) return kSizeMismatch;
    return {};
}

// The entry's data is one or more whole zstd frames that end exactly where its compressed size
// says; the frames' own checksums are not needed beside the entry's CRC.
std::wstring EntryCopier::CopyZstd(const ZipEntry& entry, zipfs::OutputFile& out, const std::atomic<bool>& stop,
                                   uint32_t& crc) {
    if (!zstd_) zstd_ = std::make_unique<ZstdDecoder>(kMostWindowLog);
    ZSTD_DCtx* context = zstd_->context;
    if (!context || ZSTD_isError(ZSTD_DCtx_reset(context, ZSTD_reset_session_only))) return L"out of memory";
    uint64_t inputLeft = entry.CompressedSize, written = 0;
    ZSTD_inBuffer input{nullptr, 0, 0};
    size_t status = 1;  // 0 once a frame is complete and nothing of the next one has been read
    bool outputFull = false;  // the decoder may hold more output for the input it has taken
    while (inputLeft > 0 || input.pos < input.size || status != 0) {
        if (stop.load(std::memory_order_relaxed)) return kStopped;
        if (input.pos == input.size && !outputFull) {
            auto piece = in_.TakeSome(static_cast<size_t>(std::min<uint64_t>(inputLeft, kInputCapacity)));
            if (piece.empty()) return kDamaged;  // the frame goes on past the recorded size
            inputLeft -= piece.size();
            input = {piece.data(), piece.size(), 0};
        }
        ZSTD_outBuffer output{out_.get(), kOutputCapacity, 0};
        status = ZSTD_decompressStream(context, &output, &input);
        if (ZSTD_isError(status)) return ZstdFailure(status);
        outputFull = output.pos == output.size;
        // Never write past the recorded size: a lying entry must not fill the disk.
        if (output.pos > entry.Size - written) return kSizeMismatch;
        written += output.pos;
        crc = Crc(crc, out_.get(), output.pos);
        if (output.pos > 0)
            if (int rc = out.Write(out_.get(), output.pos)) return WriteFailure(rc);
    }
    if (written != entry.Size) return kSizeMismatch;
    return {};
}

std::wstring EntryCopier::BeginGroup(const ZipGroup& group, const ZipEntry& first, uint64_t dataEnd) {
    if (std::wstring error = SeekData(first, dataEnd); !error.empty()) return error;
    group_ = {first.CompressedSize, {}, false, group.Codec};
    if (group.Codec == kSolidLzma2) {
        const auto options = FromBytes(reinterpret_cast<const uint8_t*>(group.Options.data()), group.Options.size());
        if (!options) return kDamaged;
        if (!lzma_) lzma_ = std::make_unique<LzmaDecoder>(kSolidMostDictionary);
        if (lzma_->Start(*options)) return {};
        return lzma_->Failure() == LzmaStatus::TooMuchMemory ? kWindowTooLarge
               : lzma_->Failure() == LzmaStatus::OutOfMemory ? L"out of memory"
                                                              : kDamaged;
    }
    if (!solidZstd_) solidZstd_ = std::make_unique<ZstdDecoder>(kSolidMostWindowLog);
    ZSTD_DCtx* context = solidZstd_->context;
    if (!context || ZSTD_isError(ZSTD_DCtx_reset(context, ZSTD_reset_session_only))) return L"out of memory";
    return {};
}

// One step of the group's codec over the pending input.
std::wstring EntryCopier::DecodeGroup(uint8_t* out, size_t room, size_t& used, size_t& made) {
    if (group_.Codec == kSolidLzma2) {
        const LzmaStep step = lzma_->Step(group_.Pending, {out, room}, group_.InputLeft == 0);
        used = step.Consumed;
        made = step.Produced;
        group_.Finished = step.Status == LzmaStatus::Finished;
        if (step.Status == LzmaStatus::OutOfMemory) return L"out of memory";
        if (step.Status != LzmaStatus::Running && step.Status != LzmaStatus::Finished) return kDamaged;
        return {};
    }
    ZSTD_inBuffer input{group_.Pending.data(), group_.Pending.size(), 0};
    ZSTD_outBuffer output{out, room, 0};
    const size_t status = ZSTD_decompressStream(solidZstd_->context, &output, &input);
    if (ZSTD_isError(status)) return ZstdFailure(status);
    used = input.pos;
    made = output.pos;
    group_.Finished = status == 0;
    return {};
}

// Decodes the next bytes of the group's stream, at most `room` of them; `made` is 0 only once
// the stream has ended.
std::wstring EntryCopier::GroupStep(uint8_t* out, size_t room, size_t& made) {
    made = 0;
    while (!group_.Finished) {
        if (group_.Pending.empty() && group_.InputLeft > 0) {
            group_.Pending = in_.TakeSome(static_cast<size_t>(std::min<uint64_t>(group_.InputLeft, kInputCapacity)));
            if (group_.Pending.empty()) return kDamaged;
            group_.InputLeft -= group_.Pending.size();
        }
        size_t used = 0;
        if (std::wstring error = DecodeGroup(out, room, used, made); !error.empty()) return error;
        group_.Pending = group_.Pending.subspan(used);
        if (made > 0) return {};
        // Nothing came out and nothing more goes in: the stream is cut short.
        if (used == 0 && group_.Pending.empty() && group_.InputLeft == 0 && !group_.Finished) return kDamaged;
        if (used == 0 && !group_.Pending.empty() && !group_.Finished) return kDamaged;
    }
    return {};
}

std::wstring EntryCopier::CopyMember(const ZipEntry& entry, zipfs::OutputFile* out, const std::atomic<bool>& stop) {
    uint32_t crc = 0;
    for (uint64_t left = entry.Size; left > 0;) {
        if (stop.load(std::memory_order_relaxed)) return kStopped;
        size_t made = 0;
        const size_t room = static_cast<size_t>(std::min<uint64_t>(left, kOutputCapacity));
        if (std::wstring error = GroupStep(out_.get(), room, made); !error.empty()) return error;
        if (made == 0) return kSizeMismatch;  // the stream ended before the member did
        crc = Crc(crc, out_.get(), made);
        if (out)
            if (int rc = out->Write(out_.get(), made)) return WriteFailure(rc);
        left -= made;
    }
    return crc == entry.Crc ? std::wstring() : kCrcMismatch;
}

std::wstring EntryCopier::EndGroup() {
    uint8_t scratch = 0;
    size_t made = 0;
    if (std::wstring error = GroupStep(&scratch, 1, made); !error.empty()) return error;
    // More bytes than the members hold, or bytes after the stream's end.
    if (made > 0) return kSizeMismatch;
    if (!group_.Pending.empty() || group_.InputLeft > 0) return kDamaged;
    return {};
}

} // namespace tav
