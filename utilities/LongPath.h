#pragma once
// The two absolute forms of a path and the one long-path form the system's file functions take.
// Apart from the rest of the path functions so that the ZIP reader's file seam can use it alone.
#include <string>

namespace tav {

// "C:\" followed by anything.
bool IsDriveAbsolute(const std::wstring& path);
// "\\server\share", followed by anything; "?" and "." as server names are device namespaces.
bool IsUncAbsolute(const std::wstring& path);
// What the system's file functions take at any length: long absolute paths get the "\\?\" form.
std::wstring LongPathForm(const std::wstring& absolute);

} // namespace tav
