// The Fail page: the uninstall stopped, and what to do about it.
#include "framework/TextBox.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"
#include "uninstaller/UninstallerWindow.h"

namespace uninstaller {

using namespace tav::shared;
using tav::texts::TText;

void TUninstaller::BuildFailPage() {
    Page_Fail = AddPage(TPage::Fail);
    NewBandHeader(this, Page_Fail, std::wstring(1, 0xEA39), tav::texts::Text(TText::UFailHeader));
    Fail_Text = NewTopText(this, Page_Fail, RECT{16, 84, 424, 216},
                           tav::texts::Text(TText::UFailText));
}

// A failure that says why (a refused report, an unreadable manifest) shows that instead of the
// general advice, which would send the user to retry what can never succeed.
void TUninstaller::EnterFailPage() {
    if (FailureReason().empty()) return;
    Fail_Text->Font().SetHeight(20);
    Fail_Text->SetText(FailureShown());
}

} // namespace uninstaller
