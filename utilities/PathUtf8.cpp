/*
 * Copies a path's char8_t UTF-8 bytes unchanged into a std::string.
 */
#include "utilities/PathUtf8.h"

namespace tav {

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

} // namespace tav
