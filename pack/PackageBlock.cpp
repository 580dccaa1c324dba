/*
 * Writes the package block that follows a Windows program and finds it again from the file's end.
 * BlockTail and MakeBlock lay down directory, padding and trailer; ReadAddedData goes the other
 * way, from the trailer to the block's start, the digest and then the directory. AddedDataEnd
 * gives both readers the bounds: the end of the last section's bytes and the start of the
 * signature table or the end of the file. Lengths read from the file are checked against these
 * bounds before they are used.
 */
#include "pack/PackageBlock.h"

#include <algorithm>
#include <cstring>

#include "pack/Sha256.h"

namespace tav::pack {

namespace {

void Put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>(v >> (8 * i));
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}
// Starts at the highest byte, so the lowest address ends up lowest. The caller has checked that
// the bytes lie inside the string; the cast keeps bytes from 0x80 up from being sign-extended.
uint64_t Get(const std::string& s, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}

// A directory entry: 4 bytes of tag, 8 of offset, 8 of length. A tag shorter than four characters
// would shift all that follows it.
constexpr size_t kEntrySize = 20;
const char* const kBroken = "the package data is incomplete or altered";

} // namespace

std::string BlockTail(const std::vector<PackagePart>& parts, uint64_t partsLength, uint64_t fileOffset,
                      Sha256& digest) {
    std::string tail;
    for (const PackagePart& p : parts) {
        tail += p.Tag.substr(0, 4);
        Put64(tail, p.Offset);
        Put64(tail, p.Length);
    }
    const uint64_t beforeTrailer = fileOffset + partsLength + tail.size();
    // With fileOffset 1000, 10 bytes of parts and one entry, beforeTrailer is 1030; 1094 % 8 is 6,
    // so 2 zeros bring the file to 1096. The outer % 8 turns a padding of 8 into none.
    tail.append(static_cast<size_t>((8 - (beforeTrailer + kTrailerSize) % 8) % 8), '\0');
    const uint64_t blockLength = partsLength + tail.size() + kTrailerSize;
    tail.append(kBlockMagic, 8);
    Put64(tail, blockLength);
    Put64(tail, partsLength);
    Put32(tail, static_cast<uint32_t>(parts.size()));
    Put32(tail, 0);
    // The digest already holds the parts, and now takes the directory, the padding and the
    // trailer's first 32 bytes.
    digest.Update(tail.data(), tail.size());
    const auto sum = digest.Final();
    tail.append(reinterpret_cast<const char*>(sum.data()), sum.size());
    return tail;
}

std::string MakeBlock(const std::vector<std::pair<std::string, std::string>>& parts, uint64_t fileOffset) {
    std::vector<PackagePart> directory;
    std::string block;
    for (const auto& [tag, bytes] : parts) {
        directory.push_back({tag, block.size(), bytes.size()});
        block += bytes;
    }
    Sha256 digest;
    digest.Update(block.data(), block.size());
    return block + BlockTail(directory, block.size(), fileOffset, digest);
}

