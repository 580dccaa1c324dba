// The error page: "Delete temporary files" removes what the failed install left.
#include "framework/Button.h"
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateErrorPage() {
    Page_Error = NewPage(TPage::Error);
    NewHeader(this, Page_Error, {0xEA39}, L"The installation has failed");
    NewText(this, Page_Error, RECT{0, 56, kPageWidth, 150},
            L"The installation process was interrupted and the application could not be properly installed. We are "
            L"sorry about this, please try again.",
            kBodyHeight, true);
    Navigation_Cleanup = NewButton(this, Page_Error, RECT{0, 170, 270, 170 + kButtonHeight}, L"Delete temporary files",
                                   0xE107, buttontag::Cleanup);
    Navigation_Cleanup->OnClick = [this](platform::Control* s) { NavClicker(s); };
}

} // namespace installer
