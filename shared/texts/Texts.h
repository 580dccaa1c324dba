#pragma once
// The texts both programs show, one table per language keyed by name (TextKeys.h), and the
// language they speak. What a console, a script or the log reads stays English: EnglishText.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "shared/texts/TextKeys.h"

namespace tav::texts {

enum class TText : uint16_t {
#define TAV_TEXT_ENUM(k) k,
    TAV_TEXT_KEYS(TAV_TEXT_ENUM)
#undef TAV_TEXT_ENUM
        Count
};
inline constexpr size_t kTextCount = static_cast<size_t>(TText::Count);

// "ButtonNext" for TText::ButtonNext.
const wchar_t* KeyName(TText key);

struct TEntry {
    TText Key;
    // UTF-8: half the bytes of the wide form for most languages, in every program that carries them.
    const char8_t* Text;
};
struct TLanguage {
    const wchar_t* Code;  // as "-lang" and the report's Language take it: "en", "pt-BR"
    std::span<const TEntry> Entries;
};

// English first, then the others in the order the README lists them.
std::span<const TLanguage* const> Languages();
// The language of `code` (letter case aside), or none.
const TLanguage* FindLanguage(std::wstring_view code);
// The language of a Windows language id: the id itself, then its primary language; none when
// neither has a table.
const TLanguage* LanguageOfLangId(uint16_t langId);

// The language the windows speak from now on (English until one is chosen).
void SetLanguage(const TLanguage& language);
const TLanguage& CurrentLanguage();

// The text of `key` in the chosen language; %1 to %9 in it are replaced by `args`.
std::wstring Text(TText key, std::initializer_list<std::wstring> args = {});
std::wstring EnglishText(TText key, std::initializer_list<std::wstring> args = {});
// The text of `key` in `language`, or null when the table lacks it.
const wchar_t* TextIn(const TLanguage& language, TText key);

// A line said in English (a dialog's title, a help line) in the chosen language when the English
// table has it as one text; otherwise the line as it is.
std::wstring Localized(std::wstring_view english);

// `pattern` with %1 to %9 replaced by `args` (a missing one by nothing); "%%" is one "%".
std::wstring Format(std::wstring_view pattern, std::initializer_list<std::wstring> args);

} // namespace tav::texts
