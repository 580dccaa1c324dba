#include "framework/RadioButton.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include <cmath>

namespace orva {

namespace {
constexpr wchar_t kMeasureGlyph = 0xE003;
constexpr wchar_t kRing = 0xECCA;
constexpr wchar_t kDisc = 0xE91F;
constexpr wchar_t kDot = 0xECCC;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The enabled, visible radio buttons of the parent, in order.
std::vector<FXRadioButton*> GroupOf(const FXRadioButton& self) {
    std::vector<FXRadioButton*> group;
    if (self.Parent())
        for (auto* c : self.Parent()->Controls())
            if (auto* r = dynamic_cast<FXRadioButton*>(c); r && r->Visible() && r->Enabled()) group.push_back(r);
    return group;
}
} // namespace

// Construction values.

FXRadioButton::FXRadioButton(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FIconFont(std::make_unique<platform::Font>()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FIconAccentColors(std::make_unique<FXSingleColorStateSet>(0, 0, 0)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)) {
    FIconFont->SetName(ThemeManager->IconFont());
    FIconFont->SetSize(14);
    FAutoFocusLine = true;
    SetTabStop(true);
    platform::Control::SetText(L"Fluent Radio Button");
    SetBounds(Left(), Top(), 180, 30);
    UpdateColors();
}

FXRadioButton::~FXRadioButton() { MarkDestroying(); }

// Property setters.

void FXRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    if (Value) {
        if (Parent())
            for (auto* c : std::vector<platform::Control*>(Parent()->Controls()))
                if (auto* other = dynamic_cast<FXRadioButton*>(c); other && other != this) other->SetChecked(false);
        if (!IsReading() && OnCheck) OnCheck(this);
    }
    Invalidate();
}

void FXRadioButton::SetTextSpacing(int Value) {
    if (Value == FTextSpacing) return;
    FTextSpacing = Value;
    UpdateRects();
    Invalidate();
}

void FXRadioButton::TextChanged() {
    FXWindowsControl::TextChanged();
    Invalidate();
}

void FXRadioButton::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    Invalidate();
}

void FXRadioButton::SetImage(const FXIconSelect& Value) {
    FImage->Assign(Value);
    UpdateRects();
    Invalidate();
}

void FXRadioButton::SetImageScale(float Value) {
    if (Value == FImageScale) return;
    FImageScale = Value;
    UpdateRects();
    Invalidate();
}

void FXRadioButton::SetLayout(FXDrawLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    UpdateRects();
    Invalidate();
}

long long FXRadioButton::GetCheckedTag() const {
    if (Parent())
        for (auto* c : Parent()->Controls())
            if (auto* r = dynamic_cast<const FXRadioButton*>(c); r && r->Checked()) return r->Tag();
    return Tag();
}

void FXRadioButton::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Input: state and events only.

void FXRadioButton::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    if (Button == platform::MouseButton::Left) FPressedHere = true;
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
}

void FXRadioButton::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    // A press dragged off the control and released elsewhere cancels, as with any button.
    const bool over = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (Button == platform::MouseButton::Left && Enabled() && FPressedHere && over && !FChecked) SetChecked(true);
    if (Button == platform::MouseButton::Left) FPressedHere = false;
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
}

void FXRadioButton::MouseMove(platform::ShiftState Shift, int X, int Y) {
    if (FAutomaticCursorPointer)
        SetCursor(PtInRect(&IconRect, POINT{X, Y}) ? platform::Cursor::HandPoint : platform::Cursor::Default);
    FXWindowsControl::MouseMove(Shift, X, Y);
}

void FXRadioButton::KeyPress(wchar_t& Key) {
    FXWindowsControl::KeyPress(Key);
    if ((Key == L'\r' || Key == L' ') && !FChecked) SetChecked(true);
}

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
    if (group.size() < 2 || it == group.end()) return;
    const size_t n = group.size(), i = static_cast<size_t>(it - group.begin());
    FXRadioButton* next = group[(i + (Forward ? 1 : n - 1)) % n];
    next->SetFocus();
    next->SetChecked(true);
}

void FXRadioButton::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    // The base asked for a paint; it comes after this render and shows it.
    if (Parent()) PaintBuffer();
}

void FXRadioButton::Resize() {
    UpdateRects();
    FXWindowsControl::Resize();
}

void FXRadioButton::ScaleChanged(float Scaling) {
    FIconFont->SetHeight(Round(FIconFont->Height() * Scaling));
    FTextSpacing = Round(FTextSpacing * Scaling);
    // The image size follows the text height, which the font scales: ImageScale stays.
    FXWindowsControl::ScaleChanged(Scaling);
    UpdateRects();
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
        FDrawColors->SetAccent(Enabled() ? ThemeManager->AccentColor() : ThemeManager->DisabledTextColor());
        FDrawColors->SetForeGround(ThemeManager->SystemColor->ForeGround());
        FDrawColors->SetBackGround(parentBackground);
    }
    const TColor accent = FDrawColors->Accent();
    FIconAccentColors->LoadColors(accent, AdjustColorChannels(accent, 25), AdjustColorChannels(accent, -25));
    SetColor(FDrawColors->BackGround());
}

// Layout (shared with the check box).

void FXRadioButton::UpdateRects() {
    DrawRect = ClientRect();
    const FXGlyphLayout l = MeasureGlyphLayout(Buffer(), *FIconFont, Font(), kMeasureGlyph, DrawRect, FLayout, FTextSpacing,
                                               FImage->Enabled, FImageScale);
    IconRect = l.IconRect;
    TextRect = l.TextRect;
    ImageRect = l.ImageRect;
    FTextLayout = l.TextLayout;
}

// Painting.

void FXRadioButton::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    DrawGlyphCaption(c, Font(), FDrawColors->ForeGround(), TextRect, Text(), FTextLayout, FWordWrap);

    c.SetFont(*FIconFont);
    c.Font().SetColor(FIconAccentColors->GetColor(FInteraction));
    if (FImage->Enabled) FImage->DrawIcon(c, ImageRect);
    if (!FChecked) {
        c.Font().SetColor(FDrawColors->ForeGround());
        DrawIconGlyphs(c, IconRect, std::wstring(1, kRing));
    } else {
        DrawIconGlyphs(c, IconRect, std::wstring(1, kDisc));
        if (FInteraction == FXControlState::Hover) c.Font().SetSize(c.Font().Size() + 2);
        else if (FInteraction == FXControlState::Press) c.Font().SetSize(c.Font().Size() - 1);
        c.Font().SetColor(FDrawColors->BackGround());
        DrawIconGlyphs(c, IconRect, std::wstring(1, kDot));
    }
    FXWindowsControl::PaintBuffer();
}

// What a screen reader is told.

void FXRadioButton::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_RADIOBUTTON;
    if (FChecked) d.State |= STATE_SYSTEM_CHECKED;
    d.DefaultAction = L"Check";
}

bool FXRadioButton::DoAccessibleDefaultAction() {
    if (!Enabled() || !Showing()) return false;
    SetChecked(true);
    return true;
}

} // namespace orva
