// The installer stub's package: the configuration values come from the data the packer appended,
// checked whole before anything reads them.
#include <windows.h>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "installer/PackageData.h"
#include "pack/PackageIni.h"
#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "utilities/Utf8.h"

namespace installer {

namespace {

struct AddedConfig {
    PackageConfig Config{};
    std::wstring Texts[13];
};

AddedConfig& Added() {
    static AddedConfig added;
    return added;
}

// Status of a run that found its package damaged: the install did not happen.
constexpr UINT kDamaged = 1;

[[noreturn]] void RefuseDamaged(const std::wstring& why) {
    const std::wstring text = L"This installer is damaged (" + why + L"). Download it again.";
    if (tav::shared::SilentRequested())
        tav::shared::ConsoleLine(L"<!> " + text);
    else
        tav::shared::ShowMessageDialog(L"Damaged installer", text, tav::shared::TDialogButtons::Ok);
    ExitProcess(kDamaged);
}

} // namespace

void LoadAddedPackage(const std::wstring& installer) {
    if (const std::wstring why = OpenPackageData(installer); !why.empty()) RefuseDamaged(why);
    tav::pack::PackageSettings s;
    std::string error;
    if (!tav::pack::ParsePackageIni(PackagePartBytes(tav::pack::kPartConfig), s, error))
        RefuseDamaged(L"its configuration: " + tav::Utf8ToWide(error));
    AddedConfig& added = Added();
    const std::string* texts[] = {&s.AppName,     &s.AppFullName,   &s.Publisher,     &s.HelpLink,      &s.UpdateLink,
                                  &s.SupportLink, &s.Executable,    &s.Options[0],    &s.Options[1],    &s.Options[2],
                                  &s.Extensions[0], &s.Extensions[1], &s.Extensions[2]};
    for (size_t i = 0; i < 13; ++i) added.Texts[i] = tav::Utf8ToWide(*texts[i]);
    const std::wstring* t = added.Texts;
    added.Config = PackageConfig{t[0].c_str(), t[1].c_str(), t[2].c_str(),
                                 static_cast<int>(s.Version[0]), static_cast<int>(s.Version[1]),
                                 static_cast<int>(s.Version[2]), static_cast<int>(s.Version[3]),
                                 t[3].c_str(), t[4].c_str(), t[5].c_str(), t[6].c_str(), s.InstallSupport,
                                 s.EnableUninstaller, s.AddRecordToRegistry, s.AllowCustomPath, s.AllowOptions,
                                 s.AllowExtensions, s.AllowCreateShortcut, s.HasEula,
                                 {t[7].c_str(), t[8].c_str(), t[9].c_str()},
                                 {t[10].c_str(), t[11].c_str(), t[12].c_str()}};
}

const PackageConfig& BuiltPackage() { return Added().Config; }

} // namespace installer
