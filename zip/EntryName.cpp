/*
 * Turns the raw bytes of a stored entry name into a relative path. DecodeEntryName makes text of
 * them; MakeSafeEntryName splits text at both kinds of separator, checks each part it keeps and
 * joins the parts with the platform's separator. Empty and "." parts are dropped before the check,
 * so ComponentRefusal can count on at least one character. Nothing is kept between calls.
 */
#include "zip/EntryName.h"

#include <array>
#include <cstdint>

#include "zip/FileSeam.h"

namespace tav {

namespace {

// Code page 437, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Where wchar_t has 16 bits, a code point past U+FFFF becomes a surrogate pair: U+1F600 leaves
// 0xF600 after the subtraction, which gives D83D and DE00.
void AppendCodePoint(std::wstring& text, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            text += static_cast<wchar_t>(0xD800 + (c >> 10));
            text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    text += static_cast<wchar_t>(c);
}

// One UTF-8 sequence starting at raw[i]; rejects overlong forms, surrogates and values past
// U+10FFFF.
bool NextUtf8(std::string_view raw, size_t& i, char32_t& c) {
    const auto lead = static_cast<uint8_t>(raw[i++]);
    // The lead byte tells how many bytes follow; -1 marks a continuation byte in the lead's place.
    // For E2 82 AC two follow, the mask 0x3F >> 2 keeps 2 from the lead, and the loop builds
    // 0x20AC.
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return false;
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= raw.size()) return false;
        const auto next = static_cast<uint8_t>(raw[i++]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3F);
    }
    // Without the minimum, C0 AF would pass as a second spelling of "/", which needs only one
    // byte.
    return c >= kMinimum[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

bool IsForbiddenCharacter(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*';
}

// Changes ASCII letters only, whatever the locale; the device names compared with the result have
// no others.
wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? c - (L'a' - L'A') : c; }

// CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with superscript digits), CONIN$, CONOUT$: with any
// extension and trailing spaces these still name a device.
bool IsDeviceName(std::wstring_view component) {
    // Cuts at the first dot, not the last: "nul .tar.gz" leaves "nul ", which becomes "NUL" once
    // the space is gone and the letters are raised.
    std::wstring base(component.substr(0, component.find(L'.')));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (auto& c : base) c = AsciiUpper(c);
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
        base == L"CONOUT$")
        return true;
    // Exactly one character may follow the prefix, so "COM1" goes on to the digit test while
    // "COM10" is an ordinary name.
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0))
        return false;
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// Why one component may not be used; empty when it may.
const wchar_t* ComponentRefusal(std::wstring_view component) {
    // The component must not be empty, since back() is called on it below.
    if (component == L"..") return L"it names the parent folder";
    for (wchar_t c : component) {
        if (c == L':') return L"it has a drive or stream prefix";
        if (IsForbiddenCharacter(c)) return L"it has a character that names cannot have";
    }
    if (component.back() == L'.' || component.back() == L' ') return L"a part ends with a dot or space";
    if (IsDeviceName(component)) return L"it names a device";
    return nullptr;
}

} // namespace

// On false, `text` still holds what was decoded before the bad sequence, so it is no usable name.
// Empty input succeeds with empty text, which MakeSafeEntryName then refuses.
bool DecodeEntryName(std::string_view raw, bool utf8, std::wstring& text) {
    text.clear();
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        char32_t c = 0;
        if (utf8) {
            if (!NextUtf8(raw, i, c)) return false;
        } else {
            const auto byte = static_cast<uint8_t>(raw[i++]);
            // The table starts at 0x80: byte 0x81 takes element 1, U+00FC.
            c = byte < 0x80 ? byte : kCp437High[byte - 0x80];
        }
        AppendCodePoint(text, c);
    }
    return true;
}

SafeEntryName MakeSafeEntryName(const std::wstring& text) {
    SafeEntryName result;
    if (text.empty()) {
        result.Refusal = L"the name is empty";
        return result;
    }
    // One leading separator is enough to refuse, which covers "/x" as well as "\\server\share".
    if (IsSeparator(text.front())) {
        result.Refusal = L"it is an absolute path";
        return result;
    }
    // Noted before splitting, because the loop leaves no trace of a trailing separator.
    result.IsFolder = IsSeparator(text.back());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        std::wstring_view component(text.data() + start, end - start);
        // Steps over the separator; after the last part this passes the end of the text and stops
        // the loop. "a//./b\c" yields the parts a, b and c.
        start = end + 1;
        if (component.empty() || component == L".") continue;
        if (const wchar_t* refusal = ComponentRefusal(component)) {
            result.Refusal = refusal;
            // Drops the parts already accepted, so "a/../b" does not leave "a" behind as a path.
            result.Path.clear();
            return result;
        }
        if (!result.Path.empty()) result.Path += zipfs::PathSeparator;
        result.Path += component;
    }
    return result;
}

} // namespace tav
