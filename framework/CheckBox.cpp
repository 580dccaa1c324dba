#include "framework/CheckBox.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include <cmath>

namespace orva {

namespace {
constexpr wchar_t kBoxOutline = 0xE003;  // also the measuring glyph
constexpr wchar_t kBoxChecked = 0xE005;
constexpr wchar_t kBoxFilled = 0xE73B;
constexpr wchar_t kBoxGrayed = 0xE73C;
constexpr float kMarkWidth = 1.8f;

int Round(double v) { return static_cast<int>(std::lround(v)); }
POINT Along(POINT from, POINT to, double fraction) {
    return POINT{from.x + Round(fraction * (to.x - from.x)), from.y + Round(fraction * (to.y - from.y))};
}
} // namespace

FXGlyphLayout LayoutGlyphAndText(RECT d, FXDrawLayout Layout, int g, int sp, bool ImageEnabled, double ImageScale,
                                 int th) {
    FXGlyphLayout l;
    const int s = Round(th * ImageScale);
    const bool beside = Layout == FXDrawLayout::Left || Layout == FXDrawLayout::Right;
    switch (Layout) {
    case FXDrawLayout::Left:
        l.IconRect = RECT{d.left, d.top, d.left + g + 2 * sp, d.bottom};
        l.TextRect = RECT{l.IconRect.right + sp, d.top, d.right, d.bottom};
        break;
    case FXDrawLayout::Right:
        l.IconRect = RECT{d.right - g - sp, d.top, d.right, d.bottom};
        l.TextRect = RECT{d.left, d.top, l.IconRect.left - 2 * sp, d.bottom};
        break;
    case FXDrawLayout::Top:
        // The glyph row ends at g + 2sp from the control's top, whatever the padding.
        l.IconRect = RECT{d.left, d.top, d.right, g + 2 * sp};
        l.TextRect = RECT{d.left, l.IconRect.bottom + sp, d.right, d.bottom};
        l.IconRect = RECT{d.left, d.top, d.left + g, d.top + g};
        break;
    case FXDrawLayout::Bottom:
        l.IconRect = RECT{d.left, d.bottom - g - 2 * sp, d.right, d.bottom};
        l.TextRect = RECT{d.left, d.top, d.right, d.bottom - g - 2 * sp};
        l.IconRect = RECT{d.left, d.bottom - g, d.left + g, d.bottom};
        break;
    }
    if (!beside) {
        OffsetRect(&l.IconRect, (d.right - d.left - g) / 2, 0);
        l.TextLayout = FXLayout::Center;
    }
    if (!ImageEnabled) return l;
    if (beside) {
        l.ImageRect = RECT{l.TextRect.left, d.top, l.TextRect.left + s, d.bottom};
        l.TextRect.left = l.ImageRect.right + sp;
    } else {
        l.ImageRect = RECT{d.left, l.TextRect.top, d.right, l.TextRect.top + s};
        l.TextRect.top = l.ImageRect.bottom + sp;
    }
    return l;
}

FXGlyphLayout MeasureGlyphLayout(platform::Canvas& c, platform::Font& IconFont, platform::Font& TextFont,
                                 wchar_t Glyph, RECT DrawRect, FXDrawLayout Layout, int TextSpacing,
                                 bool ImageEnabled, double ImageScale) {
    c.SetFont(IconFont);
    const int g = IconGlyphWidth(c, Glyph);
    c.SetFont(TextFont);
    const int th = c.TextHeight(L"ABC...");
    return LayoutGlyphAndText(DrawRect, Layout, g, TextSpacing, ImageEnabled, ImageScale, th);
}

void DrawGlyphCaption(platform::Canvas& c, platform::Font& TextFont, TColor Color, RECT TextRect,
                      const std::wstring& Text, FXLayout TextLayout, bool WordWrap) {
    c.Brush().Style = platform::BrushStyle::Clear;
    c.SetFont(TextFont);
    c.Font().SetColor(Color);
    FXTextFlags flags{FXTextFlag::VerticalCenter};
    flags += TextLayout == FXLayout::Center ? FXTextFlag::Center : FXTextFlag::Left;
    if (WordWrap) flags += FXTextFlag::WordWrap;
    DrawTextRect(c, TextRect, Text, flags);
}

// Construction values.

FXCheckBox::FXCheckBox(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FIconFont(std::make_unique<platform::Font>()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FIconAccentColors(std::make_unique<FXSingleColorStateSet>(0, 0, 0)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FAnimateTimer(std::make_unique<platform::Timer>(1, false)) {
    FIconFont->SetName(ThemeManager->IconFont());
    FIconFont->SetSize(16);
    FAnimateTimer->OnTimer = [this] { AnimationTick(); };
    FAutoFocusLine = true;
    SetTabStop(true);
    platform::Control::SetText(L"Fluent Checkbox");
    SetBounds(Left(), Top(), 180, 30);
    UpdateColors();
}

FXCheckBox::~FXCheckBox() { MarkDestroying(); }

// Property setters.

void FXCheckBox::SetState(FXCheckBoxState Value) {
    if (Value == FState) return;
    if (FAnimationEnabled && Value == FXCheckBoxState::Checked && FState == FXCheckBoxState::Unchecked &&
        !ThemeManager->Designing() && !IsReading()) {
        FAnimationStatus = 0;
        FAnimateTimer->SetEnabled(true);
    } else {
        FAnimationStatus = 100;
    }
    FState = Value;
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    if (OnChange) OnChange(this);
    Invalidate();
}

void FXCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    if (!Value && FState == FXCheckBoxState::Grayed) {
        FState = FXCheckBoxState::Unchecked;
        Invalidate();
    }
}

void FXCheckBox::SetTextSpacing(int Value) {
    if (Value == FTextSpacing) return;
    FTextSpacing = Value;
    UpdateRects();
    Invalidate();
}

void FXCheckBox::TextChanged() {
    FXWindowsControl::TextChanged();
    Invalidate();
}

void FXCheckBox::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    Invalidate();
}

void FXCheckBox::SetImage(const FXIconSelect& Value) {
    FImage->Assign(Value);
    UpdateRects();
    Invalidate();
}

void FXCheckBox::SetImageScale(float Value) {
    if (Value == FImageScale) return;
    FImageScale = Value;
    UpdateRects();
    Invalidate();
}

void FXCheckBox::SetLayout(FXDrawLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXCheckBox::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Input: state and events only.

void FXCheckBox::Toggle() {
    switch (FState) {
    case FXCheckBoxState::Unchecked: SetState(FXCheckBoxState::Checked); break;
    case FXCheckBoxState::Checked:
        SetState(FAllowGrayed ? FXCheckBoxState::Grayed : FXCheckBoxState::Unchecked);
        break;
    case FXCheckBoxState::Grayed: SetState(FXCheckBoxState::Unchecked); break;
    }
}

void FXCheckBox::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    if (Button == platform::MouseButton::Left) FPressedHere = true;
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
}

void FXCheckBox::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    // A press dragged off the control and released elsewhere cancels, as with any button.
    const bool over = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (Button == platform::MouseButton::Left && Enabled() && FPressedHere && over) Toggle();
    if (Button == platform::MouseButton::Left) FPressedHere = false;
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
}

void FXCheckBox::MouseMove(platform::ShiftState Shift, int X, int Y) {
    if (FAutomaticCursorPointer)
        SetCursor(PtInRect(&IconRect, POINT{X, Y}) ? platform::Cursor::HandPoint : platform::Cursor::Default);
    FXWindowsControl::MouseMove(Shift, X, Y);
}

void FXCheckBox::KeyPress(wchar_t& Key) {
    FXWindowsControl::KeyPress(Key);
    if (Key == L'\r' || Key == L' ') Toggle();
}

void FXCheckBox::AnimationTick() {
    FAnimationStatus += 5;
    if (FAnimationStatus >= 100) {
        FAnimationStatus = 100;
        FAnimateTimer->SetEnabled(false);
    }
    Invalidate();
}

void FXCheckBox::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    Invalidate();
}

