// The installer stub's package: the configuration values come from the data the packer appended,
// checked whole before anything reads them.
#include <windows.h>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "installer/PackageData.h"
#include "shared/Language.h"
#include "shared/MessageDialog.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "utilities/Utf8.h"

namespace installer {

namespace {

tav::pack::PackageSettings& Added() {
    static tav::pack::PackageSettings added;
    return added;
}

// Status of a run that found its package damaged: the install did not happen.
constexpr UINT kDamaged = 1;

[[noreturn]] void RefuseDamaged(const std::wstring& why) {
    tav::shared::ChooseLanguageQuietly(tav::shared::ProgramArguments());
    const tav::shared::TSaid said = tav::shared::Said(tav::texts::TText::DamagedText, {why});
    const std::wstring& text = said.English;
    // The package names the program in the log's first line, but a deployment's log must still say why.
    tav::shared::StartRunLog(L"Tavren Installer");
    if (tav::shared::SilentRequested())
        tav::shared::ConsoleLine(L"<!> " + text);
    else
        tav::shared::ShowMessageDialog(tav::shared::Said(tav::texts::TText::DamagedTitle), said,
                                       tav::shared::TDialogButtons::Ok);
    tav::shared::LogLine(L"the installer ends with status " + std::to_wstring(kDamaged));
    ExitProcess(kDamaged);
}

} // namespace

void LoadAddedPackage(const std::wstring& installer) {
    if (const std::wstring why = OpenPackageData(installer); !why.empty()) RefuseDamaged(why);
    std::string error;
    if (!tav::pack::ParsePackageIni(PackagePartBytes(tav::pack::kPartConfig), Added(), error))
        RefuseDamaged(L"its configuration: " + tav::Utf8ToWide(error));
}

const tav::pack::PackageSettings& BuiltPackage() { return Added(); }

} // namespace installer
