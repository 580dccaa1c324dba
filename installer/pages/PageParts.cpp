#include "installer/pages/PageParts.h"

#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/IconView.h"
#include "framework/TextBox.h"
#include "installer/PackageData.h"
#include "legacy-visual/Image.h"

namespace installer {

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
    t->SetLayoutVertical(wrap ? orva::FXLayout::Beginning : orva::FXLayout::Center);
    t->SetText(text);
    Place(t, parent, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return t;
}

orva::FXIconView* NewIcon(platform::Component* owner, platform::WinControl* parent, RECT r, wchar_t glyph,
                          float scale) {
    auto* i = new orva::FXIconView(owner);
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
    for (wchar_t g : glyphs) NewIcon(owner, page, RECT{0, 0, 40, 40}, g);
    const RECT r = lines == 1 ? RECT{50, 0, kPageWidth, 40} : RECT{50, 5, kPageWidth, 71};
    NewText(owner, page, r, title, kHeadingHeight, lines > 1, L"Segoe UI Semibold");
}

std::wstring FormatName(std::wstring pattern, const std::wstring& value) {
    const size_t at = pattern.find(L"%S");
    if (at != std::wstring::npos) pattern.replace(at, 2, value);
    return pattern;
}

void LoadPicture(tav::CImage* image, const char* part) {
    platform::Picture picture;
    const std::string bytes = PackagePartBytes(part);
    if (!bytes.empty() && picture.LoadFromBytes(bytes.data(), bytes.size())) image->SetPicture(picture);
}

} // namespace installer
