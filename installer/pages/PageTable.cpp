// The wizard's pages in their order, one row each: the only place that says what a page does
// and where Next and Previous lead from it. The window walks this table.
#include <array>

#include "installer/Installer.h"

namespace installer {

std::span<const TPageRow> TInstaller::PageTable() {
    using I = TInstaller;
    static const std::array<TPageRow, 9> rows{{
        {.Page = TPage::InstallPick,
         .Panel = &I::Page_InstallPick,
         .Build = &I::CreateInstallPickPage,
         .Buttons = nav::Next,
         .Primary = &I::NextButton,
         .Next = &I::NextFromInstallPick,
         .Previous = TPage::None},
        {.Page = TPage::Welcome,
         .Panel = &I::Page_Welcome,
         .Build = &I::CreateWelcomePage,
         .SetUp = &I::SetUpWelcomePage,
         .Buttons = nav::Next,
         .Primary = &I::NextButton,
         .Next = &I::NextFromWelcome,
         .Previous = TPage::None},
        {.Page = TPage::Processes,
         .Panel = &I::Page_Processes,
         .Build = &I::CreateProcessesPage,
         .Buttons = nav::Previous | nav::Next,
         .Primary = &I::NextButton,
         .Next = &I::NextFromProcesses,
         .Previous = TPage::Welcome},
        // Backwards the processes page is passed over.
        {.Page = TPage::License,
         .Panel = &I::Page_License,
         .Build = &I::CreateLicensePage,
         .SetUp = &I::SetUpLicensePage,
         .Allowed = &I::LicensePageAllowed,
         .Buttons = nav::Previous | nav::Next,
         .Primary = &I::NextButton,
         .Next = &I::NextFromLicense,
         .Previous = TPage::Welcome},
        {.Page = TPage::Settings,
         .Panel = &I::Page_Settings,
         .Build = &I::CreateSettingsPage,
         .SetUp = &I::SetUpSettingsPage,
         .Allowed = &I::SettingsPageAllowed,
         .Enter = &I::LoadSettingsPage,
         .Leave = &I::SaveSettingsPage,
         .Buttons = nav::Previous | nav::Next,
         .Primary = &I::NextButton,
         .Next = &I::MoveTo<TPage::Ready>,
         .Previous = TPage::License},
        {.Page = TPage::Ready,
         .Panel = &I::Page_Ready,
         .Build = &I::CreateReadyPage,
         .Buttons = nav::Previous | nav::Install,
         .Primary = &I::InstallButton,
         .Next = &I::MoveTo<TPage::Installing>,
         .Previous = TPage::Settings},
        {.Page = TPage::Installing,
         .Panel = &I::Page_Installing,
         .Build = &I::CreateInstallingPage,
         .Enter = &I::StartInstallTimer,
         .Buttons = nav::None,
         .Next = &I::MoveTo<TPage::Success>,
         .Previous = TPage::Ready},
        {.Page = TPage::Success,
         .Panel = &I::Page_Success,
         .Build = &I::CreateSuccessPage,
         .SetUp = &I::SetUpSuccessPage,
         .Buttons = nav::Close,
         .Primary = &I::RunOrCloseButton,
         .Next = &I::MoveTo<TPage::Error>,
         .Previous = TPage::Installing},
        // The last page: Next leads nowhere.
        {.Page = TPage::Error,
         .Panel = &I::Page_Error,
         .Build = &I::CreateErrorPage,
         .Buttons = nav::Close,
         .Primary = &I::CloseButton,
         .Next = &I::MoveTo<TPage::None>,
         .Previous = TPage::Success},
    }};
    return rows;
}

const TPageRow* TInstaller::RowOf(TPage Page) {
    for (const TPageRow& row : PageTable())
        if (row.Page == Page) return &row;
    return nullptr;
}

} // namespace installer
