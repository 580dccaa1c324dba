// The Uninstall page: "Uninstalling...." over the progress of the three steps, which the page's
// timer runs one per tick from the moment the page is entered.
#include "framework/Panels.h"
#include "framework/IconView.h"
#include "framework/Progress.h"
#include "framework/TextBox.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"
#include "uninstaller/UninstallerWindow.h"

namespace uninstaller {

using namespace tav::shared;
using tav::texts::TText;

void TUninstaller::BuildUninstallPage() {
    Page_Uninstall = AddPage(TPage::Uninstall);
    auto* icon = new orva::FXIconView(this);
    Place(icon, Page_Uninstall, 195, 18, 72, 60);
    icon->Image().SetSelectSegoe(std::wstring(1, 0xE107));
    // The panel's caption is drawn by a text box in it, in the theme's text colour.
    auto* caption = new orva::FXPanel(this);
    Place(caption, Page_Uninstall, 0, 83, 478, 50);
    caption->SetBevelOuter(platform::BevelCut::None);
    caption->SetShowCaption(false);
    NewFillingText(this, caption, tav::texts::Text(TText::UUninstalling), 24, false)->SetLayoutHorizontal(orva::FXLayout::Center);
    Uninstall_Progress = new orva::FXProgress(this);
    Place(Uninstall_Progress, Page_Uninstall, 17, 206, 423, 20);
    Uninstall_Progress->SetAnimations(true);
    NewTopText(this, Page_Uninstall, RECT{16, 177, 146, 200}, tav::texts::Text(TText::StepPrepare), -13, false);
    NewTopText(this, Page_Uninstall, RECT{153, 173, 298, 196}, tav::texts::Text(TText::UStepDelete), -13, false);
    NewTopText(this, Page_Uninstall, RECT{305, 173, 440, 196}, tav::texts::Text(TText::UStepRecords), -13, false);
}

void TUninstaller::EnterUninstallPage() { UninstallTick->SetEnabled(true); }

void TUninstaller::SetProgress(int percent) { Uninstall_Progress->SetValue(static_cast<float>(percent)); }

void TUninstaller::StopTimer() { UninstallTick->SetEnabled(false); }

} // namespace uninstaller
