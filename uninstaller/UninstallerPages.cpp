// The uninstaller window's parts, placed as designed at 96 pixels per inch.
#include "uninstaller/UninstallerWindow.h"

#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/IconView.h"
#include "framework/Panels.h"
#include "framework/Progress.h"
#include "framework/TextBox.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"

namespace uninstaller {

namespace {
// Every part is owned by the form, so that theme changes reach it.
template <typename T>
T* Place(platform::Component* Owner, platform::WinControl* Parent, int X, int Y, int W, int H) {
    // Owner and Parent are separate roles: the owner holds the part, while the parent decides
    // where it shows and what X and Y are measured from. The pointers kept by the window are plain
    // references, and its destructor deletes none of them.
    auto* c = new T(Owner);
    c->SetBounds(X, Y, W, H);
    c->SetParent(Parent);
    return c;
}

// The uninstaller's own pictures (its resource script); a missing one leaves the image empty.
void LoadPicture(tav::CImage* Image, const wchar_t* Name) {
    platform::Picture picture;
    if (picture.LoadFromResource(nullptr, Name)) Image->SetPicture(picture);
}

// Codes such as 0xE101 fit in one wchar_t, so each call gives a string of length one. Joining two
// results gives one icon two glyphs, as the success page's header does.
std::wstring Glyph(wchar_t Code) { return std::wstring(1, Code); }

// Both navigation buttons come from here with the same bounds, so at most one may be visible at a
// time; GoToPage keeps to that. The tag is what NavClicker decides by, so it has to match the
// values tested there.
orva::FXButton* NavigationButton(platform::Component* Owner, platform::WinControl* Parent, int Tag,
                                 const std::wstring& Text, wchar_t Code) {
    // The window never changes size, so the designed anchoring at the right and bottom edges is
    // left out: it only moved the buttons while the title bar took the caption's place.
    auto* b = Place<orva::FXButton>(Owner, Parent, 586, 410, 140, 35);
    b->SetTag(Tag);
    b->SetText(Text);
    b->Image().Enabled = true;
    b->Image().SetSelectSegoe(Glyph(Code));
    b->SetTabStop(true);
    return b;
}

// The panel gets no bounds here: the caller must give it an alignment or a size. Caption and bevel
// are off and the parent's colour is taken, so only the parts placed in it are seen.
tav::CPanel* PlainPanel(platform::Component* Owner, platform::WinControl* Parent) {
    auto* p = new tav::CPanel(Owner);
    p->SetShowCaption(false);
    p->SetBevelOuter(platform::BevelCut::None);
    p->SetParentColor(true);
    p->SetParent(Parent);
    return p;
}
} // namespace

void TUninstaller::BuildFrame() {
    Cover_Image = new tav::CImage(this);
    Cover_Image->SetBounds(8, 25, 225, 433);
    // Left alignment lets the window decide the height, so of the size set above it is the width
    // of 225 that matters. The margins keep the picture off the window's edge.
    Cover_Image->SetAlign(platform::Align::Left);
    Cover_Image->SetAlignWithMargins(true);
    Cover_Image->Margins().SetLeft(8);
    Cover_Image->SetParent(this);
    LoadPicture(Cover_Image, L"COVER");

    // The right edge is 248 + 478 = 726, the same as that of the buttons (586 + 140), and 20
    // pixels stay free between the container's bottom at 390 and the buttons at 410. Move these
    // together.
    Panels_Container = Place<orva::FXPanel>(this, this, 248, 40, 478, 350);
    Panels_Container->SetBevelOuter(platform::BevelCut::None);
    Panels_Container->SetShowCaption(false);
    Panels_Container->SetAccentLineWidth(8);

    // The tags 2 and 3 name the buttons' actions in NavClicker; they are not page numbers,
    // although pages 2 and 3 exist too.
    Navigation_Uninstall = NavigationButton(this, this, 2, L"Uninstall", 0xE101);
    Navigation_Close = NavigationButton(this, this, 3, L"Close", 0xE10A);
    // Hidden from the start because it lies exactly over the Uninstall button; GoToPage shows it
    // on the two result pages.
    Navigation_Close->SetVisible(false);
    Navigation_Uninstall->OnClick = [this](platform::Control* Sender) { NavClicker(Sender); };
    Navigation_Close->OnClick = [this](platform::Control* Sender) { NavClicker(Sender); };
}

// The tag is the page number by which PageByTag finds the page again, so it must be unique among
// the container's panels. Pages have to be direct children of the container for the same reason.
tav::CPanel* TUninstaller::AddPage(int Tag) {
    auto* page = PlainPanel(this, Panels_Container);
    page->SetTag(Tag);
    page->SetAlign(platform::Align::Client);
    // The margins are zero but must stay switched on: StartAnimation moves a page by changing its
    // left margin, which has an effect only on a part aligned with margins.
    page->SetAlignWithMargins(true);
    page->Margins() = platform::Margins{0, 0, 0, 0};
    // Page 1 alone starts visible; the others are shown by StartAnimation when GoToPage first
    // reaches them.
    page->SetVisible(Tag == 1);
    return page;
}

orva::FXTextBox* TUninstaller::AddText(platform::WinControl* Parent, RECT Bounds, const std::wstring& Text,
                                       int FontHeight, bool WordWrap) {
    // Bounds holds edges, not a size: RECT{16, 112, 424, 218} becomes a box 408 wide and 106 high
    // at (16, 112).
    auto* t = Place<orva::FXTextBox>(this, Parent, Bounds.left, Bounds.top, Bounds.right - Bounds.left,
                                     Bounds.bottom - Bounds.top);
    t->SetAutoSize(false);
    t->SetWordWrap(WordWrap);
    t->SetLayoutVertical(orva::FXLayout::Beginning);
    t->Font().SetName(L"Segoe UI");
    t->Font().SetHeight(FontHeight);
    t->SetText(Text);
    // The size given, not the one the default text took before automatic sizing went off.
    t->SetBoundsRect(Bounds);
    return t;
}

// The header docks at the page's top, with the icon docked left in it and the text filling what
// remains. The text's designed left edge of 45 equals the icon's width.
void TUninstaller::AddHeader(tav::CPanel* Page, const std::wstring& Glyphs, const std::wstring& Text) {
    auto* header = PlainPanel(this, Page);
    header->SetAlign(platform::Align::Top);
    header->SetAlignWithMargins(true);
    header->Margins() = platform::Margins{10, 20, 10, 5};
    header->SetHeight(50);
    auto* icon = Place<orva::FXIconView>(this, header, 0, 0, 45, 50);
    icon->SetAlign(platform::Align::Left);
    icon->Image().SetSelectSegoe(Glyphs);
    // Wrapped: the longer headings need two lines at this height.
    auto* text = AddText(header, RECT{45, 0, 458, 50}, Text, 24, true);
    // AddText has set the plain face and top alignment, so the heading's own settings must come
    // after that call.
    text->SetAlign(platform::Align::Client);
    text->SetLayoutVertical(orva::FXLayout::Center);
    text->Font().SetName(L"Segoe UI Semibold");
}

void TUninstaller::BuildWelcomePage() {
    Page_Welcome = AddPage(1);
    auto* logo = Place<tav::CImage>(this, Page_Welcome, 16, 13, 80, 75);
    LoadPicture(logo, L"APPLOGO");
    auto* title = PlainPanel(this, Page_Welcome);
    title->SetBounds(115, 14, 350, 74);
    // The "%S" stays in the text until FormCreate puts the application's name in, which is why the
    // box is kept in a member.
    Program_Title = AddText(title, RECT{0, 0, 350, 74}, L"Welcome to %S uninstaller");
    Program_Title->SetAlign(platform::Align::Client);
    Program_Title->SetLayoutVertical(orva::FXLayout::Center);
    // Four lines at this height: the designed 83 pixels clipped the last one.
    AddText(Page_Welcome, RECT{16, 112, 424, 218},
            L"This application will help you uninstall this program from your computer and automatically "
            L"remove any leftover files. To continue press Uninstall.");
    Option_RemoveProgramData = Place<orva::FXCheckBox>(this, Page_Welcome, 16, 222, 401, 30);
    Option_RemoveProgramData->SetText(L"Remove leftover program data");
    // Only a starting value: FormCreate and GoToPage(1) overwrite it from
    // AppOptions.RemoveProgramData, and FormCreate hides the box when there is no data folder to
    // remove.
    Option_RemoveProgramData->SetChecked(true);
    Option_RemoveProgramData->IconFont().SetName(L"Segoe Fluent Icons");
    Option_RemoveProgramData->Image().SetSelectSegoe(Glyph(0xE734));
    Option_RemoveProgramData->SetImageScale(1.5f);
    Option_RemoveProgramData->SetTabStop(true);
}

void TUninstaller::BuildProcessesPage() {
    // No button leads straight here: GoToPage(3) turns to this page while the application is still
    // running.
    Page_Processes = AddPage(2);
    AddHeader(Page_Processes, Glyph(0xF259), L"The following processes need to be closed");
    // Four lines at this height, so the name goes below them rather than at the designed 177.
    AddText(Page_Processes, RECT{16, 85, 424, 190},
            L"The following processed are interrupting the installation from continuinc. Please save any work "
            L"you may have, and close the.");
    // The name is a placeholder that GoToPage replaces with the file name from
    // AppOptions.ExeLocation. It starts at 197, 7 pixels below the text above, which ends at 190.
    Process_Name = AddText(Page_Processes, RECT{44, 197, 417, 227}, L"application.exe", 24, false);
    Process_Name->Font().SetName(L"Segoe UI Bold");
    // The parent is the page rather than the form, so this button slides and hides with the page
    // and GoToPage need not switch it.
    Navigation_Terminate = Place<orva::FXButton>(this, Page_Processes, 118, 287, 211, 35);
    Navigation_Terminate->SetTag(5);
    Navigation_Terminate->SetText(L"Terminate All");
    Navigation_Terminate->Image().Enabled = true;
    Navigation_Terminate->Image().SetSelectSegoe(Glyph(0xEA39));
    Navigation_Terminate->SetTabStop(true);
    // The click goes directly to its own handler, not through NavClicker, which does nothing for
    // tag 5. The lambda captures nothing, so it does not depend on this window object.
    Navigation_Terminate->OnClick = [](platform::Control*) { Navigation_TerminateClick(); };
}

void TUninstaller::BuildUninstallPage() {
    // Showing this page through GoToPage also starts the timer that runs the uninstall, so it is
    // more than a display.
    Page_Uninstall = AddPage(3);
    auto* icon = Place<orva::FXIconView>(this, Page_Uninstall, 195, 18, 72, 60);
    icon->Image().SetSelectSegoe(Glyph(0xE107));
    // The panel's caption is drawn by a text box in it, in the theme's text colour.
    auto* caption = Place<orva::FXPanel>(this, Page_Uninstall, 0, 83, 478, 50);
    caption->SetBevelOuter(platform::BevelCut::None);
    caption->SetShowCaption(false);
    auto* text = AddText(caption, RECT{0, 0, 478, 50}, L"Uninstalling....", 24, false);
    text->SetAlign(platform::Align::Client);
    text->SetLayoutHorizontal(orva::FXLayout::Center);
    text->SetLayoutVertical(orva::FXLayout::Center);
    // SetProgress moves this bar. It ends at 17 + 423 = 440, level with the right edge of the last
    // step label below.
    Uninstall_Progress = Place<orva::FXProgress>(this, Page_Uninstall, 17, 206, 423, 20);
    Uninstall_Progress->SetAnimations(true);
    AddText(Page_Uninstall, RECT{16, 177, 146, 200}, L"| Prepare", -13, false);
    AddText(Page_Uninstall, RECT{153, 173, 298, 196}, L"| Delete Files", -13, false);
    AddText(Page_Uninstall, RECT{305, 173, 440, 196}, L"| Remove Records", -13, false);
}

void TUninstaller::BuildSuccessPage() {
    Page_Success = AddPage(4);
    // As designed, the picture and its line lie under the header, which covers them.
    auto* picture = Place<tav::CImage>(this, Page_Success, 16, 20, 45, 45);
    LoadPicture(picture, L"APPLOGO");
    auto* line = PlainPanel(this, Page_Success);
    line->SetBounds(75, 25, 305, 41);
    AddText(line, RECT{0, 0, 305, 41}, L"The program has been uninstalled!")->SetAlign(platform::Align::Client);
    // The header is built after the picture and the line; keep this order, since the parts share
    // the top of the page.
    AddHeader(Page_Success, Glyph(0xEA3A) + Glyph(0xE73E), L"The application was successfully uninstalled");
    AddText(Page_Success, RECT{16, 81, 424, 190},
            L"The application has been removed from your computer successfully! You may now close this window");
}

void TUninstaller::BuildFailPage() {
    Page_Fail = AddPage(5);
    AddHeader(Page_Fail, Glyph(0xEA39), L"The uninstallation has failed");
    // Kept in a member because ShowResultPage replaces this general advice when the engine gives a
    // reason. Such a reason has to fit the same box, 408 by 132 pixels.
    Fail_Text = AddText(Page_Fail, RECT{16, 84, 424, 216},
            L"Try checking if any of the files are open and close them if they are. Than retry the "
            L"uninstallation. If that still doesn't work, please restart your computer and try again.");
}

} // namespace uninstaller
