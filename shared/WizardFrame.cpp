/*
 * Builds the controls a wizard page is made of, slides pages into their container and lets Esc
 * stand in for a close button. Most makers follow one course: create the control with its owner,
 * set its look, then hand it to Place; the text variants go through NewText and adjust its layout
 * afterwards. SlidePage relies on the container's child order, since the page it brings to the
 * front is the one FrontPage finds when the slide ends. Its callbacks hold raw pointers, so they
 * ask the liveness token before touching any of them.
 */
#include "shared/WizardFrame.h"


#include "animation/TavAnimations.h"
#include "framework/CheckBox.h"
#include "framework/IconView.h"
#include "framework/TextBox.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"

namespace tav::shared {

void Place(platform::Control* c, platform::WinControl* parent, int x, int y, int w, int h) {
    c->SetBounds(x, y, w, h);
    c->SetParent(parent);
}

orva::FXTextBox* NewText(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                         int height, bool wrap, const std::wstring& face) {
    auto* t = new orva::FXTextBox(owner);
    t->SetAutoSize(false);
    t->Font().SetName(face);
    t->Font().SetHeight(height);
    t->SetWordWrap(wrap);
    // Wrapped text starts at the top and a single line sits in the middle; NewTopText and
    // NewFillingText override this choice after the call.
    t->SetLayoutVertical(wrap ? orva::FXLayout::Beginning : orva::FXLayout::Center);
    t->SetText(text);
    Place(t, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return t;
}

orva::FXIconView* NewIcon(platform::Component* owner, platform::WinControl* parent, RECT r, wchar_t glyph,
                          float scale) {
    auto* i = new orva::FXIconView(owner);
    // The default of 0 leaves the control at its own scale.
    if (scale > 0) i->SetScale(scale);
    i->Image().Enabled = true;
    i->Image().IconType = orva::FXIconType::SegoeIcon;
    i->Image().SetSelectSegoe(std::wstring(1, glyph));
    // A picture: Tab passes it by.
    i->SetTabStop(false);
    Place(i, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return i;
}

orva::FXButton* MakeButton(platform::Component* owner, const std::wstring& text, wchar_t glyph, long long tag) {
    auto* b = new orva::FXButton(owner);
    b->SetText(text);
    b->Image().Enabled = true;
    b->Image().IconType = orva::FXIconType::SegoeIcon;
    b->Image().SetSelectSegoe(std::wstring(1, glyph));
    b->SetTag(tag);
    b->SetTabStop(true);
    b->SetWordWrap(false);
    return b;
}

orva::FXButton* NewButton(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                          wchar_t glyph, long long tag, orva::FXButtonKind kind) {
    auto* b = MakeButton(owner, text, glyph, tag);
    if (kind != orva::FXButtonKind::Normal) b->SetButtonKind(kind);
    Place(b, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return b;
}

orva::FXCheckBox* NewCheck(platform::Component* owner, platform::WinControl* parent, int y, const std::wstring& text) {
    auto* c = new orva::FXCheckBox(owner);
    c->SetText(text);
    c->SetTabStop(true);
    Place(c, parent, 12, y, 400, 30);
    return c;
}

void NewHeader(platform::Component* owner, platform::WinControl* page, std::initializer_list<wchar_t> glyphs,
               const std::wstring& title, int lines) {
    constexpr int kHeadingHeight = -22;
    for (wchar_t g : glyphs) NewIcon(owner, page, RECT{0, 0, 40, 40}, g);
    const int right = page->Width();
    // One line shares the icons' 40 pixels of height; two lines get 66, from 5 to 71, and wrap.
    // The width is read from the page now, so the page needs its size first: a page 469 wide
    // leaves 419 for the title.
    const RECT r = lines == 1 ? RECT{50, 0, right, 40} : RECT{50, 5, right, 71};
    NewText(owner, page, r, title, kHeadingHeight, lines > 1, L"Segoe UI Semibold");
}

tav::CPanel* NewPlainPanel(platform::Component* owner, platform::WinControl* parent) {
    auto* p = new tav::CPanel(owner);
    p->SetShowCaption(false);
    p->SetBevelOuter(platform::BevelCut::None);
    p->SetParentColor(true);
    p->SetParent(parent);
    return p;
}

tav::CPanel* NewPlainPanel(platform::Component* owner, platform::WinControl* parent, RECT r) {
    auto* p = NewPlainPanel(owner, parent);
    p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return p;
}

orva::FXTextBox* NewTopText(platform::Component* owner, platform::WinControl* parent, RECT r, const std::wstring& text,
                            int height, bool wrap, const std::wstring& face) {
    auto* t = NewText(owner, parent, r, text, height, wrap, face);
    // NewText centres an unwrapped text, so the layout is set again to bring that case to the top
    // too.
    t->SetLayoutVertical(orva::FXLayout::Beginning);
    return t;
}

orva::FXTextBox* NewFillingText(platform::Component* owner, platform::WinControl* parent, const std::wstring& text,
                                int height, bool wrap, const std::wstring& face) {
    auto* t = NewText(owner, parent, RECT{0, 0, parent->Width(), parent->Height()}, text, height, wrap, face);
    t->SetLayoutVertical(orva::FXLayout::Center);
    t->SetAlign(platform::Align::Client);
    return t;
}

void NewBandHeader(platform::Component* owner, platform::WinControl* page, const std::wstring& glyphs,
                   const std::wstring& title) {
    auto* band = NewPlainPanel(owner, page);
    band->SetAlign(platform::Align::Top);
    band->SetAlignWithMargins(true);
    band->Margins() = platform::Margins{10, 20, 10, 5};
    band->SetHeight(50);
    auto* icon = new orva::FXIconView(owner);
    Place(icon, band, 0, 0, 45, 50);
    icon->SetAlign(platform::Align::Left);
    icon->Image().SetSelectSegoe(glyphs);
    // The text starts where the 45-pixel icon ends. The client alignment below then gives it the
    // space the icon leaves, so this width is just a starting value.
    auto* text = NewText(owner, band, RECT{45, 0, band->Width(), 50}, title, 24, true, L"Segoe UI Semibold");
    text->SetAlign(platform::Align::Client);
    text->SetLayoutVertical(orva::FXLayout::Center);
}

std::wstring FormatName(std::wstring pattern, const std::wstring& value) {
    // Just the first marker is replaced and the inserted value isn't searched again: "Install %S"
    // with "A%S" gives "Install A%S". A pattern without the marker comes back unchanged.
    const size_t at = pattern.find(L"%S");
    if (at != std::wstring::npos) pattern.replace(at, 2, value);
    return pattern;
}

tav::CImage* NewImage(platform::Component* owner, platform::WinControl* parent, RECT r) {
    auto* image = new tav::CImage(owner);
    Place(image, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return image;
}

void LoadPictureBytes(tav::CImage* image, const std::string& bytes) {
    platform::Picture picture;
    // The picture is handed over after a successful load, so empty or unreadable bytes leave the
    // control with whatever it held before.
    if (!bytes.empty() && picture.LoadFromBytes(bytes.data(), bytes.size())) image->SetPicture(picture);
}

void LoadPictureResource(tav::CImage* image, const wchar_t* name) {
    platform::Picture picture;
    if (picture.LoadFromResource(nullptr, name)) image->SetPicture(picture);
}

namespace {
// The shown page in front: the latest slide's. A quick way back may have made an old page that
// one again, and then it must stay shown.
const platform::Control* FrontPage(const platform::WinControl* container) {
    const auto& children = container->Controls();
    // Walks from the end of the child list, where the front control stands, and skips hidden
    // pages. With nothing visible the answer is null.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->Visible()) return *it;
    return nullptr;
}
} // namespace

void SlidePage(tav::CPanel* page, tav::CPanel* old, base::LiveToken alive, std::function<void()> done, TSlideBy by) {
    // The page must already have its parent, since the container is taken from it.
    platform::WinControl* container = page->Parent();
    page->BringToFront();
    int w = 0;
    if (by == TSlideBy::Left) {
        w = container->ClientWidth();
        // Sized and put beyond the right edge before Show, so the page isn't seen at its final
        // place first.
        page->SetBounds(w, 0, w, container->ClientHeight());
        page->Show();
    } else {
        page->Show();
        w = container->Width();
        page->Margins().SetLeft(w);
    }
    auto move = [page, by](std::int32_t x) {
        if (by == TSlideBy::Left) page->SetLeft(x);
        else page->Margins().SetLeft(x);
    };
    // Starts at w and changes by -w: in a container 469 wide the value runs from 469 down to 0.
    auto* ani = new tav::TIntAni(
        true, tav::akIn, tav::afkSine, w, -w,
        [alive, move](std::int32_t value) {
            if (alive.Alive()) move(value);
        },
        [alive, move, container, old, done = std::move(done)] {
            if (!alive.Alive()) return;
            move(0);
            // If the user goes from A to B and back while the first slide still runs, A is in
            // front again when that slide ends. A is its old page, so hiding it without this test
            // would leave the user without the page just returned to.
            if (old && FrontPage(container) != old) old->Hide();
            if (done) done();
        });
    ani->SetGuard(alive);
    ani->SetDuration(100);
    ani->SetStep(20);
    ani->Start();
}

// Another message, another key or a hidden close button gives false, and the caller handles the
// message as usual. `close` must hold a function: unlike `done` in SlidePage, it is called without
// a test.
bool EscPressesClose(const MSG& msg, const platform::Control* closeButton, const std::function<void()>& close) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || !closeButton->Visible()) return false;
    close();
    return true;
}

} // namespace tav::shared
