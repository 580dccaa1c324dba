#pragma once
// UTF-8 to and from the program's wide text (UTF-16 on Windows, UTF-32 elsewhere).
#include <string>

namespace tav {

std::string WideToUtf8(const std::wstring& text);
// Malformed sequences become U+FFFD.
std::wstring Utf8ToWide(const std::string& text);

} // namespace tav
