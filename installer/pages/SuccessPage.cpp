// The success page: "Open application" starts the installed application and closes the installer.
#include "framework/Button.h"
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateSuccessPage() {
    Page_Success = NewPage(TPage::Success);
    NewHeader(this, Page_Success, {0xEA3A, 0xE73E}, tav::texts::Text(TText::SuccessHeader));
    NewText(this, Page_Success, RECT{0, 56, kPageWidth, 130},
            tav::texts::Text(TText::SuccessText), kBodyHeight, true);
    Navigation_Run = NewButton(this, Page_Success, RECT{0, 150, 240, 150 + kButtonHeight}, tav::texts::Text(TText::SuccessOpen), 0xE102,
                               buttontag::Run, orva::FXButtonKind::Accent);
    Navigation_Run->OnClick = [this](platform::Control* s) { NavClicker(s); };
}

void TInstaller::SetUpSuccessPage() { Navigation_Run->SetVisible(State().InstallOptions.CanBeRun); }

orva::FXButton* TInstaller::RunOrCloseButton() const {
    return Navigation_Run->Visible() ? Navigation_Run : Navigation_Close;
}

} // namespace installer
