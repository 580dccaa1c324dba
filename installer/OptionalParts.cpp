/*
 * Ties six boxes, three options and three extensions, to payload folders of the package.
 * ApplyPartDefaults overwrites the boxes in the shared state with the presets, so it must run
 * before a choice is taken; ChosenParts reads them when called, and later changes do not reach the
 * filter it returned.
 */
#include "installer/OptionalParts.h"

#include <windows.h>

#include <vector>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "shared/RunLog.h"
#include "utilities/Utf8.h"

namespace installer {

namespace {

// 0 to 2 are the options and 3 to 5 the extensions, so 4 gives Extension2; callers keep i below 6.
bool* Boxes(size_t i) {
    TInstallOptions& o = State().InstallOptions;
    bool* boxes[] = {&o.Option1, &o.Option2, &o.Option3, &o.Extension1, &o.Extension2, &o.Extension3};
    return boxes[i];
}

// Folded as the file system compares names, so that the archive's "Plugins" is the key's "plugins".
std::wstring Folded(std::wstring text) {
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

void ApplyPartDefaults() {
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    for (size_t i = 0; i < 6; ++i) *Boxes(i) = i < 3 ? pkg.OptionDefaults[i] : pkg.ExtensionDefaults[i - 3];
}

tav::ZipEntryFilter ChosenParts() {
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    std::vector<std::wstring> left;
    for (size_t i = 0; i < 6; ++i) {
        const std::string& folder = i < 3 ? pkg.OptionFolders[i] : pkg.ExtensionFolders[i - 3];
        if (folder.empty() || *Boxes(i)) continue;
        std::wstring name = tav::Utf8ToWide(folder);
        for (wchar_t& c : name)
            if (c == L'/') c = L'\\';
        tav::shared::LogLine(L"optional part left out: " + name);
        left.push_back(Folded(name));
    }
    if (left.empty()) return {};
    return [left](const std::wstring& entry) {
        const std::wstring name = Folded(entry);
        // With PLUGINS left out, PLUGINS\A.DLL is dropped but PLUGINS2\A.DLL stays, since a
        // backslash must follow the prefix.
        for (const std::wstring& folder : left)
            if (name == folder || (name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
                                   name[folder.size()] == L'\\'))
                return false;
        return true;
    };
}

} // namespace installer
