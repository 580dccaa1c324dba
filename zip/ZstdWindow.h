#pragma once
// How far back a zstd frame may reach: the decoder holds that much per extraction worker, so it
// bounds the installer's memory (2 MB: the Wine payload packs 0.7 % larger than with 8 MB, and
// fifteen workers hold 30 MB instead of 120 MB). The packer writes no frame that asks for more.
namespace tav {

inline constexpr int kZstdMostWindowLog = 21;
// The one file the installer carries compressed (the uninstaller) is decoded once, against the
// installer's own code: its window spans both.
inline constexpr int kZstdFileMostWindowLog = 23;

} // namespace tav
