// The install-type page: shown first when the package allows both types and nothing chose one;
// its two toggles set the install type.
#include "framework/Button.h"
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateInstallPickPage() {
    Page_InstallPick = NewPage(TPage::InstallPick);
    NewHeader(this, Page_InstallPick, {0xE97C}, tav::texts::Text(TText::PickHeader));
    NewText(this, Page_InstallPick, RECT{0, 56, kPageWidth, 110},
            tav::texts::Text(TText::PickText), kBodyHeight, true);
    auto toggle = [&](int x, const std::wstring& text) {
        auto* b = MakeButton(this, text, 0xE977, 0);
        b->SetButtonKind(orva::FXButtonKind::Toggle);
        b->SetImageLayout(orva::FXDrawLayout::Top);
        b->SetImageScale(2.5);
        // The captions are wider than the button: two lines under the icon.
        b->SetWordWrap(true);
        b->OnCheck = [this](platform::Control* s) { InstallType_AllUserCheck(s); };
        Place(b, Page_InstallPick, x, 140, 175, 145);
        return b;
    };
    InstallType_AllUser = toggle(47, tav::texts::Text(TText::PickAllUsers));
    InstallType_ThisUser = toggle(47 + 175 + 24, tav::texts::Text(TText::PickThisUser));
}

void TInstaller::InstallType_AllUserCheck(platform::Control* Sender) {
    // Unchecking the other toggle reports its change too; that echo changes nothing.
    if (FUpdatingToggles) return;
    FUpdatingToggles = true;
    if (Sender == InstallType_AllUser) InstallType_ThisUser->SetChecked(false);
    if (Sender == InstallType_ThisUser) InstallType_AllUser->SetChecked(false);
    FUpdatingToggles = false;
    State().InstallOptions.InstallPick = InstallType_AllUser->Checked() ? TInstallPick::AllUser : TInstallPick::User;
}

TPage TInstaller::NextFromInstallPick() {
    if (State().InstallOptions.InstallPick == TInstallPick::AllUser && !State().IsAdmin) {
        EndWhenAsked(RestartElevated(L"-alluser"));
        return TPage::None;
    }
    if (State().InstallOptions.InstallPick != TInstallPick::Unset) return TPage::Welcome;
    ShowMessageDialog(Said(TText::PickDialogTitle), Said(TText::PickDialogText), TDialogButtons::Ok);
    return TPage::None;
}

} // namespace installer
