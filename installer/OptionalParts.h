#pragma once
// The package's optional parts: a payload folder per option or extension, installed only when
// its box is checked (in the window) or its option is given as TRUE (-option N TRUE).
#include "zip/ZipExtractor.h"

namespace installer {

// The boxes as the package presets them.
void ApplyPartDefaults();
// What the extraction places: every entry outside the folders of the parts left unchecked
// (empty when nothing is left out).
tav::ZipEntryFilter ChosenParts();

} // namespace installer
