// Gallery page "input": the edit box, the scroll bar and the scroll box in their kinds and states.
#include "framework/Edit.h"
#include "framework/ScrollBox.h"
#include "framework/Scrollbar.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"
#include "gallery/Samples.h"

namespace gallery {

using namespace orva;

namespace {
// The form owns the caption whatever its parent, and r is relative to that parent. The scroll box
// rows depend on this: their captions are placed in the box and scroll with it.
gallery::Caption* Label(FXForm& form, platform::WinControl& parent, RECT r, const std::wstring& text, int height,
                        bool bold = false) {
    auto* c = new gallery::Caption(&form, text, height, bold);
    c->SetBoundsRect(r);
    c->SetParent(&parent);
    return c;
}

// Makes one row: a caption 140 wide and an edit box from x + 150 to x + 410, both 35 high. Callers
// step 44 pixels down, which leaves 9 between rows, and use the returned box to set the state the
// row shows.
FXEdit* AddEdit(FXForm& form, int x, int y, const std::wstring& label, const std::wstring& text) {
    Label(form, form, RECT{x, y, x + 140, y + 35}, label, -13);
    auto* edit = Place<FXEdit>(form, form, RECT{x + 150, y, x + 410, y + 35});
    edit->SetText(text);
    return edit;
}

void BuildEdits(FXForm& form, int x, int y) {
    Label(form, form, RECT{x, y, x + 400, y + 24}, L"Edit box", -16, true);
    y += 34;
    AddEdit(form, x, y, L"Default", L"Hello World!");
    y += 44;
    AddEdit(form, x, y, L"Hint while empty", L"")->SetTextHint(L"Choose a folder");
    y += 44;
    // The last character lies outside the basic plane and takes two UTF-16 units, so the text has
    // 7 characters in 8 units and shows how masking treats such a pair.
    AddEdit(form, x, y, L"Password", L"secret\U0001F511")->SetPasswordChar(wchar_t(0x25CF));
    y += 44;
    AddEdit(form, x, y, L"Outline", L"Outlined field")->SetDetail(FXDetailType::Outline);
    y += 44;
    AddEdit(form, x, y, L"No line", L"Plain field")->SetDetail(FXDetailType::None);
    y += 44;
    auto* centred = AddEdit(form, x, y, L"Numbers, centred", L"1024");
    centred->SetNumbersOnly(true);
    centred->SetLayoutHorizontal(FXLayout::Center);
    y += 44;
    auto* scrolled = AddEdit(form, x, y, L"Scrolled to the end", L"C:\\Users\\Public\\Documents\\Quillfetch\\Library\\Notes");
    // The length is that of the text AddEdit has just set, so the caret goes behind the last
    // character and the start of the long path moves out of view.
    scrolled->SetPosition(scrolled->TextLength());
    y += 44;
    auto* focused = AddEdit(form, x, y, L"Focused, selected", L"C:\\Program Files\\Quillfetch");
    // Counted from zero, 17 is the first character after the second backslash: 3 for the drive, 13
    // for the folder name and 1 for the separator. The 10 selected characters are the whole last
    // part of the path.
    focused->SetPosition(17);
    focused->SetSelectionLength(10);
    // Focus has to wait until the window is shown, since a hidden window cannot take it. A handler
    // already on the form is kept and runs first; the test matters because calling an empty
    // std::function throws.
    auto previous = form.OnShow;
    form.OnShow = [previous, focused](platform::Control* sender) {
        if (previous) previous(sender);
        focused->SetFocus();
    };
    y += 44;
    AddEdit(form, x, y, L"Disabled", L"Read only here")->SetEnabled(false);
}

void BuildScrollBars(FXForm& form, int x, int y) {
    Label(form, form, RECT{x, y, x + 400, y + 24}, L"Scroll bar", -16, true);
    y += 34;
    const wchar_t* labels[] = {L"Line", L"Full", L"No buttons", L"Left line", L"Custom"};
    for (int i = 0; i < 5; ++i) {
        const int bx = x + 10 + i * 78;
        auto* bar = Place<FXScrollbar>(form, form, RECT{bx + 20, y, bx + 34, y + 150});
        bar->SetPageSize(20);
        bar->SetPosition(20 + i * 15);
        // Both settings go together: the first and fourth bars start as a thin line and may change
        // by themselves, while the others start full and keep that form.
        bar->SetAutoMinimise(i == 0 || i == 3);
        bar->SetMinimised(i == 0 || i == 3);
        bar->SetEnableButtons(i != 2);
        bar->SetPreferLeftSide(i == 3);
        if (i == 4) {
            bar->CustomColors().SetAccent(0x3C14DC);
            bar->CustomColors().SetLightBackGroundInterior(0xD6E6F4);
            bar->CustomColors().SetDarkBackGroundInterior(0x203850);
            // Switched on last, when the three colours are in place.
            bar->CustomColors().SetEnabled(true);
        }
        Label(form, form, RECT{bx - 10, y + 154, bx + 66, y + 174}, labels[i], -12);
    }
    auto* wide = Place<FXScrollbar>(form, form, RECT{x + 10, y + 184, x + 24, y + 400});
    wide->SetOrientation(FXOrientation::Horizontal);
    // The bounds are given again after the orientation, so the bar ends up 390 wide and 14 high
    // whatever the change of orientation does to the first, upright rectangle.
    wide->SetBoundsRect(RECT{x + 10, y + 184, x + 400, y + 198});
    wide->SetPageSize(20);
    wide->SetPosition(60);
    wide->SetAutoMinimise(false);
    wide->SetMinimised(false);
}

void BuildScrollBox(FXForm& form, int x, int y) {
    Label(form, form, RECT{x, y, x + 400, y + 24}, L"Scroll box", -16, true);
    y += 34;
    auto* box = Place<FXScrollBox>(form, form, RECT{x, y, x + 400, y + 190});
    box->SetBackgroundColor(FXBackgroundColor::Content);
    box->ScrollBarVert()->SetAutoMinimise(false);
    box->ScrollBarVert()->SetMinimised(false);
    // The last row starts at 362 and ends at 397, well past the box height of 190, so there is
    // something to scroll.
    for (int row = 0; row < 9; ++row) {
        const int ry = 10 + row * 44;
        Label(form, *box, RECT{12, ry, 150, ry + 35}, L"Option " + std::to_wstring(row + 1), -13)->SetTransparent(false);
        Place<FXEdit>(form, *box, RECT{150, ry, 370, ry + 35})->SetText(L"Value " + std::to_wstring(row + 1));
    }
    // Comes after the rows, because before them the box has no content to scroll through.
    box->ScrollBarVert()->SetPosition(60);
}

// The edit boxes fill the left column, x 24 to 434, and the scroll controls the right one from
// 470. The scroll bars end at top + 232, so the scroll box at top + 244 clears them by 12 pixels.
void BuildInput(FXForm& form, int top) {
    form.SetBounds(0, 0, 900, top + 520);
    BuildEdits(form, 24, top);
    BuildScrollBars(form, 470, top);
    BuildScrollBox(form, 470, top + 244);
}

const PageRegistration kInput(L"input", BuildInput);
} // namespace

} // namespace gallery
