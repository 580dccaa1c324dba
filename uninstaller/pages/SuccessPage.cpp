// The Success page: the uninstall has ended and nothing stays.
#include "framework/TextBox.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"
#include "uninstaller/OwnPackage.h"
#include "uninstaller/UninstallerWindow.h"

namespace uninstaller {

using namespace tav::shared;
using tav::texts::TText;

void TUninstaller::BuildSuccessPage() {
    Page_Success = AddPage(TPage::Success);
    // As designed, the picture and its line lie under the header, which covers them: hidden, so
    // that nothing lies under another control.
    auto* picture = NewImage(this, Page_Success, RECT{16, 20, 61, 65});
    LoadPackagePicture(picture, TPackagePicture::Logo);
    picture->SetVisible(false);
    auto* line = NewPlainPanel(this, Page_Success, RECT{75, 25, 380, 66});
    line->SetVisible(false);
    NewTopText(this, line, RECT{0, 0, 305, 41}, tav::texts::Text(TText::USuccessLine))->SetAlign(platform::Align::Client);
    NewBandHeader(this, Page_Success, std::wstring{wchar_t(0xEA3A), wchar_t(0xE73E)},
                  tav::texts::Text(TText::USuccessHeader));
    NewTopText(this, Page_Success, RECT{16, 81, 424, 190},
               tav::texts::Text(TText::USuccessText));
}

} // namespace uninstaller
