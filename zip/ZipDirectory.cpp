/*
 * Finds the ZIP directory from the back of the file, turns each of its records into a ZipEntry and
 * stops with a reason at the first thing it refuses. LocateDirectory fixes the directory's bounds
 * and entry count, ReadEntry then parses and judges one record at a time, and GroupTracker ties
 * consecutive records into solid groups. The tracker relies on seeing the records in directory
 * order, and on each one before its entry is appended. Overlap is judged last, since it needs
 * every kept entry's offset and size.
 */
#include "zip/ZipDirectory.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <zlib.h>

#include "zip/BufferedReader.h"
#include "zip/EntryName.h"
#include "zip/LittleEndian.h"
#include "zip/LzmaOptions.h"
#include "zip/SolidGroup.h"

namespace tav {

using namespace zipformat;

namespace {

// Signatures are compared after a little-endian read, so 0x06054b50 stands in the file as the
// bytes 50 4B 05 06.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
// Sizes of the fixed parts only; names, extra fields and comments come on top, so these serve as
// lower bounds.
constexpr size_t kEndSize = 22, kLocatorSize = 20, kZip64EndSize = 56, kCentralSize = 46, kLocalHeaderSize = 30;
constexpr uint16_t kEncryptedFlags = 0x0001 | 0x0040 | 0x2000;  // traditional, strong, masked directory
constexpr uint16_t kUtf8Flag = 0x0800;
constexpr uint16_t kZip64Tag = 0x0001, kUnicodePathTag = 0x7075;
// A header number with all bits set means that the real value is in a ZIP64 structure; kMax16
// plays the same part for 16-bit numbers.
constexpr uint32_t kMax32 = 0xFFFFFFFF;
constexpr uint16_t kMax16 = 0xFFFF;

const std::wstring kDamaged = L"the archive is damaged or truncated";
const std::wstring kSplit = L"split archives are not supported";

// Offset and Size bound the directory; End is where the end record starts, or the ZIP64 end record
// when there is one, and the directory must not reach past it.
struct DirectoryLocation {
    uint64_t Count = 0, Size = 0, Offset = 0, End = 0;
};

// The end record is the last signature whose comment reaches exactly to the end of the file.
bool FindEndRecord(const zipfs::SourceFile& file, uint64_t& position, std::vector<uint8_t>& record) {
    const uint64_t fileSize = file.Size();
    if (fileSize < kEndSize) return false;
    // The comment's length is a 16-bit number, so the end record starts at most 22 + 65535 = 65557
    // bytes before the end of the file.
    const size_t tail = static_cast<size_t>(std::min<uint64_t>(fileSize, kEndSize + 0xFFFF));
    std::vector<uint8_t> buffer(tail);
    if (file.ReadAt(fileSize - tail, buffer.data(), tail) != tail) return false;
    // Goes backwards from the last place where a whole record fits. With a file of exactly 22
    // bytes the only candidate is 0. Requiring the comment length to match passes over signature
    // bytes that merely occur inside a comment.
    for (size_t i = tail - kEndSize + 1; i-- > 0;) {
        if (Le32(&buffer[i]) == kEndSignature && i + kEndSize + Le16(&buffer[i + 20]) == tail) {
            position = fileSize - tail + i;
            record.assign(buffer.begin() + i, buffer.begin() + i + kEndSize);
            return true;
        }
    }
    return false;
}

// Replaces the end record's numbers by those of the ZIP64 end record when one is there.
// Returns false when a locator exists but its record does not.
bool ReadZip64End(const zipfs::SourceFile& file, uint64_t endPosition, DirectoryLocation& location,
                  uint32_t& disk, uint32_t& directoryDisk, uint64_t& diskCount, bool& found) {
    // No locator is a normal outcome: the result is true with `found` false, and the caller's
    // numbers stay untouched.
    found = false;
    uint8_t locator[kLocatorSize];
    if (endPosition < kLocatorSize ||
        file.ReadAt(endPosition - kLocatorSize, locator, kLocatorSize) != kLocatorSize ||
        Le32(locator) != kZip64LocatorSignature)
        return true;
    const uint64_t recordPosition = Le64(locator + 8);
    uint8_t record[kZip64EndSize];
    // The first comparison keeps the subtraction in the second from wrapping around; together they
    // demand that the whole 56-byte record lies before the locator.
    if (recordPosition > endPosition - kLocatorSize ||
        endPosition - kLocatorSize - recordPosition < kZip64EndSize ||
        file.ReadAt(recordPosition, record, kZip64EndSize) != kZip64EndSize ||
        Le32(record) != kZip64EndSignature)
        return false;
    found = true;
    if (Le32(locator + 4) != 0 || Le32(locator + 16) > 1) disk = 1;  // reported as split
    else disk = Le32(record + 16);
    directoryDisk = Le32(record + 20);
    diskCount = Le64(record + 24);
    location.Count = Le64(record + 32);
    location.Size = Le64(record + 40);
    location.Offset = Le64(record + 48);
    // The directory now has to end before this record instead of the classic end record, which
    // lies further on.
    location.End = recordPosition;
    return true;
}

std::wstring LocateDirectory(const zipfs::SourceFile& file, DirectoryLocation& location) {
    uint64_t endPosition = 0;
    std::vector<uint8_t> end;
    if (!FindEndRecord(file, endPosition, end)) return L"not a ZIP archive, or it is truncated";
    uint32_t disk = Le16(&end[4]), directoryDisk = Le16(&end[6]);
    uint64_t diskCount = Le16(&end[8]);
    location = {Le16(&end[10]), Le32(&end[12]), Le32(&end[16]), endPosition};
    // Taken before ReadZip64End, which overwrites these same variables. A saturated number with no
    // ZIP64 record to replace it leaves the real value unknown, hence the refusal below.
    const bool saturated = disk == kMax16 || directoryDisk == kMax16 || diskCount == kMax16 ||
                           location.Count == kMax16 || location.Size == kMax32 || location.Offset == kMax32;
    bool zip64 = false;
    if (!ReadZip64End(file, endPosition, location, disk, directoryDisk, diskCount, zip64)) return kDamaged;
    if (saturated && !zip64) return kDamaged;
    if (disk != 0 || directoryDisk != 0 || diskCount != location.Count) return kSplit;
    // Compares by subtraction because Offset + Size, both 64-bit numbers from the file, could wrap
    // around and pass.
    if (location.Offset > location.End || location.Size > location.End - location.Offset) return kDamaged;
    // Every entry takes at least a fixed record: a count beyond that is a lie.
    if (location.Count > location.Size / kCentralSize) return kDamaged;
    return {};
}

// The numbers a ZIP64 extra field carries: only those whose 32-bit field is saturated, in order.
bool ApplyZip64Extra(std::string_view extra, uint64_t& size, uint64_t& compressed, uint64_t& offset,
                     uint32_t& disk) {
    // The order of this array is the order of the values in the field. If only the compressed size
    // and the offset are saturated, bytes 0 to 7 hold the compressed size and bytes 8 to 15 the
    // offset; the size takes no room.
    uint64_t* fields[] = {&size, &compressed, &offset};
    bool needed = size == kMax32 || compressed == kMax32 || offset == kMax32 || disk == kMax16;
    for (size_t at = 0; needed && at + 4 <= extra.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(extra.data() + at);
        const size_t length = Le16(p + 2);
        if (at + 4 + length > extra.size()) break;
        if (Le16(p) == kZip64Tag) {
            size_t used = 0;
            for (uint64_t* field : fields) {
                if (*field != kMax32) continue;
                if (used + 8 > length) return false;
                *field = Le64(p + 4 + used);
                used += 8;
            }
            if (disk == kMax16) {
                if (used + 4 > length) return false;
                disk = Le32(p + 4 + used);
            }
            return true;
        }
        at += 4 + length;
    }
    // Reached without a ZIP64 field: fine when nothing was saturated, a failure when a real value
    // is missing.
    return !needed;
}

// The UTF-8 name of an Info-ZIP Unicode path field, when it belongs to the stored name.
bool FindUnicodePath(std::string_view extra, std::string_view rawName, std::string& name) {
    for (size_t at = 0; at + 4 <= extra.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(extra.data() + at);
        const size_t length = Le16(p + 2);
        if (at + 4 + length > extra.size()) return false;
        // The field holds a version byte (1), the CRC-32 of the stored name in four bytes, then
        // the UTF-8 name, which is therefore length - 5 bytes long.
        if (Le16(p) == kUnicodePathTag && length >= 5 && p[4] == 1) {
            const auto crc = crc32(0, reinterpret_cast<const Bytef*>(rawName.data()),
                                   static_cast<uInt>(rawName.size()));
            // A differing CRC means the stored name was changed without this field; the caller
            // then falls back to the stored name.
            if (crc != Le32(p + 5)) return false;
            name.assign(extra.data() + at + 9, length - 5);
            return true;
        }
        at += 4 + length;
    }
    return false;
}

// The group field of a solid group's first entry (SolidGroup.h).
struct GroupField {
    bool Found = false;
    uint8_t Codec = 0;
    uint32_t Count = 0;
    std::string Options;
};

// True also when there is no group field, with `field.Found` left false; false means a malformed
// extra field. One to three stray bytes at the end are ignored.
bool FindGroupField(std::string_view extra, GroupField& field) {
    for (size_t at = 0; at + 4 <= extra.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(extra.data() + at);
        const size_t length = Le16(p + 2);
        if (at + 4 + length > extra.size()) return false;
        if (Le16(p) == kSolidGroupTag) {
            // Codec and count take five bytes and the rest are options: an LZMA2 group's field has
            // length 10, a zstd group's 5 when it carries no options.
            if (length < 5) return false;
            field = {true, p[4], Le32(p + 5), std::string(extra.data() + at + 9, length - 5)};
            return true;
        }
        at += 4 + length;
    }
    return true;
}

std::wstring Quoted(const std::wstring& name) {
    std::wstring shown = L"\"";
    // Names come from the archive, so control characters such as line breaks are masked before
    // they enter a message.
    for (wchar_t c : name) shown += c < 0x20 ? L'?' : c;
    return shown + L"\"";
}

bool IsLink(uint16_t madeBy, uint32_t externalAttributes) {
    const int host = madeBy >> 8;  // 3 Unix, 19 macOS: the mode sits in the high half
    // The top four bits of a Unix mode are the file type, and 0xA000 is a symbolic link: mode
    // 0xA1FF is one, 0x81FF is a regular file.
    return (host == 3 || host == 19) && ((externalAttributes >> 16) & 0xF000) == 0xA000;
}

// One directory record. `skip` is set for a folder entry that names the destination itself.
std::wstring ReadEntry(BufferedReader& in, uint64_t dataEnd, ZipEntry& entry, bool& skip, GroupField& group) {
    // `h` is not used after the next Take, and name and extra field are copied as soon as they are
    // taken, so nothing depends on a pointer outliving a later Take.
    const uint8_t* h = in.Take(kCentralSize);
    if (!h || Le32(h) != kCentralSignature) return kDamaged;
    const uint16_t madeBy = Le16(h + 4), flags = Le16(h + 8);
    const uint32_t externalAttributes = Le32(h + 38);
    const size_t nameLength = Le16(h + 28), extraLength = Le16(h + 30), commentLength = Le16(h + 32);
    uint32_t disk = Le16(h + 34);
    entry.Method = Le16(h + 10);
    entry.Crc = Le32(h + 16);
    entry.CompressedSize = Le32(h + 20);
    entry.Size = Le32(h + 24);
    entry.HeaderOffset = Le32(h + 42);

    const uint8_t* p = in.Take(nameLength);
    if (!p) return kDamaged;
    const std::string rawName(reinterpret_cast<const char*>(p), nameLength);
    p = in.Take(extraLength);
    if (!p) return kDamaged;
    const std::string extra(reinterpret_cast<const char*>(p), extraLength);
    // The comment is not used, but must be consumed for the next record to start at its signature.
    if (!in.Take(commentLength)) return kDamaged;

    std::string unicodeName;
    const bool fromExtra = FindUnicodePath(extra, rawName, unicodeName);
    std::wstring text;
    if (!DecodeEntryName(fromExtra ? unicodeName : rawName, fromExtra || (flags & kUtf8Flag), text)) {
        // Decoded again as a non-UTF-8 name just to have something to show in the message.
        DecodeEntryName(rawName, false, text);
        return Quoted(text) + L": the name is not valid UTF-8";
    }
    // Must come before the checks on disk, sizes and offset below: until then these may hold the
    // saturated markers.
    if (!ApplyZip64Extra(extra, entry.Size, entry.CompressedSize, entry.HeaderOffset, disk))
        return Quoted(text) + L": " + kDamaged;
    if (disk != 0) return kSplit;
    if (flags & kEncryptedFlags) return Quoted(text) + L" is encrypted; encrypted archives are not supported";
    if (!FindGroupField(extra, group) || (group.Found && entry.Method != kMethodSolid))
        return Quoted(text) + L": " + kDamaged;
    if (entry.Method != 0 && entry.Method != 8 && entry.Method != 93 && entry.Method != kMethodSolid)
        return Quoted(text) + L" uses an unsupported compression method (" + std::to_wstring(entry.Method) + L")";
    if (IsLink(madeBy, externalAttributes)) return Quoted(text) + L" is a link; links are not extracted";
    SafeEntryName safe = MakeSafeEntryName(text);
    if (!safe.Refusal.empty()) return L"unsafe entry name " + Quoted(text) + L": " + safe.Refusal;
    if (safe.Path.empty() && !safe.IsFolder) return L"unsafe entry name " + Quoted(text) + L": the name is empty";
    // Stored data is not compressed, so its two sizes must agree, and a local header cannot start
    // inside or behind the directory.
    if ((entry.Method == 0 && entry.CompressedSize != entry.Size) || entry.HeaderOffset >= dataEnd)
        return Quoted(text) + L": " + kDamaged;
    skip = safe.Path.empty();
    entry.Name = std::move(safe.Path);
    entry.IsFolder = safe.IsFolder;
    return {};
}

// Follows the solid groups through the directory: a group's members come right after its first
// entry, none of them is a folder or has data of its own, and the directory does not end inside one.
class GroupTracker {
public:
    // With Count 3, the first entry sets left_ to 3 and, being a member itself, lowers it to 2;
    // two more bring it to 0, and a further solid entry without a group field is refused.
    std::wstring Add(const ZipEntry& entry, const GroupField& field, ZipDirectory& directory) {
        if (field.Found) {
            if (left_ > 0 || field.Count == 0 || entry.IsFolder) return kDamaged;
            if (field.Codec != kSolidZstd && field.Codec != kSolidLzma2)
                return L"the archive uses an unsupported solid compression (" + std::to_wstring(field.Codec) + L")";
            const auto* options = reinterpret_cast<const uint8_t*>(field.Options.data());
            if (field.Codec == kSolidLzma2 && !FromBytes(options, field.Options.size())) return kDamaged;
            // The entry is not yet in Entries, so the present size is the index it will get.
            directory.Groups.push_back({directory.Entries.size(), field.Count, field.Codec, field.Options, 0});
            left_ = field.Count;
        } else if (entry.Method == kMethodSolid) {
            if (left_ == 0 || entry.IsFolder || entry.CompressedSize != 0) return kDamaged;
        } else if (left_ > 0) {
            return kDamaged;
        }
        if (entry.Method != kMethodSolid) return {};
        // A group exists here: it was either just added, or left_ was above 0.
        ZipGroup& group = directory.Groups.back();
        if (entry.Size > UINT64_MAX - group.Size) return kDamaged;
        group.Size += entry.Size;
        --left_;
        return {};
    }
    bool Whole() const { return left_ == 0; }

private:
    uint64_t left_ = 0;
};

// Entries share no bytes: overlapping entries are how an archive of a few kilobytes unpacks into
// gigabytes. Each entry needs at least its local header and its data before the next one.
bool EntriesOverlap(const std::vector<ZipEntry>& entries) {
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    spans.reserve(entries.size());
    for (const ZipEntry& entry : entries) spans.emplace_back(entry.HeaderOffset, entry.CompressedSize);
    std::sort(spans.begin(), spans.end());
    // Sorted by offset, so comparing neighbours is enough. With headers at 0 and 100, the first
    // may have 100 - 30 = 70 bytes of data; 71 overlap. Two entries with the same offset leave a
    // room of 0 and fail too.
    for (size_t i = 1; i < spans.size(); ++i) {
        const uint64_t room = spans[i].first - spans[i - 1].first;
        if (room < kLocalHeaderSize || room - kLocalHeaderSize < spans[i - 1].second) return true;
    }
    return false;
}

} // namespace

// After an error `directory` may hold the entries read so far, so it is of use only when the
// returned text is empty.
std::wstring ReadZipDirectory(const zipfs::SourceFile& file, ZipDirectory& directory) {
    DirectoryLocation location;
    if (std::wstring error = LocateDirectory(file, location); !error.empty()) return error;
    directory.Entries.clear();
    directory.Groups.clear();
    // The count was checked against the directory's size, which bounds this allocation: 46000
    // bytes of directory allow at most 1000 entries.
    directory.Entries.reserve(static_cast<size_t>(location.Count));
    directory.DataEnd = location.Offset;
    BufferedReader in(file, 256 * 1024);
    in.Seek(location.Offset, location.Offset + location.Size);
    GroupTracker groups;
    for (uint64_t i = 0; i < location.Count; ++i) {
        ZipEntry entry;
        bool skip = false;
        GroupField field;
        if (std::wstring error = ReadEntry(in, directory.DataEnd, entry, skip, field); !error.empty()) return error;
        if (std::wstring error = groups.Add(entry, field, directory); !error.empty()) return error;
        // Add has to run first, as it may have opened the group that this index names.
        if (entry.Method == kMethodSolid) entry.Group = static_cast<uint32_t>(directory.Groups.size() - 1);
        // Only folders are skipped, and Add refuses folders inside a group, so leaving them out
        // never breaks a group's consecutive indices.
        if (!skip) directory.Entries.push_back(std::move(entry));
    }
    if (!groups.Whole()) return kDamaged;
    if (EntriesOverlap(directory.Entries)) return kDamaged;
    return {};
}

} // namespace tav
