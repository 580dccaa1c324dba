// The error page: "Delete temporary files" removes what the failed install left.
#include "framework/Button.h"
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateErrorPage() {
    Page_Error = NewPage(TPage::Error);
    NewHeader(this, Page_Error, {0xEA39}, tav::texts::Text(TText::ErrorHeader));
    NewText(this, Page_Error, RECT{0, 56, kPageWidth, 150},
            tav::texts::Text(TText::ErrorText),
            kBodyHeight, true);
    Navigation_Cleanup = NewButton(this, Page_Error, RECT{0, 170, 270, 170 + kButtonHeight}, tav::texts::Text(TText::ErrorCleanup),
                                   0xE107, buttontag::Cleanup);
    Navigation_Cleanup->OnClick = [this](platform::Control* s) { NavClicker(s); };
}

} // namespace installer
