#pragma once
// A path's UTF-8 bytes, whatever the platform's own path encoding. Apart from Utf8.h on purpose:
// std::filesystem brings the whole locale library with it, which the shipped programs must not
// link for the sake of one conversion they never make.
#include <filesystem>
#include <string>

namespace tav {

std::string PathToUtf8(const std::filesystem::path& path);

} // namespace tav
