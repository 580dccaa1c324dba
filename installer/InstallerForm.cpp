// The wizard window's design: every component, its place (in pixels at 96 per inch; the window
// scales itself to the monitor when shown), texts and icons.
#include "installer/Installer.h"
#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/Edit.h"
#include "framework/IconView.h"
#include "framework/Panels.h"
#include "framework/Progress.h"
#include "framework/RadioButton.h"
#include "framework/ScrollBox.h"
#include "framework/TextBox.h"
#include "framework/ThemeManager.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"
#include "platform/RichEdit.h"
#include "platform/TitleBar.h"
#include "shared/PhaseTimes.h"

namespace installer {

namespace {

constexpr int kClientWidth = 734, kClientHeight = 461;
constexpr int kTitleHeight = 32;
// Left, top, right and bottom edges, not sizes. The right edge, 718, lies 16 pixels inside the
// window, and the bottom edge, 402, lies 16 above the buttons at 418.
constexpr RECT kContainer{249, 44, 249 + 469, 44 + 358};
constexpr int kPageWidth = 469;
constexpr int kButtonTop = 418, kButtonHeight = 35, kButtonWidth = 130;
// By the Windows convention a negative height measures the characters without the extra space
// above them: -15 is 11.25 points at 96 per inch.
constexpr int kHeadingHeight = -22, kBodyHeight = -15;

// Called last for each control: a control renders its picture only once it has a parent, so
// every setter before this one costs no drawing.
void Place(platform::Control* c, platform::WinControl* parent, int x, int y, int w, int h) {
    c->SetBounds(x, y, w, h);
    c->SetParent(parent);
}

// The rectangle is fixed: automatic sizing is off, so a text that is too long doesn't push other
// controls away. Wrapped text starts at the top of its box, while a single line is centred in its
// height.
orva::FXTextBox* NewText(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                         int height, bool wrap, const std::wstring& face = L"Segoe UI") {
    auto* t = new orva::FXTextBox(owner);
    t->SetAutoSize(false);
    t->Font().SetName(face);
    t->Font().SetHeight(height);
    t->SetWordWrap(wrap);
    t->SetLayoutVertical(wrap ? orva::FXLayout::Beginning : orva::FXLayout::Center);
    t->SetText(text);
    Place(t, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return t;
}

orva::FXIconView* NewIcon(platform::Component* owner, platform::WinControl* parent, RECT r, wchar_t glyph,
                          float scale = 0) {
    auto* i = new orva::FXIconView(owner);
    // A scale of 0 means the control keeps its own default.
    if (scale > 0) i->SetScale(scale);
    i->Image().Enabled = true;
    i->Image().IconType = orva::FXIconType::SegoeIcon;
    i->Image().SetSelectSegoe(std::wstring(1, glyph));
    // A picture: Tab passes it by.
    i->SetTabStop(false);
    Place(i, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return i;
}

// A button not placed yet (see Place).
orva::FXButton* MakeButton(platform::Component* owner, const std::wstring& text, wchar_t glyph, long long tag) {
    auto* b = new orva::FXButton(owner);
    b->SetText(text);
    b->Image().Enabled = true;
    b->Image().IconType = orva::FXIconType::SegoeIcon;
    b->Image().SetSelectSegoe(std::wstring(1, glyph));
    // CreateNavigation gives Next and Install the same tag, 2, so the tag alone can't tell those
    // two apart.
    b->SetTag(tag);
    b->SetTabStop(true);
    b->SetWordWrap(false);
    return b;
}

// The kind is set before Place, so the button isn't drawn first in the normal look and then again
// in the other.
orva::FXButton* NewButton(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                          wchar_t glyph, long long tag, orva::FXButtonKind kind = orva::FXButtonKind::Normal) {
    auto* b = MakeButton(owner, text, glyph, tag);
    if (kind != orva::FXButtonKind::Normal) b->SetButtonKind(kind);
    Place(b, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return b;
}

orva::FXCheckBox* NewCheck(platform::Component* owner, platform::WinControl* parent, int y, const std::wstring& text) {
    auto* c = new orva::FXCheckBox(owner);
    c->SetText(text);
    c->SetTabStop(true);
    // Rows are 30 high; callers step y by 32, which leaves 2 pixels between boxes.
    Place(c, parent, 12, y, 400, 30);
    return c;
}

// A header: one or more icons stacked at the left, the title beside them.
// A title too long for one line takes two (lines = 2), its icons level with the first.
void NewHeader(platform::Component* owner, platform::WinControl* page, std::initializer_list<wchar_t> glyphs,
               const std::wstring& title, int lines = 1) {
    // All glyphs go into the same 40 by 40 square, so they overlap to form one picture.
    for (wchar_t g : glyphs) NewIcon(owner, page, RECT{0, 0, 40, 40}, g);
    // A one-line title is centred over the icon's 40 pixels. A wrapped one starts at the top of
    // its box, so that box is moved down by 5 to bring the first line level with the icon.
    const RECT r = lines == 1 ? RECT{50, 0, kPageWidth, 40} : RECT{50, 5, kPageWidth, 71};
    NewText(owner, page, r, title, kHeadingHeight, lines > 1, L"Segoe UI Semibold");
}

} // namespace

// The order matters here: the size comes before the controls, the theme after them, and FormCreate
// last, when the handlers and the controls outside the pages exist.
TInstaller::TInstaller(platform::Component* AOwner) : orva::FXForm(AOwner, 0) {
    tav::shared::MarkPhase(L"framework form");
    SetBorderStyle(platform::BorderStyle::Single);
    SetBorderIcons(platform::biSystemMenu | platform::biMinimize);
    SetPosition(platform::FormPosition::ScreenCenter);
    SetCaption(L"%S Installer");
    // The design's client size first: anchored controls keep their places from here on.
    SetClientSize(kClientWidth, kClientHeight);
    // Builds what surrounds the pages; the pages themselves come from BuildPage.
    CreateComponents();
    // The form's set-up ran before the controls existed.
    UpdateTheme(true);
    // From now on BuildPage themes the controls it makes. The UpdateTheme call above has covered
    // those that existed before.
    FComponentsCreated = true;
    tav::shared::MarkPhase(L"theme applied");
    // The timer starts disabled, and BuildAllPages switches it off again, so one start gives one
    // build.
    FLateBuild.OnTimer = [this] { BuildAllPages(); };
    InstallTick.OnTimer = [this] { InstallTickTimer(); };
    OnCloseQuery = [this](platform::Form* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    FormCreate();
}

void TInstaller::CreateComponents() {
    // The form's set-up made the title-bar panel.
    TitleBarPanel1 = TitleBarControl();
    // The pointer may be null, so other code that uses TitleBarPanel1 has to test it too.
    if (TitleBarPanel1) TitleBarPanel1->SetHeight(kTitleHeight);

    Cover_Image = new tav::CImage(this);
    Cover_Image->SetParent(this);
    Cover_Image->SetAlign(platform::Align::Left);
    Cover_Image->SetAlignWithMargins(true);
    // The 8 pixel margin and the width of 225 end the picture at 233, which leaves 16 pixels
    // before the container at 249.
    Cover_Image->Margins() = platform::Margins{8, 8, 0, 8};
    Cover_Image->SetWidth(225);
    Cover_Image->SetDrawMode(tav::TDrawMode::Fill);

    // The parent of all nine pages, so coordinates within a page count from this panel's corner
    // and not from the window's.
    Panels_Container = new orva::FXPanel(this);
    Panels_Container->SetParent(this);
    Panels_Container->SetBoundsRect(kContainer);
    Panels_Container->SetBevelOuter(platform::BevelCut::None);
    Panels_Container->SetShowCaption(false);

    CreateNavigation();
}

void TInstaller::CreateNavigation() {
    // 734 - 16 = 718, the same right edge as the container's. Previous then spans 448 to 578, and
    // the button beside it 588 to 718.
    const int right = kClientWidth - 16;
    auto at = [&](int x, int w) { return RECT{x, kButtonTop, x + w, kButtonTop + kButtonHeight}; };
    Navigation_Info = NewButton(this, this, at(kContainer.left, 170), L"Package Info", 0xF167, 6);
    Navigation_Previous = NewButton(this, this, at(right - 2 * kButtonWidth - 10, kButtonWidth), L"Previous", 0xE100, 1);
    Navigation_Next =
        NewButton(this, this, at(right - kButtonWidth, kButtonWidth), L"Next", 0xE101, 2, orva::FXButtonKind::Accent);
    // Next, Install and Close share one rectangle, so no more than one of them should be visible
    // at a time.
    Navigation_Install = NewButton(this, this, at(right - kButtonWidth, kButtonWidth), L"Install", 0xE102, 2,
                                   orva::FXButtonKind::Accent);
    Navigation_Close = NewButton(this, this, at(right - kButtonWidth, kButtonWidth), L"Close", 0xE10A, 3);
    // The window never changes size but for the scale, which moves every control alike: right
    // and bottom anchors would push these out of it at 150 %.
    for (auto* b : {Navigation_Close, Navigation_Previous, Navigation_Next, Navigation_Install}) {
        b->OnClick = [this](platform::Control* s) { NavClicker(s); };
    }
    // Left out of the loop above because it has its own handler.
    Navigation_Info->OnClick = [this](platform::Control* s) { Navigation_InfoClick(s); };
}

// An empty page that fills the container. It starts hidden so that a page built late doesn't cover
// the one on show. The number is kept in the tag.
tav::CPanel* TInstaller::NewPage(int Number) {
    auto* p = new tav::CPanel(this);
    p->SetParent(Panels_Container);
    p->SetBevelOuter(platform::BevelCut::None);
    p->SetShowCaption(false);
    p->SetTag(Number);
    p->SetBounds(0, 0, kPageWidth, kContainer.bottom - kContainer.top);
    p->SetVisible(false);
    return p;
}

// The order of this table must match the cases in BuildPage. The result is null both for a number
// outside 1 to 9 and for a page not built yet; BuildPage uses the second case to see whether there
// is work to do.
tav::CPanel* TInstaller::PageOf(int Number) const {
    tav::CPanel* const pages[] = {Page_InstallPick, Page_Welcome, Page_Processes, Page_License, Page_Settings,
                                  Page_Ready,       Page_Installing, Page_Success, Page_Error};
    return Number >= 1 && Number <= 9 ? pages[Number - 1] : nullptr;
}

void TInstaller::BuildPage(int Number) {
    if (Number < 1 || Number > 9 || PageOf(Number)) return;
    // Marks where the new components begin. The Create functions give this form as owner, so what
    // they make is appended to its list: with 40 components before, the new ones start at index
    // 40.
    const size_t first = OwnedComponents().size();
    switch (Number) {
    case 1: CreateInstallPickPage(); break;
    case 2: CreateWelcomePage(); break;
    case 3: CreateProcessesPage(); break;
    case 4: CreateLicensePage(); break;
    case 5: CreateSettingsPage(); break;
    case 6: CreateReadyPage(); break;
    case 7: CreateInstallingPage(); break;
    case 8: CreateSuccessPage(); break;
    default: CreateErrorPage(); break;
    }
    // A page built after the window took its scale and theme takes them now, as the window's
    // set-up gave them to the pages built with it.
    if (LayoutDpi() != 96) PageOf(Number)->ChangeScale(LayoutDpi(), 96);
    if (FComponentsCreated) {
        // A copy of the new entries, so the loop doesn't depend on the form's own list staying
        // unchanged while controls are updated.
        const std::vector<platform::Component*> built(OwnedComponents().begin() + first, OwnedComponents().end());
        for (auto* c : built)
            if (auto* themed = dynamic_cast<orva::FXControl*>(c)) themed->UpdateTheme(true);
    }
    // Comes last, so the page's set-up works on controls that already have their scale and theme.
    SetUpPage(Number);
}

void TInstaller::BuildAllPages() {
    // Switched off first, so the timer doesn't fire again after an early call. Pages that exist
    // are skipped by BuildPage, so a repeated call builds nothing.
    FLateBuild.SetEnabled(false);
    for (int page = 1; page <= 9; ++page) BuildPage(page);
}

void TInstaller::CreateInstallPickPage() {
    Page_InstallPick = NewPage(1);
    NewHeader(this, Page_InstallPick, {0xE97C}, L"Please choose your installation type");
    NewText(this, Page_InstallPick, RECT{0, 56, kPageWidth, 110},
            L"This installer allows two install types. Please select one fron the menu below.", kBodyHeight, true);
    // Makes one of the two large toggles. With 175 pixels each and 24 between them they span 47 to
    // 421, which centres the pair in the page's 469 pixels.
    auto toggle = [&](int x, const std::wstring& text) {
        auto* b = MakeButton(this, text, 0xE977, 0);
        b->SetButtonKind(orva::FXButtonKind::Toggle);
        b->SetImageLayout(orva::FXDrawLayout::Top);
        b->SetImageScale(2.5);
        // The captions are wider than the button: two lines under the icon.
        b->SetWordWrap(true);
        // Both toggles report to the same handler, which has to look at the sender to know which
        // one was switched.
        b->OnCheck = [this](platform::Control* s) { InstallType_AllUserCheck(s); };
        Place(b, Page_InstallPick, x, 140, 175, 145);
        return b;
    };
    InstallType_AllUser = toggle(47, L"All users installation");
    InstallType_ThisUser = toggle(47 + 175 + 24, L"Only for this user");
}

void TInstaller::CreateWelcomePage() {
    Page_Welcome = NewPage(2);
    Installer_Logo = new tav::CImage(this);
    Place(Installer_Logo, Page_Welcome, 0, 4, 80, 80);
    Installer_Logo->SetDrawMode(tav::TDrawMode::Fit);
    Program_Title = NewText(this, Page_Welcome, RECT{100, 4, kPageWidth, 84}, L"Welcome to the %S installer", -26,
                            true, L"Segoe UI Semibold");
    // NewText starts wrapped text at the top; this centres the title against the logo, which
    // covers the same 4 to 84 pixels.
    Program_Title->SetLayoutVertical(orva::FXLayout::Center);
    Program_Install_Description =
        NewText(this, Page_Welcome, RECT{0, 112, kPageWidth, 230},
                L"This application will help you install %S and extract any files required automatically for you. "
                L"To begin, press next.",
                -17, true);
}

void TInstaller::CreateProcessesPage() {
    Page_Processes = NewPage(3);
    // The two-line title reaches down to 71, so the text below starts at 76 instead of the 56 used
    // under one-line titles.
    NewHeader(this, Page_Processes, {0xF259}, L"The following processes need to be closed", 2);
    NewText(this, Page_Processes, RECT{0, 76, kPageWidth, 140},
            L"The following processes are interrupting the installation. Please save any work you may have, and "
            L"close the applications.",
            kBodyHeight, true);
    Process_Name = NewText(this, Page_Processes, RECT{24, 150, kPageWidth, 182}, L"application.exe", -17, false,
                           L"Segoe UI Bold");
    Navigation_Terminate = NewButton(this, Page_Processes, RECT{24, 196, 24 + 180, 196 + kButtonHeight},
                                     L"Terminate All", 0xEA39, 5);
    // Goes to its own handler. Navigation_Cleanup on the error page also has tag 5 and goes to
    // NavClicker, so sending this button there as well would leave the two with the same tag.
    Navigation_Terminate->OnClick = [this](platform::Control* s) { Navigation_TerminateClick(s); };
}

void TInstaller::CreateLicensePage() {
    Page_License = NewPage(4);
    NewHeader(this, Page_License, {0xE8A6}, L"License agreement");
    EULA = new platform::RichEdit(this);
    Place(EULA, Page_License, 0, 52, kPageWidth, 226);
    // The agreement can be scrolled and read but not edited.
    EULA->SetReadOnly(true);
    EULA->SetBorderVisible(false);
    EULA->SetScrollBars(platform::ScrollBars::Vertical);
    EULA->Font().SetName(L"Segoe UI");
    EULA->Font().SetHeight(kBodyHeight);
    // Readers name the text box after the page's title.
    EULA->SetAccessibleName(L"License agreement");
    // Neither choice is checked here. The box above ends at 278, which leaves 12 pixels before the
    // first button at 290.
    auto radio = [&](int y, const std::wstring& text) {
        auto* r = new orva::FXRadioButton(this);
        r->SetText(text);
        r->SetTabStop(true);
        Place(r, Page_License, 0, y, 240, 30);
        return r;
    };
    License_Agree = radio(290, L"Agree");
    License_Disagree = radio(322, L"Disagree");
}

void TInstaller::CreateSettingsPage() {
    Page_Settings = NewPage(5);
    NewText(this, Page_Settings, RECT{0, 0, kPageWidth, 40}, L"Please adjust the following", kHeadingHeight, false,
            L"Segoe UI Semibold");
    // The four groups add up to 84 + 100 + 132 + 132 = 448 pixels, more than the 310 visible here,
    // so they need a box that scrolls.
    Settings_Box = new orva::FXScrollBox(this);
    Place(Settings_Box, Page_Settings, 0, 48, kPageWidth, 310);
    // A titled section of the settings. Alignment to the top places it, so a caller gives only a
    // height: the last row's top, its 30 pixels and 6 to spare, as in 96 + 30 + 6 = 132 for three
    // check boxes.
    auto group = [&](int height, const std::wstring& title) {
        auto* g = new tav::CPanel(this);
        g->SetParent(Settings_Box);
        g->SetBevelOuter(platform::BevelCut::None);
        g->SetShowCaption(false);
        g->SetParentColor(true);
        g->SetAlign(platform::Align::Top);
        g->SetHeight(height);
        NewText(this, g, RECT{0, 0, 440, 28}, title, -16, false, L"Segoe UI Semibold");
        return g;
    };
    Option_Path = group(84, L"Installation path");
    Option_SetPath = new orva::FXEdit(this);
    Option_SetPath->SetTabStop(true);
    Option_SetPath->SetText(L"");
    Option_SetPath->SetAccessibleName(L"Installation path");
    // Flush with its heading, as a box under a label is; only the check boxes are indented.
    Place(Option_SetPath, Option_Path, 0, 34, 432, 34);
    Option_ShortCut = group(100, L"Create Shortcuts for the program in:");
    Create_Desktop = NewCheck(this, Option_ShortCut, 32, L"Desktop");
    Create_StartMenu = NewCheck(this, Option_ShortCut, 64, L"Start Menu");
    Option_Options = group(132, L"Additional Options");
    // The captions of the options and extensions are left blank here, so they need a text before
    // the page is of use.
    Option_1 = NewCheck(this, Option_Options, 32, L"");
    Option_2 = NewCheck(this, Option_Options, 64, L"");
    Option_3 = NewCheck(this, Option_Options, 96, L"");
    Option_Extensions = group(132, L"Additional Extensions");
    Extension_1 = NewCheck(this, Option_Extensions, 32, L"");
    Extension_2 = NewCheck(this, Option_Extensions, 64, L"");
    Extension_3 = NewCheck(this, Option_Extensions, 96, L"");
}

void TInstaller::CreateReadyPage() {
    Page_Ready = NewPage(6);
    // Two glyphs make up one icon here, a shape and the mark that lies over it.
    NewHeader(this, Page_Ready, {0xEA3A, 0xE73E}, L"All ready?");
    NewText(this, Page_Ready, RECT{0, 56, kPageWidth, 110}, L"Press Install to start installing this program.",
            kBodyHeight, true);
}

void TInstaller::CreateInstallingPage() {
    Page_Installing = NewPage(7);
    // Centred by its width: (469 - 72) / 2 = 198 on the left, 270 on the right.
    NewIcon(this, Page_Installing, RECT{(kPageWidth - 72) / 2, 24, (kPageWidth + 72) / 2, 84}, 0xE118, 1.6);
    NewText(this, Page_Installing, RECT{0, 96, kPageWidth, 140}, L"Installing....", -24, false, L"Segoe UI Semibold")
        ->SetLayoutHorizontal(orva::FXLayout::Center);
    const wchar_t* steps[] = {L"| Prepare", L"| Export", L"| Extract", L"| Write", L"| Verify"};
    // Whole-number division: 449 / 5 = 89, so the labels start at 10, 99, 188, 277 and 366. The
    // last one ends at 455, 4 pixels short of the bar's right edge at 459.
    const int slot = (kPageWidth - 20) / 5;
    for (int i = 0; i < 5; ++i)
        NewText(this, Page_Installing, RECT{10 + i * slot, 200, 10 + (i + 1) * slot, 226}, steps[i], -13, false);
    Install_Progress = new orva::FXProgress(this);
    Place(Install_Progress, Page_Installing, 10, 234, kPageWidth - 20, 20);
}

void TInstaller::CreateSuccessPage() {
    Page_Success = NewPage(8);
    NewHeader(this, Page_Success, {0xEA3A, 0xE73E}, L"The installation was successfull");
    NewText(this, Page_Success, RECT{0, 56, kPageWidth, 130},
            L"The installation has completed successfully! You may now open the application.", kBodyHeight, true);
    Navigation_Run = NewButton(this, Page_Success, RECT{0, 150, 240, 150 + kButtonHeight}, L"Open application", 0xE102, 4,
                               orva::FXButtonKind::Accent);
    // The loop in CreateNavigation covers only the buttons below the pages, so a button on a page
    // has to be connected where it is made.
    Navigation_Run->OnClick = [this](platform::Control* s) { NavClicker(s); };
}

void TInstaller::CreateErrorPage() {
    Page_Error = NewPage(9);
    NewHeader(this, Page_Error, {0xEA39}, L"The installation has failed");
    NewText(this, Page_Error, RECT{0, 56, kPageWidth, 150},
            L"The installation process was interrupted and the application could not be properly installed. We are "
            L"sorry about this, please try again.",
            kBodyHeight, true);
    // Wider than the other buttons to hold its longer caption on one line, as MakeButton turns
    // wrapping off.
    Navigation_Cleanup = NewButton(this, Page_Error, RECT{0, 170, 270, 170 + kButtonHeight}, L"Delete temporary files",
                                   0xE107, 5);
    Navigation_Cleanup->OnClick = [this](platform::Control* s) { NavClicker(s); };
}

} // namespace installer