void FXCheckBox::Resize() {
    UpdateRects();
    FXWindowsControl::Resize();
}

void FXCheckBox::ScaleChanged(float Scaling) {
    FIconFont->SetHeight(Round(FIconFont->Height() * Scaling));
    FTextSpacing = Round(FTextSpacing * Scaling);
    // The image size follows the text height, which the font scales: ImageScale stays.
    FXWindowsControl::ScaleChanged(Scaling);
    UpdateRects();
}

// Colours.

void FXCheckBox::UpdateColors() {
    ThemeManager->LoadColorSet(*FDrawColors);
    const TColor parentBackground = GetParentBackgroundColor(ThemeManager->SystemColor->BackGround());
    if (!Enabled()) {
        const TColor gray = ThemeManager->DisabledTextColor();
        FIconAccentColors->LoadColors(gray, AdjustColorChannels(gray, 25), AdjustColorChannels(gray, -25));
        FDrawColors->SetForeGround(gray);
        // A disabled box lies on its parent too, not on a patch of the system background.
        FDrawColors->SetBackGround(parentBackground);
    } else {
        if (FCustomColors->Enabled()) {
            FDrawColors->SetAccent(FCustomColors->Accent());
            FDrawColors->SetForeGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Foreground));
            FDrawColors->SetBackGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Background));
        } else {
            FDrawColors->SetAccent(ThemeManager->AccentColor());
            FDrawColors->SetForeGround(ThemeManager->SystemColor->ForeGround());
            FDrawColors->SetBackGround(parentBackground);
        }
        const TColor accent = FDrawColors->Accent();
        FIconAccentColors->LoadColors(accent, AdjustColorChannels(accent, 25), AdjustColorChannels(accent, -25));
    }
    SetColor(FDrawColors->BackGround());
}

