// The welcome page: the application's logo, name and a word on what the installer does.
#include "framework/TextBox.h"
#include "installer/Installer.h"
#include "installer/PackageData.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateWelcomePage() {
    Page_Welcome = NewPage(TPage::Welcome);
    Installer_Logo = new tav::CImage(this);
    Place(Installer_Logo, Page_Welcome, 0, 4, 80, 80);
    Installer_Logo->SetDrawMode(tav::TDrawMode::Fit);
    Program_Title = NewText(this, Page_Welcome, RECT{100, 4, kPageWidth, 84}, tav::texts::Text(TText::WelcomeTitle), -26,
                            true, L"Segoe UI Semibold");
    Program_Title->SetLayoutVertical(orva::FXLayout::Center);
    Program_Install_Description =
        NewText(this, Page_Welcome, RECT{0, 112, kPageWidth, 230},
                tav::texts::Text(TText::WelcomeText),
                -17, true);
}

void TInstaller::SetUpWelcomePage() {
    Program_Title->SetText(FormatName(Program_Title->Text(), State().AppOptions.AppName));
    Program_Install_Description->SetText(FormatName(Program_Install_Description->Text(), State().AppOptions.AppName));
    LoadPicture(Installer_Logo, tav::pack::kPartLogo);
}

TPage TInstaller::NextFromWelcome() { return PastRunningApp(TPage::Processes); }

} // namespace installer
