#pragma once
// A file carried as one zstd frame that records its size and checksum (the uninstaller inside the
// installer), decoded back to its bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "zip/FileSeam.h"

namespace tav {

// Takes each piece of the decoded bytes in order; false stops the decoding.
using ZstdFileWriter = std::function<bool(const void* data, size_t size)>;

// Decodes all of `in`: exactly one frame that records its size and checksum, ends where `in`
// ends and asks for a window of at most 2 MB (ZstdWindow.h); never more bytes than the frame
// records reach `write`. Returns the reason of a failure, or an empty text.
std::wstring DecodeZstdFile(const zipfs::SourceFile& in, const ZstdFileWriter& write);

// The size the frame records for its decoded bytes; nothing when `in` starts with no such frame.
std::optional<uint64_t> ZstdFileSize(const zipfs::SourceFile& in);

} // namespace tav
