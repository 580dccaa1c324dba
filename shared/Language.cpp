/*
 * Turns the command line, a recorded language and the user's display language into the one
 * language set for all later texts. ChooseLanguage parses the arguments first, then tries each
 * candidate against the offered tables and sets the first that fits, so a language is in place
 * before an unusable "-lang" is reported. ChooseLanguageQuietly takes a shorter path that ignores
 * what is offered and reports nothing.
 */
#include "shared/Language.h"

#include <windows.h>

#include <algorithm>

#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"

namespace tav::shared {

using texts::TLanguage;

TLanguageArgument LanguageArgument(const TArguments& arguments) {
    TLanguageArgument given;
    for (size_t k = 0; k < arguments.size(); ++k) {
        // The index does not skip a value: "-lang -lang de" first stores "-lang" as the code, then
        // "de", which stays.
        if (IsLogValueAt(arguments, k) || arguments[k] != L"-lang") continue;
        // The last one counts, as with the other options that take a value.
        given.Given = true;
        // A "-lang" at the end still counts as given, with an empty code, and replaces an earlier
        // one.
        given.Code = k + 1 < arguments.size() ? arguments[k + 1] : L"";
        given.Language = texts::FindLanguage(given.Code);
    }
    return given;
}

const TLanguage* DisplayLanguage() { return texts::LanguageOfLangId(GetUserDefaultUILanguage()); }

std::wstring LanguageCodes(std::span<const TLanguage* const> offered) {
    if (offered.empty()) offered = texts::Languages();
    std::wstring codes;
    for (const TLanguage* l : offered) codes += (codes.empty() ? L"" : L", ") + std::wstring(l->Code);
    return codes;
}

namespace {

// Null is refused first, so callers can pass a failed lookup directly. Tables are compared by
// address, not by code.
bool Offers(std::span<const TLanguage* const> offered, const TLanguage* language) {
    return language && (offered.empty() || std::find(offered.begin(), offered.end(), language) != offered.end());
}

void Choose(const TLanguage& language, const wchar_t* why) {
    texts::SetLanguage(language);
    LogLine(L"language: " + std::wstring(language.Code) + L" (" + why + L")");
}

} // namespace

TProgramEnd ChooseLanguage(const TArguments& arguments, const TLanguage* recorded,
                           std::span<const TLanguage* const> offered, bool fromConsole) {
    const TLanguageArgument given = LanguageArgument(arguments);
    const TLanguage* display = DisplayLanguage();
    if (given.Given && Offers(offered, given.Language)) {
        Choose(*given.Language, L"-lang");
        return TProgramEnd::GoOn();
    }
    // An empty offer accepts any table found, so front() is reached only with a non-empty offer as
    // long as an English table exists.
    if (Offers(offered, recorded)) Choose(*recorded, L"the install's language");
    else if (Offers(offered, display)) Choose(*display, L"the display language");
    else if (Offers(offered, texts::FindLanguage(L"en"))) Choose(*texts::FindLanguage(L"en"), L"the default");
    else Choose(*offered.front(), L"the package's first language");
    // With de and fr offered, a French display and "-lang it", French is set first, then the
    // dialog names "it" and "de, fr" in French.
    if (!given.Given) return TProgramEnd::GoOn();
    // Said in the language chosen without it.
    const std::wstring codes = LanguageCodes(offered);
    if (fromConsole)
        ConsoleLine(L"<!> Error: " + texts::EnglishText(texts::TText::LanguageDialogText, {given.Code, codes}));
    else
        ShowMessageDialog(Said(texts::TText::DialogError), Said(texts::TText::LanguageDialogText, {given.Code, codes}),
                          TDialogButtons::Ok);
    return TProgramEnd::EndNow(kStatusInvalidCommandLine);
}

void ChooseLanguageQuietly(const TArguments& arguments) {
    const TLanguageArgument given = LanguageArgument(arguments);
    const TLanguage* display = DisplayLanguage();
    // The English lookup is dereferenced unchecked, so that table must exist.
    texts::SetLanguage(given.Language ? *given.Language : display ? *display : *texts::FindLanguage(L"en"));
}

} // namespace tav::shared