std::string AddedDataEnd(const std::string& h, uint64_t fileSize, uint64_t& end, uint64_t& imageEnd) {
    if (h.size() < 64 || h[0] != 'M' || h[1] != 'Z') return "not a Windows program";
    const uint64_t pe = Get(h, 0x3C, 4);
    // 24 bytes are the signature and the COFF header, 240 the optional header of a 64-bit program
    // with its 16 directories.
    if (pe + 24 + 240 > h.size() || h.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return "not a Windows program";
    const uint64_t sections = Get(h, pe + 6, 2);
    const uint64_t optionalSize = Get(h, pe + 20, 2);
    const uint64_t optional = pe + 24;
    if (Get(h, optional, 2) != 0x20B) return "not a 64-bit Windows program";
    // The security directory (the fifth) holds a file offset, not an address.
    const uint64_t certOffset = Get(h, optional + 112 + 4 * 8, 4);
    const uint64_t certSize = Get(h, optional + 112 + 4 * 8 + 4, 4);
    imageEnd = 0;
    const uint64_t table = optional + optionalSize;
    if (table + sections * 40 > h.size()) return "not a Windows program";
    // Sections need not stand in file order, so the image ends at the furthest end of any of them.
    for (uint64_t i = 0; i < sections; ++i) {
        const uint64_t raw = Get(h, table + i * 40 + 16, 4), at = Get(h, table + i * 40 + 20, 4);
        if (at + raw > imageEnd) imageEnd = at + raw;
    }
    end = fileSize;
    if (certSize != 0) {
        if (certOffset > fileSize || certOffset < imageEnd) return kBroken;
        end = certOffset;
    }
    if (imageEnd > end) return kBroken;
    return {};
}

std::string ReadAddedData(const ReadAt& read, uint64_t fileSize, AddedData& data) {
    std::string headers(static_cast<size_t>(std::min<uint64_t>(fileSize, 4096)), '\0');
    if (!read(0, headers.data(), headers.size())) return kBroken;
    uint64_t end = 0, imageEnd = 0;
    if (std::string why = AddedDataEnd(headers, fileSize, end, imageEnd); !why.empty()) return why;
    // A signer may have padded to a multiple of 8 with zeros after the trailer.
    std::string trailer(kTrailerSize + 8, '\0');
    const uint64_t span = std::min<uint64_t>(end - imageEnd, trailer.size());
    // The bytes are read to the right end of the buffer, so its last byte is the last one before
    // `end` even when fewer than 72 are there.
    if (span < kTrailerSize || !read(end - span, trailer.data() + (trailer.size() - span), static_cast<size_t>(span)))
        return kBroken;
    size_t at = trailer.size() - kTrailerSize;
    for (int pad = 0; pad < 8 && trailer.compare(at, 8, kBlockMagic, 8) != 0; ++pad) {
        // Only a zero may be stepped over: after 3 zeros of padding `at` goes from 8 to 5 and
        // `end` drops by 3.
        if (trailer[at + kTrailerSize - 1] != '\0' || at == 0) return kBroken;
        --at, --end;
    }
    if (trailer.compare(at, 8, kBlockMagic, 8) != 0) return kBroken;
    const uint64_t blockLength = Get(trailer, at + 8, 8), dirOffset = Get(trailer, at + 16, 8);
    const uint64_t count = Get(trailer, at + 24, 4);
    if (blockLength < kTrailerSize || blockLength > end - imageEnd) return kBroken;
    data.Start = end - blockLength;
    // Dividing the room left instead of multiplying the count keeps a huge count from overflowing.
    if (dirOffset > blockLength - kTrailerSize || count > (blockLength - kTrailerSize - dirOffset) / kEntrySize)
        return kBroken;

    Sha256 digest;
    std::vector<char> buffer(1 << 20);
    for (uint64_t done = 0, total = blockLength - 32; done < total;) {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(total - done, buffer.size()));
        if (!read(data.Start + done, buffer.data(), chunk)) return kBroken;
        digest.Update(buffer.data(), chunk);
        done += chunk;
    }
    const auto sum = digest.Final();
    if (std::memcmp(sum.data(), trailer.data() + at + 32, 32) != 0) return kBroken;

    std::string directory(static_cast<size_t>(count * kEntrySize), '\0');
    if (!read(data.Start + dirOffset, directory.data(), directory.size())) return kBroken;
    data.Parts.clear();
    for (uint64_t i = 0; i < count; ++i) {
        PackagePart p{directory.substr(static_cast<size_t>(i * kEntrySize), 4), Get(directory, i * kEntrySize + 4, 8),
                      Get(directory, i * kEntrySize + 12, 8)};
        // A part must end before the directory; the subtraction cannot wrap because the offset was
        // compared first.
        if (p.Offset > dirOffset || p.Length > dirOffset - p.Offset) return kBroken;
        // From here the offset counts from the start of the file, no longer from the block.
        p.Offset += data.Start;
        data.Parts.push_back(p);
    }
    return {};
}

bool CarriesAddedData(const ReadAt& read, uint64_t fileSize) {
    std::string headers(static_cast<size_t>(std::min<uint64_t>(fileSize, 4096)), '\0');
    uint64_t end = 0, imageEnd = 0;
    if (!read(0, headers.data(), headers.size()) || !AddedDataEnd(headers, fileSize, end, imageEnd).empty()) return true;
    return end > imageEnd;
}

// The pointer leads into data.Parts and holds only while that vector is unchanged.
const PackagePart* FindPart(const AddedData& data, const std::string& tag) {
    for (const PackagePart& p : data.Parts)
        if (p.Tag == tag) return &p;
    return nullptr;
}

} // namespace tav::pack
