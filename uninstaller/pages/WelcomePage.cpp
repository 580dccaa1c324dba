// The Welcome page: the application's logo and name, what the uninstall does, and whether the
// application's data folder goes with it.
#include "framework/CheckBox.h"
#include "framework/TextBox.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"
#include "uninstaller/OwnPackage.h"
#include "uninstaller/UninstallerWindow.h"

namespace uninstaller {

using namespace tav::shared;
using tav::texts::TText;

void TUninstaller::BuildWelcomePage() {
    Page_Welcome = AddPage(TPage::Welcome);
    LoadPackagePicture(NewImage(this, Page_Welcome, RECT{16, 13, 96, 88}), TPackagePicture::Logo);
    Program_Title = NewFillingText(this, NewPlainPanel(this, Page_Welcome, RECT{115, 14, 465, 88}),
                                   tav::texts::Text(TText::UWelcomeTitle), 24, true);
    // Four lines at this height: the designed 83 pixels clipped the last one.
    NewTopText(this, Page_Welcome, RECT{16, 112, 424, 218},
               tav::texts::Text(TText::UWelcomeText));
    Option_RemoveProgramData = new orva::FXCheckBox(this);
    Option_RemoveProgramData->SetText(tav::texts::Text(TText::URemoveData));
    Option_RemoveProgramData->SetChecked(true);
    Option_RemoveProgramData->IconFont().SetName(L"Segoe Fluent Icons");
    Option_RemoveProgramData->Image().SetSelectSegoe(std::wstring(1, 0xE734));
    Option_RemoveProgramData->SetImageScale(1.5f);
    Option_RemoveProgramData->SetTabStop(true);
    Place(Option_RemoveProgramData, Page_Welcome, 16, 222, 401, 30);
}

// The box offers the data folder only when there is one; "-keepappdata" shows as unchecked.
void TUninstaller::SetUpWelcomePage() {
    const TAppOptions& options = State().AppOptions;
    Program_Title->SetText(FormatName(Program_Title->Text(), WindowAppName()));
    Option_RemoveProgramData->SetVisible(options.Folders.Data && options.Folders.Data->IsFolder());
    Option_RemoveProgramData->SetChecked(options.RemoveProgramData);
}

void TUninstaller::EnterWelcomePage() { Option_RemoveProgramData->SetChecked(State().AppOptions.RemoveProgramData); }

// Also when the box is hidden: the uninstall then finds no data folder to delete.
void TUninstaller::LeaveWelcomePage() { State().AppOptions.RemoveProgramData = Option_RemoveProgramData->Checked(); }

} // namespace uninstaller
