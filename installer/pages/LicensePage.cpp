// The licence page: the package's licence text, which must be agreed to; shown only when the
// package has one.
#include "framework/RadioButton.h"
#include "installer/Installer.h"
#include "installer/PackageData.h"
#include "installer/PackageLanguages.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"
#include "platform/RichEdit.h"
#include "utilities/Utf8.h"

namespace installer {

void TInstaller::CreateLicensePage() {
    Page_License = NewPage(TPage::License);
    NewHeader(this, Page_License, {0xE8A6}, tav::texts::Text(TText::LicenseHeader));
    EULA = new platform::RichEdit(this);
    Place(EULA, Page_License, 0, 52, kPageWidth, 226);
    EULA->SetReadOnly(true);
    EULA->SetBorderVisible(false);
    EULA->SetScrollBars(platform::ScrollBars::Vertical);
    EULA->Font().SetName(L"Segoe UI");
    EULA->Font().SetHeight(kBodyHeight);
    // Readers name the text box after the page's title.
    EULA->SetAccessibleName(tav::texts::Text(TText::LicenseHeader));
    auto radio = [&](int y, const std::wstring& text) {
        auto* r = new orva::FXRadioButton(this);
        r->SetText(text);
        r->SetTabStop(true);
        Place(r, Page_License, 0, y, 240, 30);
        return r;
    };
    License_Agree = radio(290, tav::texts::Text(TText::LicenseAgree));
    License_Disagree = radio(322, tav::texts::Text(TText::LicenseDisagree));
}

void TInstaller::SetUpLicensePage() {
    ColorLicenseText();
    EULA->SetPlainText(tav::Utf8ToWide(LicenseBytes()));
}

bool TInstaller::LicensePageAllowed() const { return State().InstallOptions.HasEULA; }

TPage TInstaller::NextFromLicense() {
    if (License_Agree->Checked() || !State().InstallOptions.HasEULA) return TPage::Settings;
    ShowMessageDialog(Said(TText::LicenseDialogTitle), Said(TText::LicenseDialogText), TDialogButtons::Ok);
    return TPage::None;
}

// The text box is no framework control: it takes the theme's colours from here.
void TInstaller::ColorLicenseText() {
    if (!EULA) return;
    EULA->SetColor(Background());
    EULA->SetTextColor(SheetTextColor());
}

} // namespace installer
