// The uninstaller window's pages in their order, one row each; every page's parts and steps are
// in its own file in pages/.
#include "uninstaller/UninstallerWindow.h"

namespace uninstaller {

using W = TUninstaller;

// The Processes page is reached only when the Uninstall page diverts to it, and its button
// leads nowhere while the application still runs.
const W::TPageRow W::kPages[kPageCount] = {
    {.Page = TPage::Welcome,
     .Panel = &W::Page_Welcome,
     .Build = &W::BuildWelcomePage,
     .SetUp = &W::SetUpWelcomePage,
     .Enter = &W::EnterWelcomePage,
     .Leave = &W::LeaveWelcomePage,
     .Button = &W::Navigation_Uninstall,
     .Next = TPage::Uninstall},
    {.Page = TPage::Processes,
     .Panel = &W::Page_Processes,
     .Build = &W::BuildProcessesPage,
     .Enter = &W::EnterProcessesPage,
     .Button = &W::Navigation_Uninstall,
     .Next = TPage::Uninstall,
     .Stay = AppRunning},
    {.Page = TPage::Uninstall,
     .Panel = &W::Page_Uninstall,
     .Build = &W::BuildUninstallPage,
     .Divert = AppRunning,
     .DivertTo = TPage::Processes,
     .Enter = &W::EnterUninstallPage,
     .Next = TPage::Success},
    {.Page = TPage::Success,
     .Panel = &W::Page_Success,
     .Build = &W::BuildSuccessPage,
     .Button = &W::Navigation_Close,
     .Next = TPage::Fail},
    {.Page = TPage::Fail, .Panel = &W::Page_Fail, .Build = &W::BuildFailPage, .Enter = &W::EnterFailPage,
     .Button = &W::Navigation_Close},
};

} // namespace uninstaller
