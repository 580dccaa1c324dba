// The Fail page: the uninstall stopped, and what to do about it.
#include "framework/TextBox.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "uninstaller/UninstallerWindow.h"

namespace uninstaller {

using namespace tav::shared;

void TUninstaller::BuildFailPage() {
    Page_Fail = AddPage(TPage::Fail);
    NewBandHeader(this, Page_Fail, std::wstring(1, 0xEA39), L"The uninstallation has failed");
    Fail_Text = NewTopText(this, Page_Fail, RECT{16, 84, 424, 216},
                           L"Try checking if any of the files are open and close them if they are. Than retry the "
                           L"uninstallation. If that still doesn't work, please restart your computer and try again.");
}

// A failure that says why (a refused report, an unreadable manifest) shows that instead of the
// general advice, which would send the user to retry what can never succeed.
void TUninstaller::EnterFailPage() {
    if (FailureReason().empty()) return;
    Fail_Text->Font().SetHeight(20);
    Fail_Text->SetText(FailureReason());
}

} // namespace uninstaller
