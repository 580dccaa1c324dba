#pragma once
// A file carried as one zstd frame that records its size and checksum (the uninstaller inside the
// installer), decoded back to its bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zip/FileSeam.h"

namespace tav {

// Takes each piece of the decoded bytes in order; false stops the decoding.
using ZstdFileWriter = std::function<bool(const void* data, size_t size)>;

// Decodes all of `in`: exactly one frame that records its size and checksum, ends where `in`
// ends and asks for a window of at most 8 MB; never more bytes than the frame records reach
// `write`. `prefix`: the bytes the frame was written against (ZstdFilePrefix), or none. Returns
// the reason of a failure, or an empty text.
std::wstring DecodeZstdFile(const zipfs::SourceFile& in, const ZstdFileWriter& write, std::string_view prefix = {});

// What the installer's uninstaller is compressed against: the installer program itself, which
// is the uninstaller's code for the most part, without its first 4 KB (the headers a signature
// changes). `program`: the program's bytes before the package block.
inline constexpr size_t kZstdFilePrefixSkip = 4096;
inline std::string_view ZstdFilePrefix(std::string_view program) {
    return program.size() > kZstdFilePrefixSkip ? program.substr(kZstdFilePrefixSkip) : std::string_view();
}

// The size the frame records for its decoded bytes; nothing when `in` starts with no such frame.
std::optional<uint64_t> ZstdFileSize(const zipfs::SourceFile& in);

} // namespace tav
