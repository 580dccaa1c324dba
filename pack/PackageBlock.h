#pragma once
// The package data the packer appends to the installer stub, before any signature:
//
//   parts (configuration, pictures, licence, uninstaller, payload archive), back to back
//   directory: per part a 4-byte tag, its offset from the block's start and its length (LE 64)
//   zero padding, so that the file's length stays a multiple of 8 (a signature table must start
//     on such a boundary, and no signer then needs to pad in front of it)
//   trailer (64 bytes): "TavPack1", the block's length, the directory's offset, the number of
//     parts, 4 zero bytes, and the SHA-256 of every byte of the block before the digest itself
//
// Appended data before the certificate table is part of what an Authenticode signature hashes,
// so a signature covers the package too; the digest catches a broken download before anything
// is written, signed or not.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tav::pack {

constexpr char kBlockMagic[8] = {'T', 'a', 'v', 'P', 'a', 'c', 'k', '1'};
constexpr size_t kTrailerSize = 64;

// The parts' tags. Every package has a configuration, an uninstaller and a payload.
inline constexpr char kPartConfig[] = "CONF";
inline constexpr char kPartLogo[] = "LOGO";
inline constexpr char kPartLicense[] = "LICE";
inline constexpr char kPartCover[] = "COVR";
inline constexpr char kPartUninstaller[] = "UNIN";
inline constexpr char kPartProgram[] = "PROG";

struct PackagePart {
    std::string Tag;  // one of the kPart tags
    uint64_t Offset = 0;  // from the block's start
    uint64_t Length = 0;
};

// Directory, padding and trailer to follow the parts; `fileOffset` is where the block starts in
// the file, `digestSoFar` the hash of the parts already written (it is finished here).
class Sha256;
std::string BlockTail(const std::vector<PackagePart>& parts, uint64_t partsLength, uint64_t fileOffset,
                      Sha256& digestSoFar);
// A whole block of small parts (tag, bytes), to follow a program of `fileOffset` bytes.
std::string MakeBlock(const std::vector<std::pair<std::string, std::string>>& parts, uint64_t fileOffset);

// Reads bytes of the file: false when they cannot all be read.
using ReadAt = std::function<bool(uint64_t offset, void* buffer, size_t size)>;

struct AddedData {
    uint64_t Start = 0;  // the block's offset in the file
    std::vector<PackagePart> Parts;
};

// Where the appended data ends: at the signature table when the file has one, else at its end.
// `headers`: the file's first bytes (4 KB is plenty); empty text on success, else the reason.
std::string AddedDataEnd(const std::string& headers, uint64_t fileSize, uint64_t& end, uint64_t& imageEnd);

// Finds, checks (digest included) and lists the package data of an installer file; empty text
// on success, else the reason.
std::string ReadAddedData(const ReadAt& read, uint64_t fileSize, AddedData& data);

// Whether anything follows the program's image (before a signature table, if any): a program the
// packer never touched carries nothing there, while a block cut short or altered still leaves
// bytes behind. A file that is no sound program counts as carrying something.
bool CarriesAddedData(const ReadAt& read, uint64_t fileSize);

const PackagePart* FindPart(const AddedData& data, const std::string& tag);

} // namespace tav::pack
