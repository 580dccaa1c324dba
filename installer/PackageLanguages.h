#pragma once
// What the package says per language: the languages it offers (LANGUAGES), its licence and the
// captions of its options and extensions in the chosen language.
#include <string>
#include <vector>

#include "shared/texts/Texts.h"

namespace installer {

// The tables of the package's LANGUAGES, in its order; empty when it names none (every table).
std::vector<const tav::texts::TLanguage*> OfferedLanguages();

// The licence in the chosen language (license.CODE.txt), else the package's license.txt; UTF-8.
std::string LicenseBytes();

// Caption `i` (0 to 2) of the options or the extensions in the chosen language, else `plain`.
std::wstring LocalCaption(bool extension, size_t i, const std::wstring& plain);

} // namespace installer
