// The ready page: the last page before the install; Install starts it.
#include "installer/Installer.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Panels.h"

namespace installer {

void TInstaller::CreateReadyPage() {
    Page_Ready = NewPage(TPage::Ready);
    NewHeader(this, Page_Ready, {0xEA3A, 0xE73E}, tav::texts::Text(TText::ReadyHeader));
    NewText(this, Page_Ready, RECT{0, 56, kPageWidth, 110}, tav::texts::Text(TText::ReadyText),
            kBodyHeight, true);
}

} // namespace installer
