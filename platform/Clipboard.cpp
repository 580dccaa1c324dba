#include "platform/Clipboard.h"
#include "base/UniqueHandle.h"

#include <cstring>

namespace platform {

namespace {
// Another program may hold the clipboard for a moment (a clipboard manager reading it).
bool OpenWithRetry(HWND owner) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (::OpenClipboard(owner)) return true;
        ::Sleep(10);
    }
    return false;
}

class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : open_(OpenWithRetry(owner)) {}
    ~ClipboardSession() {
        if (open_) ::CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool Open() const noexcept { return open_; }

private:
    bool open_;
};

// Setting data needs an owner window: with none, EmptyClipboard leaves the clipboard ownerless and
// SetClipboardData fails. One message-only window serves the whole process.
HWND FallbackOwner() {
    static base::UniqueWindow window(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                 ::GetModuleHandleW(nullptr), nullptr));
    return window.get();
}

using UniqueGlobal = base::UniqueHandle<base::FunctionTraits<HGLOBAL, &::GlobalFree>>;
} // namespace

bool ClipboardHasText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

std::optional<std::wstring> ClipboardText() {
    if (!ClipboardHasText()) return std::nullopt;
    ClipboardSession session(nullptr);
    if (!session.Open()) return std::nullopt;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (!text) return std::nullopt;
    // The block may be larger than the text, and nothing promises a terminating zero inside it.
    size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
    size_t length = 0;
    while (length < capacity && text[length] != L'\0') ++length;
    std::wstring result(text, length);
    ::GlobalUnlock(data);
    return result;
}

bool SetClipboardText(const std::wstring& text, HWND owner) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block) return false;
    void* target = ::GlobalLock(block.get());
    if (!target) return false;
    std::memcpy(target, text.c_str(), bytes);
    ::GlobalUnlock(block.get());
    ClipboardSession session(owner ? owner : FallbackOwner());
    if (!session.Open() || !::EmptyClipboard()) return false;
    if (!::SetClipboardData(CF_UNICODETEXT, block.get())) return false;
    block.release(); // the clipboard owns it now
    return true;
}

} // namespace platform
