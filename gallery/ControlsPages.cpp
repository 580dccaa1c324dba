// Gallery pages of the push button ("buttons") and of the check box, radio button, text box and
// icon view ("choices"): every kind and state side by side. States other than the resting one
// are posed (set as the mouse would set them), so a screenshot shows them all at once.
#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/IconView.h"
#include "framework/RadioButton.h"
#include "framework/TextBox.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"

namespace gallery {

using namespace orva;

namespace {

// Adds a public way to put a control into an interaction state without any mouse input. The
// inherited constructors let Place create a posed control just like the plain one.
template <typename T>
class Posed : public T {
public:
    using T::T;
    void Pose(FXControlState state) { this->SetNewInteractionState(state, true, true); }
};

// A borderless holder on the parent's surface: radio buttons in different holders are different
// groups, so several can show the checked state at once.
class Holder : public FXWindowsControl, public FXControl {
public:
    // The holder itself is no tab stop, so Tab passes over it to the radio buttons inside.
    explicit Holder(platform::Component* owner) : FXWindowsControl(owner) { SetTabStop(false); }
    bool IsContainer() override { return true; }
    // Takes over its own surface colour before passing the update on, so that children which
    // derive their background from this holder find the new one. Children that do not implement
    // FXControl are skipped.
    void UpdateTheme(bool UpdateChildren) override {
        SetColor(Background());
        Invalidate();
        if (!UpdateChildren) return;
        for (auto* c : Controls())
            if (auto* themed = dynamic_cast<FXControl*>(c)) themed->UpdateTheme(true);
    }
    TColor Background() override { return GetParentBackgroundColor(ThemeManager->SystemColor->BackGround()); }

protected:
    // The background goes into the buffer first because the inherited painting comes on top of it;
    // in the other order it would cover that result.
    void PaintBuffer() override {
        FillBufferBackground();
        FXWindowsControl::PaintBuffer();
    }
};

// Places a text box that keeps exactly the rectangle r. Automatic sizing is switched off before
// the caption is set, otherwise the box would shrink or grow to its text and the columns would no
// longer line up. A height of 0 leaves the font height as it is.
FXTextBox* Label(FXForm& form, RECT r, const std::wstring& text, int height = 0, bool bold = false) {
    auto* t = Place<FXTextBox>(form, form, r);
    t->SetAutoSize(false);
    t->SetBoundsRect(r); // placing it sized it to its first text
    t->SetCaption(text);
    if (height) t->Font().SetHeight(height);
    if (bold) t->Font().SetStyle(platform::fsBold);
    return t;
}

// Gives the control the focus when the form is shown, as Tab would.
void FocusOnShow(FXForm& form, platform::WinControl* control) {
    // The earlier handler is captured by value and runs first, so several calls for one form add
    // up and the last control registered ends with the focus. The control is held as a plain
    // pointer and must still exist whenever the form is shown.
    auto previous = form.OnShow;
    form.OnShow = [previous, control](platform::Control* sender) {
        if (previous) previous(sender);
        control->SetFocus();
    };
}

void ShowGlyphs(FXIconSelect& icon, const std::wstring& glyphs) {
    icon.Enabled = true;
    icon.SetSelectSegoe(glyphs);
}

// Lays out a grid with one row for each button kind and one column for each state, then a row of
// extras below it. The row index is cast to FXButtonKind, so the kinds array must keep the order
// of that enumeration, and the column numbers tested in the loop must match the states array.
void BuildButtons(FXForm& form, int top) {
    const wchar_t* kinds[] = {L"Normal", L"Accent", L"Toggle", L"Dropdown", L"Link", L"Flat"};
    const wchar_t* states[] = {L"Rest", L"Hover", L"Pressed", L"Disabled", L"Checked", L"Focused"};
    form.SetBounds(0, 0, 1000, 640);
    // Columns are 140 apart and buttons 130 wide, which leaves a gap of 10: the Pressed column, s
    // = 2, runs from 420 to 550. Rows are 44 apart with buttons 34 high, so the vertical gap is 10
    // as well.
    const int x0 = 140, cell = 140, w = 130, h = 34, row = 44;
    for (int s = 0; s < 6; ++s) Label(form, RECT{x0 + s * cell, top, x0 + s * cell + w, top + 24}, states[s], -12, true);
    for (int k = 0; k < 6; ++k) {
        const int y = top + 30 + k * row;
        Label(form, RECT{24, y, x0 - 8, y + h}, kinds[k], 0, true);
        for (int s = 0; s < 6; ++s) {
            const bool toggle = k == static_cast<int>(FXButtonKind::Toggle);
            if (s == 4 && !toggle) continue;        // only a toggle has a checked look
            if (s == 5 && k != 0) continue;         // one control holds the focus
            auto* b = Place<Posed<FXButton>>(form, form, RECT{x0 + s * cell, y, x0 + s * cell + w, y + h});
            b->SetButtonKind(static_cast<FXButtonKind>(k));
            const bool dropdown = k == static_cast<int>(FXButtonKind::Dropdown);
            b->SetText(k == static_cast<int>(FXButtonKind::Link) ? L"Website" : dropdown ? L"Menu" : kinds[k]);
            if (s == 1) b->Pose(FXControlState::Hover);
            if (s == 2) b->Pose(FXControlState::Press);
            if (s == 3) b->SetEnabled(false);
            if (s == 4) b->SetChecked(true);
            if (s == 5) FocusOnShow(form, b);
        }
    }
    // Six rows of 44 below the headings put the extras at top + 30 + 264 + 6 = top + 300.
    const int y = top + 30 + 6 * row + 6;
    Label(form, RECT{24, y, x0 - 8, y + 24}, L"Extras", 0, true);
    auto* left = Place<FXButton>(form, form, RECT{x0, y, x0 + w, y + 36});
    left->SetText(L"Save");
    ShowGlyphs(left->Image(), L"\xE118");
    // This button is 64 high where its neighbours have 36, because the icon stands above the text
    // instead of beside it.
    auto* topIcon = Place<FXButton>(form, form, RECT{x0 + cell, y, x0 + cell + w, y + 64});
    topIcon->SetText(L"Install");
    topIcon->SetImageLayout(FXDrawLayout::Top);
    topIcon->SetButtonKind(FXButtonKind::Accent);
    ShowGlyphs(topIcon->Image(), L"\xE118");
    auto* right = Place<FXButton>(form, form, RECT{x0 + 2 * cell, y, x0 + 2 * cell + w, y + 36});
    right->SetText(L"Next");
    right->SetImageLayout(FXDrawLayout::Right);
    ShowGlyphs(right->Image(), L"\xE101");
    auto* state = Place<FXButton>(form, form, RECT{x0 + 3 * cell, y, x0 + 3 * cell + w, y + 36});
    state->SetText(L"Copy");
    state->SetStateText(L"Copied");
    ShowGlyphs(state->StateImage(), L"\xE73E");
    // The duration is in place before the state is switched on, so the state starts with it.
    state->SetStateDuration(0);
    state->SetStateEnabled(true);
    state->SetHint(L"Showing its state text and icon");
    auto* underline = Place<FXButton>(form, form, RECT{x0 + 4 * cell, y, x0 + 4 * cell + w, y + 36});
    underline->SetText(L"Underline");
    underline->SetDetail(FXDetailType::Underline);
    auto* outline = Place<FXButton>(form, form, RECT{x0 + 5 * cell, y, x0 + 5 * cell + w, y + 36});
    outline->SetText(L"Outline");
    outline->SetDetail(FXDetailType::Outline);
    outline->SetLineWidth(2);
}

void BuildCheckBoxes(FXForm& form, int x, int top) {
    Label(form, RECT{x, top, x + 250, top + 26}, L"Check box", -15, true);
    // One row of the column: the check state, the posed interaction state, and whether the box is
    // enabled or takes the focus. Only one sample should ask for the focus, since a later one
    // would take it away again.
    struct Sample { const wchar_t* text; FXCheckBoxState state; FXControlState pose; bool enabled, focus; };
    const Sample samples[] = {
        {L"Unchecked", FXCheckBoxState::Unchecked, FXControlState::None, true, false},
        {L"Checked", FXCheckBoxState::Checked, FXControlState::None, true, false},
        {L"Grayed (three states)", FXCheckBoxState::Grayed, FXControlState::None, true, false},
        {L"Hover", FXCheckBoxState::Checked, FXControlState::Hover, true, false},
        {L"Pressed", FXCheckBoxState::Checked, FXControlState::Press, true, false},
        {L"Disabled", FXCheckBoxState::Unchecked, FXControlState::None, false, false},
        {L"Disabled, checked", FXCheckBoxState::Checked, FXControlState::None, false, false},
        {L"Focused", FXCheckBoxState::Unchecked, FXControlState::None, true, true},
    };
    int y = top + 30;
    for (const auto& s : samples) {
        auto* c = Place<Posed<FXCheckBox>>(form, form, RECT{x, y, x + 250, y + 30});
        c->SetText(s.text);
        // The third state has to be allowed before the box is put into Grayed below. It stays
        // allowed for every sample, whichever state the sample finally shows.
        c->SetAllowGrayed(true);
        c->SetAnimationEnabled(true);
        c->SetState(FXCheckBoxState::Grayed); // to the final look at once, without the draw-in
        c->SetState(s.state);
        c->Pose(s.pose);
        c->SetEnabled(s.enabled);
        if (s.focus) FocusOnShow(form, c);
        // Boxes are 30 high and 34 apart, so the eight samples end their last step at top + 30 + 8
        // * 34 = top + 302.
        y += 34;
    }
}

// Shows each sample in a Holder of its own, because five of the seven are checked and buttons
// sharing a parent would clear one another. A final holder contains two buttons that do form a
// working group.
void BuildRadioButtons(FXForm& form, int x, int top) {
    Label(form, RECT{x, top, x + 250, top + 26}, L"Radio button", -15, true);
    struct Sample { const wchar_t* text; bool checked; FXControlState pose; bool enabled; };
    const Sample samples[] = {
        {L"Unchecked", false, FXControlState::None, true},   {L"Checked", true, FXControlState::None, true},
        {L"Hover", true, FXControlState::Hover, true},       {L"Pressed", true, FXControlState::Press, true},
        {L"Hover, unchecked", false, FXControlState::Hover, true},
        {L"Disabled", false, FXControlState::None, false},  {L"Disabled, checked", true, FXControlState::None, false},
    };
    int y = top + 30;
    for (const auto& s : samples) {
        auto* holder = Place<Holder>(form, form, RECT{x, y, x + 250, y + 30});
        // The form is the owner but the holder is the parent, so the rectangle is relative to the
        // holder and starts at 0, 0.
        auto* r = Place<Posed<FXRadioButton>>(form, *holder, RECT{0, 0, 250, 30});
        r->SetText(s.text);
        r->SetChecked(s.checked);
        r->Pose(s.pose);
        r->SetEnabled(s.enabled);
        y += 34;
    }
    // A group of its own, reached by Tab, moved with the arrow keys.
    auto* group = Place<Holder>(form, form, RECT{x, y, x + 250, y + 30});
    auto* yes = Place<FXRadioButton>(form, *group, RECT{0, 0, 100, 30});
    yes->SetText(L"Yes");
    yes->SetChecked(true);
    // It shares its parent with the Yes button, so checking one of them unchecks the other.
    auto* no = Place<FXRadioButton>(form, *group, RECT{110, 0, 250, 30});
    no->SetText(L"No");
}

void BuildLayouts(FXForm& form, int x, int top) {
    Label(form, RECT{x, top, x + 300, top + 26}, L"Layouts and images", -15, true);
    auto* right = Place<FXCheckBox>(form, form, RECT{x, top + 30, x + 300, top + 60});
    right->SetText(L"Glyph on the right");
    right->SetLayout(FXDrawLayout::Right);
    right->SetChecked(true);
    // The boxes with the glyph above or below the text are 60 high instead of 30, to make room for
    // both. Two of them share the width of 300: 140 each with a gap of 20.
    auto* topBox = Place<FXCheckBox>(form, form, RECT{x, top + 64, x + 140, top + 124});
    topBox->SetText(L"Glyph on top");
    topBox->SetLayout(FXDrawLayout::Top);
    auto* bottom = Place<FXCheckBox>(form, form, RECT{x + 160, top + 64, x + 300, top + 124});
    bottom->SetText(L"Glyph below");
    bottom->SetLayout(FXDrawLayout::Bottom);
    bottom->SetChecked(true);
    auto* image = Place<FXCheckBox>(form, form, RECT{x, top + 128, x + 300, top + 160});
    image->SetText(L"Desktop shortcut");
    ShowGlyphs(image->Image(), L"\xE977");
    // The holder keeps this checked button out of any group formed by other radio buttons on the
    // form.
    auto* holder = Place<Holder>(form, form, RECT{x, top + 164, x + 300, top + 196});
    auto* radio = Place<FXRadioButton>(form, *holder, RECT{0, 0, 300, 32});
    radio->SetText(L"Install for all users");
    ShowGlyphs(radio->Image(), L"\xE8A6");
    radio->SetChecked(true);
}

void BuildTextAndIcons(FXForm& form, int x, int top) {
    Label(form, RECT{x, top, x + 300, top + 26}, L"Text box", -15, true);
    auto* heading = Place<FXTextBox>(form, form, RECT{x, top + 30, x + 300, top + 70});
    heading->Font().SetHeight(-24);
    heading->Font().SetStyle(platform::fsBold);
    heading->SetCaption(L"Welcome");
    auto* wrapped = Place<FXTextBox>(form, form, RECT{x, top + 72, x + 300, top + 100});
    // The order matters here. Placing the box has already sized it to its text, so automatic
    // sizing goes off while the width is put back to 300 and wrapping is turned on. Once it is on
    // again, the caption makes the box grow in height only.
    wrapped->SetAutoSize(false);
    wrapped->SetWidth(300);
    wrapped->SetWordWrap(true);
    wrapped->SetAutoSize(true);
    wrapped->SetCaption(L"A wrapped, automatically sized text box grows with its lines and keeps its width.");
    auto* centred = Label(form, RECT{x, top + 140, x + 300, top + 162}, L"Centred");
    centred->SetLayoutHorizontal(FXLayout::Center);
    auto* ending = Label(form, RECT{x, top + 140, x + 300, top + 162}, L"Ending");
    ending->SetLayoutHorizontal(FXLayout::Ending);
    // Label leaves automatic sizing off, so the box stays 300 wide and the long path has to be
    // shortened to fit.
    auto* trimmed = Label(form, RECT{x, top + 164, x + 300, top + 186},
                          L"C:\\Users\\Someone\\AppData\\Local\\Programs\\Quillfetch\\a long folder name");
    trimmed->SetElipsis(true);

    const int iy = top + 196;
    Label(form, RECT{x, iy, x + 300, iy + 26}, L"Icon view", -15, true);
    const std::wstring icons[] = {L"\xEA3A\xE73E", L"\xE91F", L"\xEA39", L"\xE118"};
    for (int i = 0; i < 4; ++i) {
        // Icons are 54 wide and 62 apart, so the fourth ends at x + 3 * 62 + 54 = x + 240, inside
        // the column of 300.
        auto* v = Place<FXIconView>(form, form, RECT{x + i * 62, iy + 30, x + i * 62 + 54, iy + 84});
        v->Image().SetSelectSegoe(icons[i]);
        // The second icon shows scaling and the fourth the disabled look; the other two keep the
        // defaults for comparison.
        if (i == 1) v->SetScale(0.5);
        if (i == 3) v->SetEnabled(false);
    }
}

// Arranges three columns: 24 to 274, 300 to 550 and 576 to 876, within a form width of 900. The
// third holds two sections; the layouts end at top + 196, so the text boxes start 10 below them,
// at top + 206. Making BuildLayouts taller means moving that offset too.
void BuildChoices(FXForm& form, int top) {
    form.SetBounds(0, 0, 900, 720);
    BuildCheckBoxes(form, 24, top);
    BuildRadioButtons(form, 300, top);
    BuildLayouts(form, 576, top);
    BuildTextAndIcons(form, 576, top + 206);
}

// Constructing these objects registers the pages during static initialisation, so nothing here
// refers to them by name. The string is the name of the page, and the function fills its form.
const PageRegistration kButtons(L"buttons", BuildButtons);
const PageRegistration kChoices(L"choices", BuildChoices);

} // namespace
} // namespace gallery
