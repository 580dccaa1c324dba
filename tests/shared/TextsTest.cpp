// The texts both windows show, one table per language, and the choice of the language.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pack/PackageLanguages.h"
#include "shared/Language.h"
#include "shared/texts/Texts.h"
#include "utilities/Utf8.h"

using namespace tav::texts;
using tav::shared::ChooseLanguage;
using tav::shared::TArguments;

namespace {

std::string Narrow(const std::wstring& s) { return tav::WideToUtf8(s); }

// "%S", "%1", "%2": what a text takes its values through, each as often as it appears.
std::multiset<std::wstring> Placeholders(const std::wstring& text) {
    std::multiset<std::wstring> found;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == L'%' && (text[i + 1] == L'S' || (text[i + 1] >= L'1' && text[i + 1] <= L'9')))
            found.insert(text.substr(i, 2));
    return found;
}

const TLanguage& Language(const wchar_t* code) {
    const TLanguage* l = FindLanguage(code);
    if (!l) throw std::runtime_error("no table for " + Narrow(code));
    return *l;
}

// The chosen language back to English after each test.
class LanguageChoice : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage(Language(L"en")); }
};

} // namespace

// A missing key would show English in the middle of another language; a lost placeholder would
// drop the application's name or the path from the sentence.
TEST(TextTables, EveryLanguageHasEveryKeyOnceWithTheEnglishPlaceholders) {
    for (const TLanguage* language : Languages()) {
        const std::string code = Narrow(language->Code);
        std::map<TText, int> seen;
        for (const TEntry& e : language->Entries) ++seen[e.Key];
        for (size_t k = 0; k < kTextCount; ++k) {
            const auto key = static_cast<TText>(k);
            const std::string name = Narrow(KeyName(key));
            const wchar_t* text = TextIn(*language, key);
            if (!text) {
                ADD_FAILURE() << code << " has no text for " << name;
                continue;
            }
            EXPECT_EQ(seen[key], 1) << code << " gives " << name << " " << seen[key] << " times";
            EXPECT_NE(std::wstring(text), L"") << code << ": " << name << " is empty";
            EXPECT_EQ(Placeholders(text), Placeholders(TextIn(Language(L"en"), key)))
                << code << ": " << name << " \"" << Narrow(text) << "\" does not take the English text's values";
        }
        EXPECT_EQ(language->Entries.size(), kTextCount) << code << " has texts for keys no window shows";
    }
}

// The packer checks LANGUAGES against the same codes the installer has tables for.
TEST(TextTables, ThePackersCodesAreTheTablesInTheirOrder) {
    std::vector<std::string> tables, packer(std::begin(tav::pack::kLanguageCodes), std::end(tav::pack::kLanguageCodes));
    for (const TLanguage* language : Languages()) tables.push_back(Narrow(language->Code));
    EXPECT_EQ(tables, packer);
}

TEST(TextTables, AWindowsLanguageIdFindsItsOwnTableThenItsPrimaryLanguagesThenNone) {
    const struct {
        uint16_t Id;
        const wchar_t* Code;  // none: no table
    } cases[] = {
        {0x0409, L"en"},    {0x0809, L"en"},    {0x0407, L"de"}, {0x0807, L"de"}, {0x040C, L"fr"},
        {0x0C0A, L"es"},    {0x0410, L"it"},    {0x0416, L"pt-BR"}, {0x0816, L"pt-BR"}, {0x0413, L"nl"},
        {0x0415, L"pl"},    {0x0419, L"ru"},    {0x041F, L"tr"}, {0x0411, L"ja"}, {0x0804, L"zh-CN"},
        {0x0404, L"zh-CN"}, {0x0412, L"ko"},    {0x0425, nullptr}, {0x0000, nullptr},
    };
    for (const auto& c : cases) {
        const TLanguage* found = LanguageOfLangId(c.Id);
        const std::string id = std::to_string(c.Id);
        if (!c.Code) EXPECT_EQ(found, nullptr) << "language id " << id;
        else if (!found) ADD_FAILURE() << "language id " << id << ": no table, expected " << Narrow(c.Code);
        else EXPECT_EQ(Narrow(found->Code), Narrow(c.Code)) << "language id " << id;
    }
    EXPECT_EQ(FindLanguage(L"PT-br"), &Language(L"pt-BR")) << "a code's letter case does not matter";
    EXPECT_EQ(FindLanguage(L"pt"), nullptr);
    EXPECT_EQ(FindLanguage(L""), nullptr);
}

