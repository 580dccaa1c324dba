#pragma once
// Text on the system clipboard, in and out (UTF-16, as the clipboard's Unicode text format holds it).
#include <windows.h>

#include <optional>
#include <string>

namespace platform {

// Whether the clipboard holds text in any of the formats the system converts to Unicode text.
bool ClipboardHasText();
// The clipboard's text up to its terminating zero; nothing when it holds no text or cannot be
// opened (another program holding it past a short wait).
std::optional<std::wstring> ClipboardText();
// Replaces the clipboard's contents with `text`; false when the clipboard could not be opened or
// written. `owner` is the window that becomes the clipboard's owner (a hidden window of this
// process when null).
bool SetClipboardText(const std::wstring& text, HWND owner = nullptr);

} // namespace platform
