// The installing page: entering it starts the install timer, which runs one install step per
// tick and moves the progress bar, then shows the result page.
#include <cmath>

#include "framework/IconView.h"
#include "framework/Progress.h"
#include "framework/TextBox.h"
#include "installer/DiskSpace.h"
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateInstallingPage() {
    Page_Installing = NewPage(TPage::Installing);
    NewIcon(this, Page_Installing, RECT{(kPageWidth - 72) / 2, 24, (kPageWidth + 72) / 2, 84}, 0xE118, 1.6);
    NewText(this, Page_Installing, RECT{0, 96, kPageWidth, 140}, tav::texts::Text(TText::InstallingTitle), -24, false, L"Segoe UI Semibold")
        ->SetLayoutHorizontal(orva::FXLayout::Center);
    const TText steps[] = {TText::StepPrepare, TText::StepExport, TText::StepExtract, TText::StepWrite, TText::StepVerify};
    const int slot = (kPageWidth - 20) / 5;
    for (int i = 0; i < 5; ++i)
        NewText(this, Page_Installing, RECT{10 + i * slot, 200, 10 + (i + 1) * slot, 226}, tav::texts::Text(steps[i]), -13, false);
    Install_Progress = new orva::FXProgress(this);
    Place(Install_Progress, Page_Installing, 10, 234, kPageWidth - 20, 20);
}

void TInstaller::StartInstallTimer() { InstallTick.SetEnabled(true); }

void TInstaller::InstallTickTimer() {
    Install_Progress->SetValue(static_cast<float>(std::lround(State().StepCounter / 5.0 * 100)));
    ++State().StepCounter;
    if (State().StepCounter == 1) {
        // No tick while another install is waited for or its message is shown.
        InstallTick.SetEnabled(false);
        if (TakeInstallLock()) InstallTick.SetEnabled(true);
    }
    if (State().StepCounter > 5 || State().Failed) {
        Finish();
        return;
    }
    RunStep(State().StepCounter);
}

void TInstaller::Finish() {
    InstallTick.SetEnabled(false);
    EndInstall();
    if (Visible()) ShowPage(State().Failed ? TPage::Error : TPage::Success);
    // The error page is not the end of a success: whoever started the window learns it failed.
    if (State().Failed && FEndStatus == 0) FEndStatus = tav::shared::kStatusFailed;
    // A caller that waits for the window learns that another install or uninstall was at work.
    if (AnotherInstallRunning()) FEndStatus = tav::shared::kStatusAnotherInstallRunning;
    if (DiskWasFull()) {
        FEndStatus = tav::shared::kStatusDiskFull;
        TellDiskFull();
    }
    EndWhenAsked(RunFinishAction());
}

// Closing while the install runs: the step in progress has ended (steps run inside the
// timer's handler), so what the install placed so far is taken away again.
void TInstaller::AbandonRunningInstall() {
    if (!InstallTick.Enabled()) return;
    InstallTick.SetEnabled(false);
    if (State().StepCounter >= 1) RemoveInstallLeftovers();
}

} // namespace installer
