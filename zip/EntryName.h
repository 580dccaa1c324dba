#pragma once
// Entry names as stored in an archive, turned into safe relative paths.
#include <string>
#include <string_view>

namespace tav {

// Text of a stored name: UTF-8 when the entry says so, otherwise code page 437 (the format's
// default). False when UTF-8 is malformed.
bool DecodeEntryName(std::string_view raw, bool utf8, std::wstring& text);

// A relative path under the destination, or the reason it is refused. Both separators count,
// and names are judged as Windows would resolve them wherever extraction runs: absolute
// paths, drive and UNC prefixes, ".." components, ':' (drives, alternate data streams),
// characters Windows forbids in names, trailing dots or spaces and device names (CON, NUL,
// COM1...) are refused. "." and empty components are dropped.
struct SafeEntryName {
    std::wstring Path;      // components joined with the platform's separator; empty = the root
    bool IsFolder = false;  // the name ends with a separator
    std::wstring Refusal;   // why the name is unsafe; empty when it is fine
};
SafeEntryName MakeSafeEntryName(const std::wstring& text);

} // namespace tav
