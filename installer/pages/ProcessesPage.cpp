// The running-processes page: shown while an instance of the application runs, which its
// "Terminate All" ends.
#include "framework/Button.h"
#include "framework/TextBox.h"
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"
#include "shared/RunningApplication.h"

namespace installer {

void TInstaller::CreateProcessesPage() {
    Page_Processes = NewPage(TPage::Processes);
    NewHeader(this, Page_Processes, {0xF259}, tav::texts::Text(TText::ProcessesHeader), 2);
    NewText(this, Page_Processes, RECT{0, 76, kPageWidth, 140},
            tav::texts::Text(TText::ProcessesText),
            kBodyHeight, true);
    Process_Name = NewText(this, Page_Processes, RECT{24, 150, kPageWidth, 182}, L"application.exe", -17, false,
                           L"Segoe UI Bold");
    Navigation_Terminate = NewButton(this, Page_Processes, RECT{24, 196, 24 + 180, 196 + kButtonHeight},
                                     tav::texts::Text(TText::ButtonTerminateAll), 0xEA39, buttontag::Terminate);
    Navigation_Terminate->OnClick = [this](platform::Control* s) { Navigation_TerminateClick(s); };
}

bool TInstaller::AppRunning() {
    TInstallerState& state = State();
    return state.InstallOptions.CanBeRun &&
           tav::shared::FindRunningInstance(state.AppOptions.ExeOfPath, state.FoundProcess);
}

void TInstaller::Navigation_TerminateClick(platform::Control*) { State().FoundProcess.KillProcess(); }

TPage TInstaller::PastRunningApp(TPage WhileRunning) {
    if (AppRunning()) {
        Process_Name->SetText(State().AppOptions.ExeOfPath);
        return WhileRunning;
    }
    return TPage::License;
}

// Next looks again: the page stays while the application runs.
TPage TInstaller::NextFromProcesses() { return PastRunningApp(TPage::None); }

} // namespace installer
