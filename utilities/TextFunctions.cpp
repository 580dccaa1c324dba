/*
 * Searches, splits and cuts wide strings for the rest of the program. The case-insensitive
 * functions lower both sides with LowerCase and then compare exactly. Because lowering replaces
 * letters one for one, a position found in the lowered copy also fits the original text. Positions
 * taken or returned for text count from 1, while the standard string calls inside count from 0,
 * hence the adjustments by one.
 */
#include "utilities/TextFunctions.h"

#include <algorithm>
#include <cwctype>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tav {
namespace {

// The portable build's stand-in for the system's mapping: ASCII, the Latin letters of the
// Western and Central European code pages, Greek and Cyrillic capitals.
[[maybe_unused]] wchar_t LowerLetter(wchar_t c) {
    if (c < 0x80) return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return static_cast<wchar_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<wchar_t>(c + 0x50);
    if (c == 0x178) return 0xFF;
    // In these blocks capital and small letter alternate, but the parity of the capitals differs:
    // 0x104 becomes 0x105, and 0x141 becomes 0x142.
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) return static_cast<wchar_t>(c + 1);
    return c;
}

} // namespace

// Locale-aware: on Windows the system's own mapping, as the platform's lower case is.
std::wstring LowerCase(const std::wstring& text) {
    std::wstring out(text);
#ifdef _WIN32
    if (!out.empty()) CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
#else
    for (auto& c : out) c = LowerLetter(c);
#endif
    return out;
}

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& what,
                        const std::wstring& with, bool ignoreCase) {
    // An empty needle would match at the same place for ever.
    if (what.empty()) return text;
    const std::wstring hay = ignoreCase ? LowerCase(text) : text;
    const std::wstring needle = ignoreCase ? LowerCase(what) : what;
    std::wstring out;
    size_t from = 0;
    // Matches are located in the lowered copy but the pieces are cut from the original, which
    // keeps its case. The search resumes behind the match, so inserted text is never searched
    // again.
    for (size_t at; (at = hay.find(needle, from)) != std::wstring::npos; from = at + what.size())
        out.append(text, from, at - from).append(with);
    out.append(text, from, std::wstring::npos);
    return out;
}

std::wstring BoolToText(bool value) { return value ? L"true" : L"false"; }

// Only "true" ignores case; whatever is not listed here, blanks around the word included, counts
// as false.
bool TextToBool(const std::wstring& text) {
    return LowerCase(text) == L"true" || text == L"1" || text == L"-1";
}

// The result is an index from 0, the first one for duplicates, and -1 when nothing equals the text
// exactly.
int IndexOfText(const std::wstring& text, const std::vector<std::wstring>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return static_cast<int>(i);
    return -1;
}

std::vector<std::wstring> SplitText(const std::wstring& text, const std::wstring& separator) {
    std::vector<std::wstring> parts;
    // Empty text gives no parts at all, whereas a separator at the end gives an empty last part:
    // "a." becomes "a" and "".
    if (text.empty()) return parts;
    if (separator.empty()) return {text};
    std::wstring rest = text;
    for (;;) {
        size_t at = rest.find(separator);
        if (at == std::wstring::npos) {
            parts.push_back(rest);
            return parts;
        }
        parts.push_back(rest.substr(0, at));
        // Only the separator's first character is dropped (matters for longer separators).
        rest.erase(0, at + 1);
    }
}

int CountOccurrences(const std::wstring& sub, const std::wstring& text, bool ignoreCase) {
    if (sub.empty()) return 0;
    const std::wstring s = ignoreCase ? LowerCase(sub) : sub;
    const std::wstring t = ignoreCase ? LowerCase(text) : text;
    int count = 0;
    // Advancing by one character counts overlapping matches: "aa" occurs three times in "aaaa".
    for (size_t at = t.find(s); at != std::wstring::npos; at = t.find(s, at + 1)) ++count;
    return count;
}

// Each round looks for the next match one character after the start of the last: for "a" in
// "banana" and n = 2, r becomes 2 and then 4. The offset applies to the first round only, and n
// below 1 gives 0.
int NthOccurrence(const std::wstring& sub, const std::wstring& text, int n, int startOffset,
                  bool ignoreCase) {
    const std::wstring s = ignoreCase ? LowerCase(sub) : sub;
    const std::wstring t = ignoreCase ? LowerCase(text) : text;
    int r = 0, q = 0;
    for (int round = 0; round < n; ++round) {
        int from = r + 1 + (round == 0 ? startOffset : 0);  // 1-based
        size_t at = (s.empty() || from < 1 || static_cast<size_t>(from) > t.size() + 1)
                        ? std::wstring::npos
                        : t.find(s, static_cast<size_t>(from - 1));
        r = at == std::wstring::npos ? 0 : static_cast<int>(at) + 1;
        // After a hit, r drops to 0 when no further match exists; going on would search from the
        // beginning again.
        if (r < q) break;
        q = r;
    }
    return r;
}

// Removes positions from to to, both included: 2 to 4 of "abcdef" leaves "aef". Ends outside the
// text are clamped, and a reversed range removes nothing.
std::wstring CutRange(const std::wstring& text, int from, int to) {
    const int len = static_cast<int>(text.size());
    const int head = std::max(0, std::min(from - 1, len));
    const int tail = std::max(0, std::min(to, len));
    return text.substr(0, head) + text.substr(std::max(head, tail));
}

std::wstring CopyRange(const std::wstring& text, int from, int to, bool exclusive) {
    // Exclusive leaves out both end positions: 2 to 5 of "abcdef" gives "cd".
    if (exclusive) { ++from; --to; }
    if (from < 1) from = 1;
    const int len = static_cast<int>(text.size());
    if (to > len) to = len;
    if (to < from) return {};
    return text.substr(from - 1, to - from + 1);
}

} // namespace tav
