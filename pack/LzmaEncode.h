#pragma once
// A buffer compressed whole as one raw LZMA2 stream (no container: the archive records the
// options), the decoder's counterpart zip/LzmaStream.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zip/LzmaOptions.h"

namespace tav::pack {

inline constexpr uint32_t kLzmaExtreme = 0x80000000u;  // liblzma's LZMA_PRESET_EXTREME
// liblzma's strongest setting: level 9, the slower search that finds a little more.
inline constexpr uint32_t kLzmaDefaultPreset = 9u | kLzmaExtreme;

// The options for `inputSize` bytes: the dictionary just holds them (the smallest 2^n or
// 3 * 2^(n-1), at least 4 KB, at most `mostDictionary`), so a small group costs the installer
// little memory. Each decoding worker holds its dictionary: on the Wine payload in 64 MB groups a
// 32 MB one packs 0.2 % larger, a 16 MB one 1.2 %.
LzmaOptions LzmaOptionsFor(uint64_t inputSize, bool x86, uint32_t mostDictionary = kLzmaMostDictionary);

// All of `input` as one stream with its end mark, at liblzma's `preset` (0-9, kLzmaExtreme or'ed
// in) with `options`' filter and dictionary. Nothing when the options are invalid or memory runs
// out (level 9 with 64 MB takes about 700 MB).
std::optional<std::string> LzmaEncode(std::string_view input, const LzmaOptions& options,
                                      uint32_t preset = kLzmaDefaultPreset);

} // namespace tav::pack
