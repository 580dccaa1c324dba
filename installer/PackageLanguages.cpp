/*
 * Looks up the package's content by language code and falls back to its general content where a
 * translation is lacking. The package keeps codes as UTF-8 and the text tables as wide text, so
 * lookups convert between them.
 */
#include "installer/PackageLanguages.h"

#include "installer/PackageConfig.h"
#include "installer/PackageData.h"
#include "pack/PackageBlock.h"
#include "pack/PackageLanguages.h"
#include "utilities/Utf8.h"

namespace installer {

// Codes without a text table are skipped, so the result can be empty even when the package names
// languages.
std::vector<const tav::texts::TLanguage*> OfferedLanguages() {
    std::vector<const tav::texts::TLanguage*> offered;
    for (const std::string& code : BuiltPackage().Languages)
        if (const auto* language = tav::texts::FindLanguage(tav::Utf8ToWide(code))) offered.push_back(language);
    return offered;
}

std::string LicenseBytes() {
    const size_t index = tav::pack::LanguageIndex(tav::WideToUtf8(tav::texts::CurrentLanguage().Code));
    if (index < tav::pack::kLanguageCount) {
        std::string local = PackagePartBytes(tav::pack::LicensePartTag(index).c_str());
        if (!local.empty()) return local;
    }
    return PackagePartBytes(tav::pack::kPartLicense);
}

std::wstring LocalCaption(bool extension, size_t i, const std::wstring& plain) {
    const auto& local = extension ? BuiltPackage().LocalExtensions : BuiltPackage().LocalOptions;
    const auto found = local.find(tav::WideToUtf8(tav::texts::CurrentLanguage().Code));
    // The index is tested before the captions are read, and an empty caption counts as
    // untranslated.
    if (found == local.end() || i >= 3 || found->second[i].empty()) return plain;
    return tav::Utf8ToWide(found->second[i]);
}

} // namespace installer
