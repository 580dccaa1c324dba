#pragma once
// The language both windows speak: "-lang", else the language the install spoke (the report's),
// else the user's display language, else English; a package may offer only some of them.
#include <span>
#include <string>

#include "shared/ProgramCommandLine.h"
#include "shared/ProgramEnd.h"
#include "shared/texts/Texts.h"

namespace tav::shared {

// What "-lang" says: not given, a language, or (Language null) a code no table has.
struct TLanguageArgument {
    bool Given = false;
    const texts::TLanguage* Language = nullptr;
    std::wstring Code;
};
TLanguageArgument LanguageArgument(const TArguments& arguments);

// The table of the user's display language (GetUserDefaultUILanguage, then its primary
// language); none when neither has one.
const texts::TLanguage* DisplayLanguage();

// "en, de, fr, ...": the codes "-lang" takes, of `offered` (empty: every table).
std::wstring LanguageCodes(std::span<const texts::TLanguage* const> offered);

// The first of "-lang", `recorded` and the display language that `offered` holds (empty: every
// table), else English when offered, else the first offered; it is set and logged. "-lang" with
// a code no table has, or one the package does not offer, is an invalid command line: said on
// the console or in a dialog, and the end with status 2.
[[nodiscard]] TProgramEnd ChooseLanguage(const TArguments& arguments, const texts::TLanguage* recorded,
                                         std::span<const texts::TLanguage* const> offered, bool fromConsole);

// For a message before anything else is known (a damaged package): "-lang" when a table has its
// code, else the display language, else English; nothing is said or logged.
void ChooseLanguageQuietly(const TArguments& arguments);

} // namespace tav::shared
