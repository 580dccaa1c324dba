/*
 * Looks up the programs' texts by key in the chosen language and fills in their arguments. Text
 * asks TextIn for the pattern, falls back to the English table when the chosen one lacks the key,
 * and passes the result through Format. Tables hold UTF-8; Wide converts a text on first use and
 * keeps it, so the pointers TextIn returns stay valid. The chosen language is one pointer shared
 * by the whole program.
 */
#include "shared/texts/Texts.h"

#include <array>
#include <cwctype>
#include <mutex>
#include <unordered_map>

#include "utilities/Utf8.h"

namespace tav::texts {

extern const TLanguage kEnglish, kGerman, kFrench, kSpanish, kItalian, kPortugueseBrazil, kDutch, kPolish,
    kRussian, kTurkish, kJapanese, kChineseSimplified, kKorean;

namespace {

// Made from the same list as the enum, so a key's number is also the index of its name.
constexpr const wchar_t* kKeyNames[] = {
#define TAV_TEXT_NAME(k) L## #k,
    TAV_TEXT_KEYS(TAV_TEXT_NAME)
#undef TAV_TEXT_NAME
};

const TLanguage* const kLanguages[] = {&kEnglish, &kGerman,  &kFrench,   &kSpanish,          &kItalian,
                                       &kPortugueseBrazil,   &kDutch,    &kPolish,           &kRussian,
                                       &kTurkish, &kJapanese, &kChineseSimplified, &kKorean};

// Points at the table itself, which must outlive its use here; Localized recognises English by
// this address.
const TLanguage* gCurrent = &kEnglish;

// A table's text in the wide form the programs use, made once per text: callers keep the pointer.
const wchar_t* Wide(const char8_t* text) {
    static std::mutex lock;
    // Keyed by the address of the text, not its content. Entries aren't erased and the map's nodes
    // don't move when it grows, so a returned c_str() stays good.
    static std::unordered_map<const char8_t*, std::wstring> made;
    const std::lock_guard<std::mutex> held(lock);
    auto [it, added] = made.try_emplace(text);
    if (added) it->second = Utf8ToWide(reinterpret_cast<const char*>(text));
    return it->second.c_str();
}

bool SameCode(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

} // namespace

const wchar_t* KeyName(TText key) {
    const auto i = static_cast<size_t>(key);
    return i < kTextCount ? kKeyNames[i] : L"";
}

std::span<const TLanguage* const> Languages() { return kLanguages; }

const TLanguage* FindLanguage(std::wstring_view code) {
    for (const TLanguage* l : kLanguages)
        if (SameCode(l->Code, code)) return l;
    return nullptr;
}

const TLanguage* LanguageOfLangId(uint16_t langId) {
    // The two whose primary language would otherwise be ambiguous; every other table is the
    // primary language's.
    struct TById {
        uint16_t Id;
        const TLanguage* Language;
    };
    static const TById exact[] = {{0x0416, &kPortugueseBrazil}, {0x0804, &kChineseSimplified}};
    static const TById primary[] = {{0x09, &kEnglish}, {0x07, &kGerman},          {0x0C, &kFrench},
                                    {0x0A, &kSpanish}, {0x10, &kItalian},         {0x16, &kPortugueseBrazil},
                                    {0x13, &kDutch},   {0x15, &kPolish},          {0x19, &kRussian},
                                    {0x1F, &kTurkish}, {0x11, &kJapanese},        {0x04, &kChineseSimplified},
                                    {0x12, &kKorean}};
    for (const TById& e : exact)
        if (e.Id == langId) return e.Language;
    // The low ten bits of a language id are its primary language: 0x0C07, Austrian German, gives
    // 0x07 and so the German table.
    for (const TById& e : primary)
        if (e.Id == (langId & 0x3FF)) return e.Language;
    return nullptr;
}

void SetLanguage(const TLanguage& language) { gCurrent = &language; }

const TLanguage& CurrentLanguage() { return *gCurrent; }

const wchar_t* TextIn(const TLanguage& language, TText key) {
    // Tables are written in key order, so the entry is almost always at its own index.
    const auto i = static_cast<size_t>(key);
    // The key is checked as well as the index: if a table lacks one entry, those after it sit one
    // place early, and the search below finds them.
    if (i < language.Entries.size() && language.Entries[i].Key == key) return Wide(language.Entries[i].Text);
    for (const TEntry& e : language.Entries)
        if (e.Key == key) return Wide(e.Text);
    return nullptr;
}

std::wstring Text(TText key, std::initializer_list<std::wstring> args) {
    const wchar_t* t = TextIn(*gCurrent, key);
    return t ? Format(t, args) : EnglishText(key, args);
}

std::wstring EnglishText(TText key, std::initializer_list<std::wstring> args) {
    const wchar_t* t = TextIn(kEnglish, key);
    return Format(t ? t : L"", args);
}

std::wstring Localized(std::wstring_view english) {
    if (gCurrent == &kEnglish) return std::wstring(english);
    // The first entry with this English wording wins if several keys share it.
    for (const TEntry& e : kEnglish.Entries)
        if (english == Wide(e.Text)) return Text(e.Key);
    return std::wstring(english);
}

// One pass from left to right, so a "%1" inside an argument isn't replaced again. "%1 of %2" with
// "3" and "7" gives "3 of 7"; "%12" is the first argument followed by "2"; "%0" and a "%" at the
// end stay as written.
std::wstring Format(std::wstring_view pattern, std::initializer_list<std::wstring> args) {
    std::wstring out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        const wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
        if (c == L'%' && next == L'%') {
            out += L'%';
            ++i;
        } else if (c == L'%' && next >= L'1' && next <= L'9') {
            const size_t n = static_cast<size_t>(next - L'1');
            if (n < args.size()) out += *(args.begin() + n);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tav::texts