// Layout.

void FXCheckBox::UpdateRects() {
    DrawRect = ClientRect();
    const FXGlyphLayout l = MeasureGlyphLayout(Buffer(), *FIconFont, Font(), kBoxOutline, DrawRect, FLayout, FTextSpacing,
                                               FImage->Enabled, FImageScale);
    IconRect = l.IconRect;
    TextRect = l.TextRect;
    ImageRect = l.ImageRect;
    FTextLayout = l.TextLayout;
}

// Painting.

void FXCheckBox::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    DrawGlyphCaption(c, Font(), FDrawColors->ForeGround(), TextRect, Text(), FTextLayout, FWordWrap);

    c.SetFont(*FIconFont);
    c.Font().SetColor(FIconAccentColors->GetColor(FInteraction));
    if (FImage->Enabled) FImage->DrawIcon(c, ImageRect);
    switch (FState) {
    case FXCheckBoxState::Unchecked:
        c.Font().SetColor(FDrawColors->ForeGround());
        DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxOutline));
        break;
    case FXCheckBoxState::Checked:
        if (!FAnimationEnabled) {
            DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxChecked));
            break;
        }
        DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxOutline));
        c.Font().SetSize(c.Font().Size() + 1);
        DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxFilled));
        DrawCheckMark(c);
        break;
    case FXCheckBoxState::Grayed:
        DrawIconGlyphs(c, IconRect, std::wstring{kBoxOutline, kBoxFilled});
        if (FAnimationEnabled) {
            DrawGrayedMark(c);
        } else {
            c.Font().SetColor(FDrawColors->BackGround());
            DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxGrayed));
        }
        break;
    }
    FXWindowsControl::PaintBuffer();
}

void FXCheckBox::DrawCheckMark(platform::Canvas& c) {
    RECT r = IconRect;
    const int w = r.right - r.left;
    OffsetRect(&r, 0, (r.bottom - r.top) / 2 - w / 2);
    r.bottom = r.top + w;
    const int h = w;
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const POINT p1{centre.x - w / 6, centre.y - h / 18};
    const POINT p2{centre.x - w / 12, centre.y + h / 10};
    const POINT p3{centre.x + w / 6, centre.y - h / 7};
    auto pen = NewGPPen(ToFXColor(FDrawColors->BackGround(), 255), kMarkWidth);
    const double first = std::min(FAnimationStatus, 50) / 50.0;
    if (FAnimationStatus > 0) GPDrawLine(c, p1, FAnimationStatus < 51 ? Along(p1, p2, first) : p2, pen.get());
    if (FAnimationStatus > 50) GPDrawLine(c, p2, Along(p2, p3, (FAnimationStatus - 50) / 50.0), pen.get());
}

void FXCheckBox::DrawGrayedMark(platform::Canvas& c) {
    const int w = IconRect.right - IconRect.left;
    const int y = (IconRect.top + IconRect.bottom) / 2;
    auto pen = NewGPPen(ToFXColor(FDrawColors->BackGround(), 255), kMarkWidth);
    GPDrawLine(c, POINT{IconRect.left + Round(0.3 * w), y}, POINT{IconRect.right - Round(0.3 * w) - 1, y}, pen.get());
}

// What a screen reader is told.

void FXCheckBox::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_CHECKBUTTON;
    if (FState == FXCheckBoxState::Checked) d.State |= STATE_SYSTEM_CHECKED;
    if (FState == FXCheckBoxState::Grayed) d.State |= STATE_SYSTEM_MIXED;
    d.DefaultAction = FState == FXCheckBoxState::Unchecked ? L"Check" : L"Uncheck";
}

bool FXCheckBox::DoAccessibleDefaultAction() {
    if (!Enabled() || !Showing()) return false;
    Toggle();
    return true;
}

} // namespace orva
