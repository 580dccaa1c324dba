#include "uninstaller/UninstallerWindow.h"

#include "framework/Button.h"
#include "framework/Layout.h"
#include "framework/Panels.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"
#include "shared/WizardFrame.h"
#include "shared/texts/Texts.h"
#include "uninstaller/OwnPackage.h"

namespace uninstaller {

namespace {
constexpr int kTitleBarHeight = 22;
} // namespace

TUninstaller::TUninstaller(platform::Component* AOwner)
    : orva::FXForm(AOwner), UninstallTick(std::make_unique<platform::Timer>(1000, false)) {
    SetCaption(tav::texts::Text(tav::texts::TText::UninstallerCaption));
    SetBorderStyle(platform::BorderStyle::Single);
    SetBorderIcons(platform::biSystemMenu);
    SetPosition(platform::FormPosition::ScreenCenter);
    orva::FXForm::Font().SetName(L"Segoe UI");
    orva::FXForm::Font().SetHeight(-16);
    // The client area takes its size before the anchored buttons are placed in it, and with the
    // custom title bar already in the caption's place.
    SetUpTitleBar();
    SetClientSize(tav::shared::kWizardClientWidth, tav::shared::kWizardClientHeight);
    BuildFrame();
    for (const TPageRow& row : kPages) (this->*row.Build)();
    UninstallTick->OnTimer = [] { UninstallTickTimer(); };
    OnCloseQuery = [this](platform::Form* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    UpdateTheme(true);
    ScaleToWindowDpi();
    State().View = this;
    FormCreate();
}

TUninstaller::~TUninstaller() {
    FSlideLife.Revoke();
    if (State().View == this) State().View = nullptr;
}

void TUninstaller::SetUpTitleBar() {
    TitleBarPanel1 = TitleBarControl();
    // Without a title bar control the window simply keeps its normal caption.
    if (!TitleBarPanel1) return;
    TitleBarPanel1->SetAlign(platform::Align::Top);
    TitleBarPanel1->SetHeight(kTitleBarHeight);
    auto& bar = CustomTitleBar();
    bar.SystemButtons = false;
    bar.SystemColors = false;
    bar.SystemHeight = false;
    bar.SetHeight(kTitleBarHeight);
    bar.SetControl(TitleBarPanel1);
    bar.SetEnabled(true);
}

// Every part is owned by the form, so that theme changes reach it.
void TUninstaller::BuildFrame() {
    using namespace tav::shared;
    Cover_Image = new tav::CImage(this);
    Cover_Image->SetBounds(8, 25, 225, 433);
    Cover_Image->SetAlign(platform::Align::Left);
    Cover_Image->SetAlignWithMargins(true);
    Cover_Image->Margins().SetLeft(8);
    Cover_Image->SetParent(this);
    LoadPackagePicture(Cover_Image, TPackagePicture::Cover);

    Panels_Container = new orva::FXPanel(this);
    const RECT& r = kUninstallerPagesPlace;
    Place(Panels_Container, this, r.left, r.top, r.right - r.left, r.bottom - r.top);
    Panels_Container->SetBevelOuter(platform::BevelCut::None);
    Panels_Container->SetShowCaption(false);
    Panels_Container->SetAccentLineWidth(8);

    // The window never changes size, so the designed anchoring at the right and bottom edges is
    // left out: it only moved the buttons while the title bar took the caption's place.
    const RECT at{586, 410, 586 + 140, 410 + 35};
    Navigation_Uninstall = MakeButton(this, tav::texts::Text(tav::texts::TText::ButtonUninstall), 0xE101, kUninstallButtonTag);
    Navigation_Close = MakeButton(this, tav::texts::Text(tav::texts::TText::ButtonClose), 0xE10A, kCloseButtonTag);
    for (orva::FXButton* b : {Navigation_Uninstall, Navigation_Close}) {
        // As designed, these keep the button's own text layout, which wraps.
        b->SetWordWrap(true);
        Place(b, this, at.left, at.top, at.right - at.left, at.bottom - at.top);
        b->OnClick = [this](platform::Control* Sender) { NavClicker(Sender); };
    }
    Navigation_Close->SetVisible(false);
}

tav::CPanel* TUninstaller::AddPage(TPage page) {
    auto* panel = tav::shared::NewPlainPanel(this, Panels_Container);
    panel->SetTag(static_cast<int>(page));
    panel->SetAlign(platform::Align::Client);
    panel->SetAlignWithMargins(true);
    panel->Margins() = platform::Margins{0, 0, 0, 0};
    panel->SetVisible(&kPages[0] == RowOf(page));
    return panel;
}

void TUninstaller::FormCreate() {
    SetCaption(tav::shared::FormatName(Caption(), WindowAppName()));
    for (const TPageRow& row : kPages)
        if (row.SetUp) (this->*row.SetUp)();
    FitLayout();
    GoToPage(State().StartPage);
}

// Whatever the texts' language: the buttons as wide as their texts (growing to the left), the
// texts with the lines they need.
void TUninstaller::FitLayout() {
    orva::FitButtonRow({{Navigation_Uninstall, Navigation_Close}}, Navigation_Uninstall->Left() + Navigation_Uninstall->Width(), 0);
    for (const TPageRow& row : kPages) orva::FitTexts(*(this->*row.Panel));
}

void TUninstaller::DpiChanged(int NewDpi, int OldDpi, const RECT& Suggested) {
    orva::FXForm::DpiChanged(NewDpi, OldDpi, Suggested);
    FitLayout();
}

void TUninstaller::GoToPage(TPage t) {
    const TPageRow* row = RowOf(t);
    if (!row) return;
    if (row->Divert && row->Divert()) {
        GoToPage(row->DivertTo);
        return;
    }
    const TPageRow* current = RowOf(State().CurrentPage);
    if (current && current->Leave) (this->*current->Leave)();
    if (row->Enter) (this->*row->Enter)();
    // What entering set (a process name, a failure's reason) is fitted too.
    orva::FitTexts(*(this->*row->Panel));
    tav::CPanel* previous = PanelOf(State().CurrentPage);
    State().CurrentPage = t;
    Navigation_Uninstall->SetVisible(row->Button == &TUninstaller::Navigation_Uninstall);
    Navigation_Close->SetVisible(row->Button == &TUninstaller::Navigation_Close);
    StartAnimation(this->*row->Panel, previous);
    FocusNavigation();
}

const TUninstaller::TPageRow* TUninstaller::RowOf(TPage page) {
    for (const TPageRow& row : kPages)
        if (row.Page == page) return &row;
    return nullptr;
}

tav::CPanel* TUninstaller::PanelOf(TPage page) const {
    const TPageRow* row = RowOf(page);
    return row ? this->*row->Panel : nullptr;
}

// The keyboard follows the page: the visible navigation button takes the focus, so Enter goes on.
void TUninstaller::FocusNavigation() {
    const TPageRow* row = RowOf(State().CurrentPage);
    if (row && row->Button) SetActiveControl(this->*row->Button);
}

TPage TUninstaller::NextPage(TPage p) {
    const TPageRow* row = RowOf(p);
    if (!row || (row->Stay && row->Stay())) return TPage::None;
    return row->Next;
}

void TUninstaller::NavClicker(platform::Control* Sender) {
    if (Sender->Tag() == kUninstallButtonTag) GoToPage(NextPage(State().CurrentPage));
    else if (Sender->Tag() == kCloseButtonTag) Close();
}

void TUninstaller::StartAnimation(tav::CPanel* NewPage, tav::CPanel* PreviousPage) {
    if (!NewPage) return;
    tav::shared::SlidePage(NewPage, PreviousPage == NewPage ? nullptr : PreviousPage, FSlideLife.Token(), {},
                           tav::shared::TSlideBy::Margin);
}

bool TUninstaller::PreTranslateMessage(MSG& Msg) {
    return tav::shared::EscPressesClose(Msg, Navigation_Close, [this] { Close(); });
}

void TUninstaller::ShowResultPage(bool failed) { GoToPage(failed ? TPage::Fail : TPage::Success); }

void TUninstaller::FormCloseQuery(platform::Form*, bool& CanClose) {
    CanClose = true;
    if (IsClosing) return;
    IsClosing = true;
    // The steps still to come do not run: what a later start needs to finish the uninstall goes
    // last, so it is still there.
    UninstallTick->SetEnabled(false);
    CloseApp();
}

} // namespace uninstaller