TEST(TextTables, ValuesGoInByNumberAndEnglishStaysForTheConsole) {
    EXPECT_EQ(Format(L"%2 before %1, 100%% %3", {L"a", L"b"}), L"b before a, 100% ");
    EXPECT_EQ(Format(L"%S stays for the name", {L"x"}), L"%S stays for the name");
    SetLanguage(Language(L"de"));
    EXPECT_EQ(Text(TText::DamagedText, {L"why"}), L"Dieses Setup ist beschädigt (why). Laden Sie es erneut herunter.");
    EXPECT_EQ(EnglishText(TText::DamagedText, {L"why"}), L"This installer is damaged (why). Download it again.");
    // A line the English table has as one text is shown in the language; any other stays.
    EXPECT_EQ(Localized(L"The provided instalation path is invalid!"), L"Der angegebene Installationspfad ist ungültig.");
    EXPECT_EQ(Localized(L"Not a text of the table"), L"Not a text of the table");
    SetLanguage(Language(L"en"));
}

// The order: -lang, the install's language, the display language, English; a package's list
// limits all of them; a code no table has (or the package does not offer) is an invalid command line.
TEST_F(LanguageChoice, LangThenTheInstallsThenTheDisplayLanguageAmongThoseOffered) {
    const TLanguage* display = tav::shared::DisplayLanguage();
    // Two languages neither the display language nor English, so the cases hold on any machine.
    std::vector<const TLanguage*> others;
    for (const TLanguage* l : Languages())
        if (l != display && l != &Language(L"en")) others.push_back(l);
    const TLanguage* a = others[0];
    const TLanguage* b = others[1];
    const std::vector<const TLanguage*> none, onlyAB{a, b}, onlyB{b};
    const TArguments langA{L"-lang", a->Code}, langB{L"-lang", b->Code};
    const struct {
        const char* Case;
        TArguments Arguments;
        const TLanguage* Recorded;
        const std::vector<const TLanguage*>& Offered;
        const TLanguage* Chosen;
    } cases[] = {
        {"-lang", langA, b, none, a},
        {"the last -lang", TArguments{L"-lang", b->Code, L"-silent", L"-lang", a->Code}, nullptr, none, a},
        {"a -log value named -lang is no option", TArguments{L"-log", L"-lang", L"-lang", a->Code}, nullptr, none, a},
        {"the install's language", TArguments{L"-silent"}, b, none, b},
        {"the display language", TArguments{}, nullptr, none, display ? display : &Language(L"en")},
        {"not offered: the package's first", TArguments{}, nullptr, onlyAB, a},
        {"the install's, offered", TArguments{}, b, onlyAB, b},
        {"-lang offered", langB, a, onlyAB, b},
    };
    for (const auto& c : cases) {
        SetLanguage(Language(L"en"));
        EXPECT_FALSE(ChooseLanguage(c.Arguments, c.Recorded, c.Offered, true)) << c.Case << ": ended the program";
        EXPECT_EQ(Narrow(CurrentLanguage().Code), Narrow(c.Chosen->Code)) << c.Case;
    }
    for (const auto& [arguments, offered] : {std::pair{TArguments{L"-lang", L"xx"}, none},
                                             std::pair{TArguments{L"-lang"}, none}, std::pair{langA, onlyB}}) {
        const auto end = ChooseLanguage(arguments, nullptr, offered, true);
        EXPECT_TRUE(end && end.Status() == 2) << "-lang " << (arguments.size() > 1 ? Narrow(arguments[1]) : "")
                                              << ": an invalid command line, status 2";
    }
}
