/*
 * Finds a face that can draw a whole text when the wanted face cannot. FallbackFace turns the text
 * into code points, asks a cached probe of the wanted face about each, and on a miss walks a face
 * list ordered by the text's script until an installed face has them all. Probes, installed-face
 * answers and the ordered lists sit in static maps, so they are worked out once and kept while the
 * program runs. FaceHasGlyphs bypasses these caches and asks the caller's device context directly.
 */
#include "platform/FontFallback.h"

#include "base/UniqueHandle.h"

#include <cstdint>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Covers control characters, the ordinary, no-break and ideographic spaces, and the range of wide
// spaces and zero-width marks. A face lacking these must not count as unfit.
bool DrawsNothing(char32_t c) { return c < 0x21 || c == 0x7F || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200F); }

std::vector<char32_t> CodePoints(const std::wstring& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A
            // surrogate without its partner is kept as a single value.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (!DrawsNothing(c)) out.push_back(c);
    }
    return out;
}

// Font tables store numbers with the high byte first. Bytes beyond the end of the data read as
// zero, so a truncated table yields zeros.
std::uint32_t Big(const std::vector<std::uint8_t>& d, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | (at + i < d.size() ? d[at + i] : 0);
    return v;
}

// Beyond the basic plane GetGlyphIndices cannot ask: the face's own character map can (the
// Unicode table of format 12, which is where such characters are mapped).
bool CmapHas(HDC dc, char32_t c) {
    // GetFontData expects the tag's first letter in the lowest byte.
    const DWORD tag = 'c' | ('m' << 8) | ('a' << 16) | ('p' << 24);
    const DWORD size = ::GetFontData(dc, tag, 0, nullptr, 0);
    if (size == GDI_ERROR || size < 4) return false;
    std::vector<std::uint8_t> d(size);
    if (::GetFontData(dc, tag, 0, d.data(), size) == GDI_ERROR) return false;
    const std::uint32_t tables = Big(d, 2, 2);
    for (std::uint32_t t = 0; t < tables; ++t) {
        // After a 4-byte header come 8-byte records, each holding its subtable's offset in the
        // last four bytes.
        const size_t rec = 4 + t * 8;
        const std::uint32_t offset = Big(d, rec + 4, 4);
        if (Big(d, offset, 2) != 12) continue;
        const std::uint32_t groups = Big(d, offset + 12, 4);
        for (std::uint32_t g = 0; g < groups && offset + 16 + g * 12 + 12 <= d.size(); ++g) {
            // A group is 12 bytes: first character, last character and the glyph of the first one.
            // Glyph 0 is the missing-glyph box, so it counts as absent.
            const size_t at = offset + 16 + g * 12;
            if (c >= Big(d, at, 4) && c <= Big(d, at + 4, 4)) return Big(d, at + 8, 4) != 0;
        }
    }
    return false;
}

bool DcHas(HDC dc, char32_t c) {
    if (c >= 0x10000) return CmapHas(dc, c);
    const wchar_t ch = static_cast<wchar_t>(c);
    // With the marking flag a missing character comes back as 0xFFFF; without it the call would
    // give the font's default glyph and look like a success.
    WORD index = 0xFFFF;
    return ::GetGlyphIndicesW(dc, &ch, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
}

// One memory device context per face asked about, with the face selected; and what it answered.
struct Probe {
    base::UniqueDc Dc;
    base::UniqueFont Font;
    std::map<char32_t, bool> Known;
    bool Has(char32_t c) {
        auto it = Known.find(c);
        if (it != Known.end()) return it->second;
        // A probe without a device context answers false, and that answer is remembered too.
        return Known[c] = Dc && DcHas(Dc.get(), c);
    }
};

Probe& ProbeOf(const std::wstring& face) {
    static std::map<std::wstring, std::unique_ptr<Probe>> probes;
    auto& p = probes[face];
    if (!p) {
        p = std::make_unique<Probe>();
        p->Dc.reset(::CreateCompatibleDC(nullptr));
        LOGFONTW lf{};
        lf.lfHeight = -16;
        lf.lfCharSet = DEFAULT_CHARSET;
        // At most 31 characters are copied; the zeroed structure supplies the terminator.
        wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        p->Font.reset(::CreateFontIndirectW(&lf));
        if (p->Dc && p->Font) ::SelectObject(p->Dc.get(), p->Font.get());
    }
    return *p;
}

enum class Script { Other, Japanese, Korean, Chinese };

// Kana or Hangul decides at once, whichever comes first, while Han characters are only noted
// because Japanese and Korean texts use them too. Han characters followed by U+306E give Japanese;
// Han characters alone give Chinese.
Script ScriptOf(const std::vector<char32_t>& cps) {
    bool han = false;
    for (char32_t c : cps) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return Script::Japanese;
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
            return Script::Korean;
        if (c >= 0x4E00 && c <= 0x9FFF) han = true;
    }
    return han ? Script::Chinese : Script::Other;
}

