// Writes the clipboard's Unicode text to standard output as UTF-8 bytes, unchanged otherwise.
#include <windows.h>
#include <cstdio>
#include <string>

// Exits with 2 if the clipboard cannot be opened. A clipboard without text is no failure: it
// prints nothing and exits with 0.
int wmain() {
    if (!OpenClipboard(nullptr)) return 2;
    std::string out;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            // Passing -1 makes the count include the terminating null, which is left out here.
            out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
            if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
