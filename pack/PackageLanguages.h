#pragma once
// The languages a package may name (LANGUAGES, the captions' ".code" suffixes, license.CODE.txt):
// the codes of the installer's text tables, in their order.
#include <cstddef>
#include <string>

namespace tav::pack {

inline constexpr const char* kLanguageCodes[] = {"en", "de", "fr", "es", "it", "pt-BR", "nl",
                                                 "pl", "ru", "tr", "ja", "zh-CN", "ko"};
inline constexpr size_t kLanguageCount = sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]);

// The index of `code` in kLanguageCodes (exactly as written there), or kLanguageCount.
inline size_t LanguageIndex(const std::string& code) {
    for (size_t i = 0; i < kLanguageCount; ++i)
        if (code == kLanguageCodes[i]) return i;
    return kLanguageCount;
}

// The part that carries the licence in the language of index `i`: "LC00" to "LC12".
inline std::string LicensePartTag(size_t i) {
    return std::string("LC") + static_cast<char>('0' + i / 10) + static_cast<char>('0' + i % 10);
}

} // namespace tav::pack