// The system's own faces first, then the free ones a Linux machine (and so Wine) has.
const std::vector<std::wstring>& FacesFor(Script s) {
    static const std::vector<std::wstring> japanese{L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"Noto Sans CJK JP"};
    static const std::vector<std::wstring> korean{L"Malgun Gothic", L"Gulim", L"Noto Sans CJK KR"};
    static const std::vector<std::wstring> chinese{L"Microsoft YaHei UI", L"SimSun", L"Noto Sans CJK SC"};
    static const std::vector<std::wstring> rest{L"WenQuanYi Micro Hei", L"Droid Sans Fallback", L"Segoe UI Symbol",
                                                L"Segoe UI Emoji", L"DejaVu Sans"};
    static std::map<Script, std::vector<std::wstring>> lists;
    auto& l = lists[s];
    if (l.empty()) {
        const std::vector<std::wstring>* order[3] = {&japanese, &korean, &chinese};
        // A swap brings the script's own faces to the front and keeps the other groups as later
        // choices: Korean gives Korean, Japanese, Chinese. Other scripts keep the Japanese-first
        // order.
        if (s == Script::Korean) std::swap(order[0], order[1]);
        if (s == Script::Chinese) std::swap(order[0], order[2]);
        for (auto* part : order) l.insert(l.end(), part->begin(), part->end());
        l.insert(l.end(), rest.begin(), rest.end());
    }
    return l;
}

} // namespace

bool FaceHasGlyphs(HDC dc, const std::wstring& text) {
    for (char32_t c : CodePoints(text))
        if (!DcHas(dc, c)) return false;
    return true;
}

bool FaceInstalled(const std::wstring& face) {
    static std::map<std::wstring, bool> known;
    if (auto it = known.find(face); it != known.end()) return it->second;
    base::UniqueDc dc(::CreateCompatibleDC(nullptr));
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    ::EnumFontFamiliesExW(
        dc.get(), &lf,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lp) -> int {
            *reinterpret_cast<bool*>(lp) = true;
            // Zero stops the enumeration, since one match settles the question.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    return known[face] = found;
}

std::wstring FallbackFace(const std::wstring& face, const std::wstring& text) {
    const std::vector<char32_t> cps = CodePoints(text);
    std::vector<char32_t> missing;
    Probe& own = ProbeOf(face);
    for (char32_t c : cps)
        if (!own.Has(c)) missing.push_back(c);
    // Also the way out for empty text or text of spaces alone, which has no code points to ask
    // about.
    if (missing.empty()) return L"";
    for (const std::wstring& candidate : FacesFor(ScriptOf(cps))) {
        // The installed check must come before the probe: GDI creates a substitute font for an
        // unknown name, and the probe would then report the substitute's glyphs.
        if (candidate == face || !FaceInstalled(candidate)) continue;
        Probe& p = ProbeOf(candidate);
        bool all = true;
        // Tests the whole text and not just the missing characters, because the returned face is
        // to draw all of it. After the first miss the probe is not asked again.
        for (char32_t c : cps) all = all && p.Has(c);
        if (all) return candidate;
    }
    return L"";
}

} // namespace platform
