#pragma once
// What a raw LZMA2 stream needs beside its bytes to be decoded: whether the x86 filter was applied
// before it and the dictionary it was written with. The stream does not record them; the archive
// does, in the few bytes ToBytes makes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tav {

struct LzmaOptions {
    bool X86 = false;             // the x86 branch filter (calls and jumps made absolute) is applied first
    uint32_t DictionarySize = 0;  // bytes the decoder keeps of what it decoded
};

// The largest dictionary the packer writes and the installer decodes: each decoding worker holds
// that much.
inline constexpr uint32_t kLzmaMostDictionary = 64u << 20;

inline constexpr size_t kLzmaOptionsBytes = 5;

// One byte of flags (bit 0: x86), then the dictionary size, little-endian.
inline std::array<uint8_t, kLzmaOptionsBytes> ToBytes(const LzmaOptions& options) {
    const uint32_t d = options.DictionarySize;
    return {static_cast<uint8_t>(options.X86 ? 1 : 0), static_cast<uint8_t>(d), static_cast<uint8_t>(d >> 8),
            static_cast<uint8_t>(d >> 16), static_cast<uint8_t>(d >> 24)};
}

// Nothing when `size` is not exactly the serialised size, a flag is unknown (a newer packer's
// filter) or the dictionary is empty.
inline std::optional<LzmaOptions> FromBytes(const uint8_t* bytes, size_t size) {
    if (size != kLzmaOptionsBytes || (bytes[0] & ~1u) != 0) return std::nullopt;
    const uint32_t d = static_cast<uint32_t>(bytes[1]) | (static_cast<uint32_t>(bytes[2]) << 8) |
                       (static_cast<uint32_t>(bytes[3]) << 16) | (static_cast<uint32_t>(bytes[4]) << 24);
    if (d == 0) return std::nullopt;
    return LzmaOptions{.X86 = (bytes[0] & 1) != 0, .DictionarySize = d};
}

} // namespace tav
