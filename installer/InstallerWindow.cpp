// The wizard window itself: its frame (cover, page container, navigation buttons), building the
// pages, showing them through the page table with the slide from the right, Next and Previous,
// closing and the keyboard. Each page's parts are in pages/.
#include "installer/Installer.h"
#include "framework/Button.h"
#include "framework/Layout.h"
#include "framework/Panels.h"
#include "framework/ThemeManager.h"
#include "installer/PackageData.h"
#include "installer/pages/PageParts.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"
#include "platform/TitleBar.h"
#include "shared/PhaseTimes.h"
#include "utilities/TestHooks.h"

namespace installer {

orva::TColor SheetTextColor() { return orva::ThemeManager->DarkTheme() ? 0xFFFFFF : 0x000000; }

TInstaller::TInstaller(platform::Component* AOwner) : orva::FXForm(AOwner, 0) {
    tav::shared::MarkPhase(L"framework form");
    SetBorderStyle(platform::BorderStyle::Single);
    SetBorderIcons(platform::biSystemMenu | platform::biMinimize);
    SetPosition(platform::FormPosition::ScreenCenter);
    SetCaption(tav::texts::Text(TText::InstallerCaption));
    // The design's client size first: anchored controls keep their places from here on.
    SetClientSize(kClientWidth, kClientHeight);
    CreateComponents();
    // The form's set-up ran before the controls existed.
    UpdateTheme(true);
    FComponentsCreated = true;
    tav::shared::MarkPhase(L"theme applied");
    FLateBuild.OnTimer = [this] { BuildAllPages(); };
    InstallTick.OnTimer = [this] { InstallTickTimer(); };
    OnCloseQuery = [this](platform::Form* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    State().View = this;
    FormCreate();
}

TInstaller::~TInstaller() {
    FSlideLife.Revoke();
    InstallTick.SetEnabled(false);
    if (State().View == this) State().View = nullptr;
}

void TInstaller::CreateComponents() {
    // The form's set-up made the title-bar panel.
    TitleBarPanel1 = TitleBarControl();
    if (TitleBarPanel1) TitleBarPanel1->SetHeight(kTitleHeight);

    Cover_Image = new tav::CImage(this);
    Cover_Image->SetParent(this);
    Cover_Image->SetAlign(platform::Align::Left);
    Cover_Image->SetAlignWithMargins(true);
    Cover_Image->Margins() = platform::Margins{8, 8, 0, 8};
    Cover_Image->SetWidth(225);
    Cover_Image->SetDrawMode(tav::TDrawMode::Fill);

    Panels_Container = new orva::FXPanel(this);
    Panels_Container->SetParent(this);
    Panels_Container->SetBoundsRect(kContainer);
    Panels_Container->SetBevelOuter(platform::BevelCut::None);
    Panels_Container->SetShowCaption(false);

    CreateNavigation();
}

void TInstaller::CreateNavigation() {
    const int right = kClientWidth - 16;
    auto at = [&](int x, int w) { return RECT{x, kButtonTop, x + w, kButtonTop + kButtonHeight}; };
    Navigation_Info = NewButton(this, this, at(kContainer.left, 170), tav::texts::Text(TText::ButtonPackageInfo), 0xF167, buttontag::Info);
    Navigation_Previous = NewButton(this, this, at(right - 2 * kButtonWidth - 10, kButtonWidth), tav::texts::Text(TText::ButtonPrevious), 0xE100,
                                    buttontag::Previous);
    Navigation_Next = NewButton(this, this, at(right - kButtonWidth, kButtonWidth), tav::texts::Text(TText::ButtonNext), 0xE101, buttontag::Next,
                                orva::FXButtonKind::Accent);
    Navigation_Install = NewButton(this, this, at(right - kButtonWidth, kButtonWidth), tav::texts::Text(TText::ButtonInstall), 0xE102,
                                   buttontag::Next, orva::FXButtonKind::Accent);
    Navigation_Close =
        NewButton(this, this, at(right - kButtonWidth, kButtonWidth), tav::texts::Text(TText::ButtonClose), 0xE10A, buttontag::Close);
    // The window never changes size but for the scale, which moves every control alike: right
    // and bottom anchors would push these out of it at 150 %.
    for (auto* b : {Navigation_Close, Navigation_Previous, Navigation_Next, Navigation_Install}) {
        b->OnClick = [this](platform::Control* s) { NavClicker(s); };
    }
    Navigation_Info->OnClick = [this](platform::Control* s) { Navigation_InfoClick(s); };
}

tav::CPanel* TInstaller::NewPage(TPage Page) {
    auto* p = new tav::CPanel(this);
    p->SetParent(Panels_Container);
    p->SetBevelOuter(platform::BevelCut::None);
    p->SetShowCaption(false);
    p->SetTag(static_cast<long long>(Page));
    p->SetBounds(0, 0, kPageWidth, kContainer.bottom - kContainer.top);
    p->SetVisible(false);
    return p;
}

tav::CPanel* TInstaller::PageOf(TPage Page) const {
    const TPageRow* row = RowOf(Page);
    return row ? this->*row->Panel : nullptr;
}

void TInstaller::BuildPage(TPage Page) {
    const TPageRow* row = RowOf(Page);
    if (!row || this->*row->Panel) return;
    const size_t first = OwnedComponents().size();
    (this->*row->Build)();
    // A page built after the window took its scale and theme takes them now, as the window's
    // set-up gave them to the pages built with it.
    if (LayoutDpi() != 96) PageOf(Page)->ChangeScale(LayoutDpi(), 96);
    if (FComponentsCreated) {
        const std::vector<platform::Component*> built(OwnedComponents().begin() + first, OwnedComponents().end());
        for (auto* c : built)
            if (auto* themed = dynamic_cast<orva::FXControl*>(c)) themed->UpdateTheme(true);
    }
    // The set-up of the pages' controls (captions, visibility, pictures) happens here: only the
    // first page exists before the window is first painted.
    if (row->SetUp) (this->*row->SetUp)();
    orva::FitTexts(*PageOf(Page));
}

// Whatever the texts' language: buttons as wide as their texts (the row grows to the left and
// keeps its order), texts with the lines they need.
void TInstaller::FitLayout(bool EveryPage) {
    if (EveryPage) BuildAllPages();
    const int gap = ::MulDiv(10, LayoutDpi(), 96);
    orva::FitButtonRow({{Navigation_Next, Navigation_Install, Navigation_Close}, {Navigation_Previous}},
                       Navigation_Next->Left() + Navigation_Next->Width(), gap);
    // Package Info grows to the right up to Previous; where its text needs more, it shows its
    // icon alone and says its text as its tooltip (and to screen readers, by its name).
    const int room = Navigation_Previous->Left() - gap - Navigation_Info->Left();
    Navigation_Info->SetShowText(true);
    if (const int w = Navigation_Info->FittingWidth(); w > room) {
        Navigation_Info->SetShowText(false);
        Navigation_Info->SetHint(Navigation_Info->Text());
        Navigation_Info->SetWidth(std::max(Navigation_Info->FittingWidth(), Navigation_Info->Height()));
    } else if (w > Navigation_Info->Width()) {
        Navigation_Info->SetWidth(w);
    }
    for (const TPageRow& row : PageTable())
        if (tav::CPanel* page = this->*row.Panel) orva::FitTexts(*page);
}

void TInstaller::BuildAllPages() {
    FLateBuild.SetEnabled(false);
    for (const TPageRow& row : PageTable()) BuildPage(row.Page);
}

void TInstaller::FormCreate() {
    SetCaption(FormatName(Caption(), State().AppOptions.AppFullName) + State().TitleSuffix);
    MakeTempFolder();
    OnThemeChange = [this](platform::Control* s, orva::FXThemeType t, bool dark, orva::TColor accent) {
        ThemeChange(s, t, dark, accent);
    };
    tav::shared::MarkPhase(L"FormCreate: caption, temp folder, theme");
    LoadPicture(Cover_Image, tav::pack::kPartCover);
    tav::shared::MarkPhase(L"FormCreate: cover");

    if (State().StartPage == TPage::Welcome && State().InstallOptions.InstallSupport == TInstallSupport::Both &&
        State().InstallOptions.InstallPick == TInstallPick::Unset)
        State().StartPage = TPage::InstallPick;
    BuildPage(State().StartPage);
    tav::shared::MarkPhase(L"FormCreate: first page built");
    ShowPage(State().StartPage);
    tav::shared::MarkPhase(L"FormCreate: first ShowPage");
}

void TInstaller::ShowPage(TPage Page) {
    const TPageRow* row = RowOf(Page);
    if (!row) return;
    if (State().CurrentPage != TPage::None) BuildAllPages();
    if (row->Enter) (this->*row->Enter)();
    if (const TPageRow* old = RowOf(State().CurrentPage); old && old->Leave && !(this->*old->Leave)()) return;
    SetWindowUpdateLocked(true);
    tav::CPanel* newPage = PageOf(Page);
    tav::CPanel* oldPage = PageOf(State().CurrentPage);
    State().CurrentPage = Page;
    Navigation_Previous->SetVisible(row->Buttons & nav::Previous);
    Navigation_Next->SetVisible(row->Buttons & nav::Next);
    Navigation_Install->SetVisible(row->Buttons & nav::Install);
    Navigation_Close->SetVisible(row->Buttons & nav::Close);
    Navigation_Info->SetVisible(true);
    // What entering set (a process name) is fitted too.
    if (newPage) orva::FitTexts(*newPage);
    if (newPage) StartAnimation(newPage, oldPage == newPage ? nullptr : oldPage);
    SetWindowUpdateLocked(false);
    FocusPrimaryButton();
}

// Its callbacks never run once the window is gone.
void TInstaller::StartAnimation(tav::CPanel* NewPage, tav::CPanel* OldPage) {
    tav::shared::SlidePage(NewPage, OldPage, FSlideLife.Token(), [this, first = !OldPage] {
        if (first) FirstPageShown();
    });
}

void TInstaller::FirstPageShown() {
    FLateBuild.SetEnabled(true);
    if (!HandleAllocated()) return;
    ::RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    tav::shared::MarkPhase(L"first page painted");
    if (tav::testhooks::FirstPaint()) platform::Application::Current()->Terminate();
}

void TInstaller::NavClicker(platform::Control* Sender) {
    switch (Sender->Tag()) {
    case buttontag::Previous: GoPrevious(); break;
    case buttontag::Next: GoNext(); break;
    case buttontag::Close: Close(); break;
    case buttontag::Run: EndWhenAsked(StartAppAndClose()); break;
    case buttontag::Cleanup: DeleteTemporaryFiles(); break;
    default: break;
    }
}

void TInstaller::GoNext() { Step(&TInstaller::NextPage); }

void TInstaller::GoPrevious() { Step(&TInstaller::PreviousPage); }

// Moves past the pages this install does not show.
void TInstaller::Step(TPage (TInstaller::*Move)(TPage)) {
    BuildAllPages();
    TPage p = State().CurrentPage;
    do p = (this->*Move)(p);
    while (!PageAllowed(p));
    ShowPage(p);
}

TPage TInstaller::NextPage(TPage Page) {
    const TPageRow* row = RowOf(Page);
    return row ? (this->*row->Next)() : TPage::None;
}

TPage TInstaller::PreviousPage(TPage Page) {
    const TPageRow* row = RowOf(Page);
    return row ? row->Previous : TPage::None;
}

bool TInstaller::PageAllowed(TPage Page) {
    const TPageRow* row = RowOf(Page);
    return !row || !row->Allowed || (this->*row->Allowed)();
}

// Before the first page: Next.
orva::FXButton* TInstaller::PrimaryButton() const {
    const TPageRow* row = RowOf(State().CurrentPage);
    if (!row) return Navigation_Next;
    return row->Primary ? (this->*row->Primary)() : nullptr;
}

void TInstaller::FocusPrimaryButton() {
    if (orva::FXButton* b = PrimaryButton(); b && Visible() && HandleAllocated() && b->CanFocus()) b->SetFocus();
}

void TInstaller::FormCloseQuery(platform::Form*, bool& CanClose) {
    CanClose = true;
    if (IsClosing) return;
    IsClosing = true;
    AbandonRunningInstall();
    EndWhenAsked(CloseInstaller());
}

void TInstaller::CloseFromInstaller() {
    IsClosing = true;
    AbandonRunningInstall();
    Close();
}

void TInstaller::ThemeChange(platform::Control*, orva::FXThemeType, bool, orva::TColor) { ColorLicenseText(); }

void TInstaller::DoShow() {
    orva::FXForm::DoShow();
    // Showing put the custom title bar in the caption's place: the client area grew by it.
    SetClientSize(::MulDiv(kClientWidth, Dpi(), 96), ::MulDiv(kClientHeight, Dpi(), 96));
    FocusPrimaryButton();
    tav::shared::MarkPhase(L"window shown");
}

// Moved to a monitor of another scale, the texts measure anew.
void TInstaller::DpiChanged(int NewDpi, int OldDpi, const RECT& Suggested) {
    orva::FXForm::DpiChanged(NewDpi, OldDpi, Suggested);
    FitLayout();
}

// Enter presses the page's main button unless a button has the focus (it takes Enter itself);
// Esc does what Close does where Close is shown.
bool TInstaller::PreTranslateMessage(MSG& Msg) {
    if (tav::shared::EscPressesClose(Msg, Navigation_Close, [this] { NavClicker(Navigation_Close); })) return true;
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_RETURN) {
        auto* focused = dynamic_cast<orva::FXButton*>(ActiveControl());
        if (focused && focused->Focused()) return false;
        if (orva::FXButton* b = PrimaryButton(); b && b->Visible() && b->Enabled()) {
            b->DispatchClick();
            return true;
        }
    }
    return false;
}

void TInstaller::EndWhenAsked(const TProgramEnd& End) {
    if (!End) return;
    FEndStatus = End.Status();
    FEndGiven = true;
    if (!IsClosing && Visible()) CloseFromInstaller();
    else platform::Application::Current()->Terminate();
}

// Closed by the user before the install finished, the window says so to whoever started it.
int TInstaller::EndStatus() const noexcept {
    const bool finished = State().CurrentPage == TPage::Success || State().CurrentPage == TPage::Error;
    return FEndGiven || finished || FEndStatus != 0 ? FEndStatus : tav::shared::kStatusCancelledByUser;
}

int RunInstallerWindow() {
    platform::Application app;
    tav::shared::MarkPhase(L"application object");
    auto* window = new TInstaller(nullptr);
    app.SetMainForm(window);
    window->ScaleToWindowDpi();
    window->FitLayout();
    tav::shared::MarkPhase(L"window scaled");
    app.Run();
    const int status = window->EndStatus();
    delete window;
    return status;
}

} // namespace installer
