#include "uninstaller/OwnPackage.h"

#include "pack/PackageBlock.h"
#include "shared/MessageDialog.h"
#include "shared/PackageFile.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "shared/WizardFrame.h"
#include "uninstaller/UninstallerState.h"
#include "utilities/Utf8.h"

namespace uninstaller {

namespace {

TOwnPackage& Own() {
    static TOwnPackage package;
    return package;
}

constexpr int kDamaged = 1;

} // namespace

const TOwnPackage& OwnPackage() { return Own(); }

std::wstring ReadOwnPackage(const std::wstring& file) {
    namespace pack = tav::pack;
    Own() = {};
    tav::shared::TPackageFile package;
    const std::wstring why = package.Open(file);
    if (package.State() == tav::shared::TPackageState::None) return {};
    if (!why.empty()) return why;
    TOwnPackage read;
    tav::ZipArchiveSource config;
    if (!package.FindPart(pack::kPartConfig, config)) return L"the package data is incomplete or altered";
    std::string error;
    if (!pack::ParsePackageIni(package.PartBytes(pack::kPartConfig), read.Settings, error))
        return L"its configuration: " + tav::Utf8ToWide(error);
    read.Logo = package.PartBytes(pack::kPartLogo);
    read.Cover = package.PartBytes(pack::kPartCover);
    read.Carried = true;
    // All of it is in memory now: the file may go (the uninstall deletes it, the copy deletes itself).
    package.Release();
    Own() = std::move(read);
    return {};
}

tav::shared::TProgramEnd LoadOwnPackage() {
    const std::wstring why = ReadOwnPackage();
    if (why.empty()) {
        const TOwnPackage& own = OwnPackage();
        tav::shared::LogLine(own.Carried ? L"package: " + tav::Utf8ToWide(own.Settings.AppFullName) +
                                               L", its names and pictures from the uninstaller's own file"
                                         : L"package: none in the uninstaller's own file; the built-in pictures");
        return tav::shared::TProgramEnd::GoOn();
    }
    const tav::shared::TSaid text = tav::shared::Said(tav::texts::TText::UDamagedText, {why});
    tav::shared::LogLine(text.English);
    if (tav::shared::SilentRequested())
        tav::shared::ConsoleLine(L"<!> " + text.English);
    else
        tav::shared::ShowMessageDialog(tav::shared::Said(tav::texts::TText::UDamagedTitle), text,
                                       tav::shared::TDialogButtons::Ok);
    return tav::shared::TProgramEnd::EndNow(kDamaged);
}

void LoadPackagePicture(tav::CImage* image, TPackagePicture which) {
    const TOwnPackage& own = OwnPackage();
    if (own.Carried)
        tav::shared::LoadPictureBytes(image, which == TPackagePicture::Logo ? own.Logo : own.Cover);
    else
        tav::shared::LoadPictureResource(image, which == TPackagePicture::Logo ? L"APPLOGO" : L"COVER");
}

std::wstring WindowAppName() {
    const TOwnPackage& own = OwnPackage();
    return own.Carried ? tav::Utf8ToWide(own.Settings.AppName) : State().AppOptions.AppName;
}

} // namespace uninstaller
