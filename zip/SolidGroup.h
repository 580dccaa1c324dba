#pragma once
// Solid groups: a run of file entries compressed as one stream, so that what files share (the
// same code in many DLLs, the same words in many sources) is stored once. Each file stays an
// entry of its own, with its name, size and CRC; the group's first entry carries the whole
// stream as its data and a group field saying how many entries (itself included) the stream
// holds, the others follow it in the directory with no data of their own. A stream is decoded
// by one worker from start to end; groups are spread over the workers.
#include <cstdint>

namespace tav {

// Private numbers ("TV"), far from the ones the ZIP registry assigns: other tools refuse these
// entries by their method instead of misreading them.
inline constexpr uint16_t kMethodSolid = 0x5654;
inline constexpr uint16_t kSolidGroupTag = 0x5654;
// The group field: the stream's codec (one byte), the number of entries (four), then what the
// codec needs to know (nothing for zstd, whose frame says it; for raw LZMA2 its options,
// zip/LzmaOptions.h).
inline constexpr uint8_t kSolidZstd = 1;
inline constexpr uint8_t kSolidLzma2 = 2;

// How far back a solid stream may reach: each decoding worker holds that much (or the group's
// size, when that is less), so it bounds the installer's memory. The packer writes no stream
// that asks for more.
inline constexpr int kSolidMostWindowLog = 23;           // zstd: 8 MB
inline constexpr uint32_t kSolidMostDictionary = 32u << 20;  // LZMA2

} // namespace tav
