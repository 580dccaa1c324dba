// The Processes page: the running application that stops the uninstall, and the button that
// ends it.
#include "framework/Button.h"
#include "framework/TextBox.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"
#include "uninstaller/UninstallerWindow.h"
#include "utilities/Paths.h"

namespace uninstaller {

using namespace tav::shared;
using tav::texts::TText;

void TUninstaller::BuildProcessesPage() {
    Page_Processes = AddPage(TPage::Processes);
    NewBandHeader(this, Page_Processes, std::wstring(1, 0xF259), tav::texts::Text(TText::ProcessesHeader));
    // Four lines at this height, so the name goes below them rather than at the designed 177.
    NewTopText(this, Page_Processes, RECT{16, 85, 424, 190},
               tav::texts::Text(TText::UProcessesText));
    Process_Name =
        NewTopText(this, Page_Processes, RECT{44, 197, 417, 227}, L"application.exe", 24, false, L"Segoe UI Bold");
    Navigation_Terminate = MakeButton(this, tav::texts::Text(TText::ButtonTerminateAll), 0xEA39, kTerminateButtonTag);
    // As designed, it keeps the button's own text layout, which wraps.
    Navigation_Terminate->SetWordWrap(true);
    Navigation_Terminate->OnClick = [](platform::Control*) { Navigation_TerminateClick(); };
    // Under the name rather than at the designed 287: a longer text above pushes it down.
    Place(Navigation_Terminate, Page_Processes, 118, 240, 211, 35);
}

void TUninstaller::EnterProcessesPage() {
    Process_Name->SetText(tav::ExtractFileName(State().AppOptions.ExeLocation));
}

} // namespace uninstaller
