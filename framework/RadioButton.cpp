/*
 * Checks one radio button at a time within a parent and draws it from stacked font glyphs.
 * Activation, the arrow keys and the screen reader's default action all end in SetChecked, which
 * clears the siblings before it raises OnCheck. There is no group object: the members are looked
 * up in the parent's control list whenever they are needed. UpdateColors settles the colours that
 * DrawGlyph later combines with the check and interaction state.
 */
#include "framework/RadioButton.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include <algorithm>
#include <vector>

namespace orva {

namespace {
constexpr wchar_t kRing = 0xECCA;
constexpr wchar_t kDisc = 0xE91F;
constexpr wchar_t kDot = 0xECCC;

// The enabled, visible radio buttons of the parent, in order.
std::vector<FXRadioButton*> GroupOf(const FXRadioButton& self) {
    // Built afresh on each call, so a button hidden or disabled since the last key press is left
    // out. Without a parent the list stays empty.
    std::vector<FXRadioButton*> group;
    if (self.Parent())
        for (auto* c : self.Parent()->Controls())
            if (auto* r = dynamic_cast<FXRadioButton*>(c); r && r->Visible() && r->Enabled()) group.push_back(r);
    return group;
}
} // namespace

// Construction values.

FXRadioButton::FXRadioButton(platform::Component* AOwner) : FXGlyphToggle(AOwner, 14, L"Fluent Radio Button") {
    UpdateColors();
}

FXRadioButton::~FXRadioButton() { MarkDestroying(); }

// Property setters.

void FXRadioButton::SetChecked(bool Value) {
    // This also ends the recursion: a sibling that is already unchecked returns here, and one
    // being unchecked skips the branch below.
    if (Value == FChecked) return;
    FChecked = Value;
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    if (Value) {
        // The loop runs over a copy because a sibling's change may run code that alters the
        // parent's list. Hidden and disabled siblings are cleared too, unlike in GroupOf.
        if (Parent())
            for (auto* c : std::vector<platform::Control*>(Parent()->Controls()))
                if (auto* other = dynamic_cast<FXRadioButton*>(c); other && other != this) other->SetChecked(false);
        // Raised after the siblings are cleared, so a handler that calls GetCheckedTag already
        // sees the new choice.
        if (!IsReading() && OnCheck) OnCheck(this);
    }
    Invalidate();
}

long long FXRadioButton::GetCheckedTag() const {
    if (Parent())
        for (auto* c : Parent()->Controls())
            if (auto* r = dynamic_cast<const FXRadioButton*>(c); r && r->Checked()) return r->Tag();
    return Tag();
}

// Input: state and events only.

// The arrow keys stay within the group instead of moving the focus through the form.
void FXRadioButton::CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) {
    FXWindowsControl::CatchNavigationKey(Allowed, Key, Shift);
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) Allowed = false;
}

void FXRadioButton::KeyDown(WORD& Key, platform::ShiftState Shift) {
    FXWindowsControl::KeyDown(Key, Shift);
    if (Key == VK_RIGHT || Key == VK_DOWN) MoveInGroup(true);
    else if (Key == VK_LEFT || Key == VK_UP) MoveInGroup(false);
}

void FXRadioButton::MoveInGroup(bool Forward) {
    auto group = GroupOf(*this);
    auto it = std::find(group.begin(), group.end(), this);
    // A hidden or disabled button is not in its own group, so the search can fail.
    if (group.size() < 2 || it == group.end()) return;
    const size_t n = group.size(), i = static_cast<size_t>(it - group.begin());
    // Going back adds n - 1 because the index is unsigned: from i = 0 of 3, (0 + 2) % 3 gives 2,
    // the last button.
    FXRadioButton* next = group[(i + (Forward ? 1 : n - 1)) % n];
    next->SetFocus();
    next->SetChecked(true);
}

void FXRadioButton::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    // The base asked for a paint; it comes after this render and shows it.
    if (Parent()) PaintBuffer();
}

// Colours.

void FXRadioButton::UpdateColors() {
    ThemeManager->LoadColorSet(*FDrawColors);
    const TColor parentBackground = GetParentBackgroundColor(ThemeManager->SystemColor->BackGround());
    if (Enabled() && FCustomColors->Enabled()) {
        FDrawColors->SetAccent(FCustomColors->Accent());
        FDrawColors->SetForeGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Foreground));
        FDrawColors->SetBackGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Background));
    } else {
        // The accent carries the disabled look; LoadIconColors below passes it on, so it must be
        // settled first.
        FDrawColors->SetAccent(Enabled() ? ThemeManager->AccentColor() : ThemeManager->DisabledTextColor());
        FDrawColors->SetForeGround(ThemeManager->SystemColor->ForeGround());
        FDrawColors->SetBackGround(parentBackground);
    }
    LoadIconColors(FDrawColors->Accent());
    SetColor(FDrawColors->BackGround());
}

// Painting.

void FXRadioButton::DrawGlyph(platform::Canvas& c) {
    if (!FChecked) {
        c.Font().SetColor(FDrawColors->ForeGround());
        DrawIconGlyphs(c, IconRect, std::wstring(1, kRing));
    } else {
        DrawIconGlyphs(c, IconRect, std::wstring(1, kDisc));
        // The size changes only after the disc is drawn, so hovering and pressing resize the dot
        // alone.
        if (FInteraction == FXControlState::Hover) c.Font().SetSize(c.Font().Size() + 2);
        else if (FInteraction == FXControlState::Press) c.Font().SetSize(c.Font().Size() - 1);
        c.Font().SetColor(FDrawColors->BackGround());
        DrawIconGlyphs(c, IconRect, std::wstring(1, kDot));
    }
}

// What a screen reader is told.

void FXRadioButton::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_RADIOBUTTON;
    if (FChecked) d.State |= STATE_SYSTEM_CHECKED;
    d.DefaultAction = L"Check";
}

bool FXRadioButton::DoAccessibleDefaultAction() {
    // False reports that nothing was done. A button that is already checked still reports true,
    // although SetChecked then returns early.
    if (!Enabled() || !Showing()) return false;
    SetChecked(true);
    return true;
}

} // namespace orva
