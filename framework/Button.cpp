/*
 * Draws and runs a push button that can also be a toggle, a link or a dropdown, with an optional
 * icon and a temporary second text and image. Setters and input events change plain fields, then
 * refresh two caches: UpdateColors derives the colours from theme and kind, UpdateRects the
 * rectangles and text flags. PaintBuffer only reads these caches, so a change that skips the
 * matching refresh shows up stale. UpdateRects does nothing until there is a parent. State changes
 * may start a short animation whose steps set the blend position and arrow offset that painting
 * uses.
 */
#include "framework/Button.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/PopupMenu.h"
#include "framework/ThemeManager.h"
#include "platform/Form.h"
#include "utilities/Processes.h"
#include <cmath>

namespace orva {

namespace {
constexpr wchar_t kChevronDown = 0xE70D;
// Line height is measured on this fixed sample, so it does not depend on the caption and an empty
// caption still has a height.
const std::wstring kMeasureText = L"ABC...";

// Halves go away from zero: 2.5 gives 3, where RoundEven gives 2.
int Round(double v) { return static_cast<int>(std::lround(v)); }
// Ties to even, as the centring of an image beside the text asks.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
// A rectangle smaller than twice the inset comes out inverted, so PaintBuffer tests the width
// before it draws.
RECT Shrink(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }
} // namespace

// Construction values.

FXButton::FXButton(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FCustomButtonColors(std::make_unique<FXColorStateSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FButtonColors(std::make_unique<FXColorStateSet>()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FStateImage(std::make_unique<FXIconSelect>(this)),
      FAutoStopState(std::make_unique<platform::Timer>(1000, false)),
      FAutoRepeat(std::make_unique<platform::Timer>(500, false)) {
    FAutoFocusLine = true;
    FBufferedComponent = true;
    FAutoStopState->OnTimer = [this] {
        SetStateEnabled(false);
        // SetStateEnabled(false) returns early when the state is already off, so the timer is
        // stopped here as well.
        FAutoStopState->SetEnabled(false);
    };
    FAutoRepeat->OnTimer = [this] { RepeatTick(); };
    platform::Control::SetText(L"Button");
    SetBounds(Left(), Top(), 140, 35);
    // Without a parent this returns at once; ParentChanged does the first real layout.
    UpdateRects();
    UpdateColors();
}

FXButton::~FXButton() {
    // Late steps of a free-on-finish animation are dropped: they leave the button alone.
    FAnimationLife.Revoke();
    MarkDestroying();
}

// Property setters.

void FXButton::SetChecked(bool Value) {
    // Setting the same value again raises no accessibility event and no repaint. OnCheck is not
    // called from here; only Click calls it.
    if (Value == FChecked) return;
    FChecked = Value;
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    UpdateColors();
    Invalidate();
}

void FXButton::SetShowText(bool Value) {
    if (Value == FShowText) return;
    FShowText = Value;
    // Hidden text counts as zero width, which moves the icon, so the layout is redone.
    UpdateRects();
    Invalidate();
}

void FXButton::TextChanged() {
    FXWindowsControl::TextChanged();
    UpdateRects();
    Invalidate();
}

void FXButton::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    UpdateRects();
    Invalidate();
}

void FXButton::SetImage(const FXIconSelect& Value) {
    FImage->Assign(Value);
    UpdateRects();
    Invalidate();
}

void FXButton::SetImageScale(double Value) {
    if (Value == FImageScale) return;
    // The scale is relative to the text height: with a 20 pixel line, 1.5 gives a 30 pixel icon.
    FImageScale = Value;
    UpdateRects();
    Invalidate();
}

void FXButton::SetImageLayout(FXDrawLayout Value) {
    if (Value == FImageLayout) return;
    FImageLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXButton::SetLayoutHorizontal(FXLayout Value) {
    if (Value == FHorizontalLayout) return;
    FHorizontalLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXButton::SetLayoutVertical(FXLayout Value) {
    if (Value == FVerticalLayout) return;
    FVerticalLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXButton::SetButtonKind(FXButtonKind Value) {
    if (Value == FButtonKind) return;
    FButtonKind = Value;
    // The kind decides the palette and also whether space is set aside for the dropdown arrow, so
    // both caches are refreshed.
    UpdateColors();
    UpdateRects();
    Invalidate();
}

void FXButton::SetRoundness(int Value) {
    if (Value == FRoundness) return;
    FRoundness = Value;
    // The corner radius is read only while painting, so no new layout is needed.
    Invalidate();
}

void FXButton::SetMargin(int Value) {
    if (Value == FMargin) return;
    FMargin = Value;
    UpdateRects();
    Invalidate();
}

void FXButton::SetDetail(FXDetailType Value) {
    if (Value == FDetail) return;
    FDetail = Value;
    Invalidate();
}

void FXButton::SetLineWidth(double Value) {
    if (Value == FLineWidth) return;
    FLineWidth = Value;
    // The rounded line width is part of the caption's inset, so a thicker line leaves less room
    // for text and icon.
    UpdateRects();
    Invalidate();
}

void FXButton::SetStateText(const std::wstring& Value) {
    if (Value == FStateText) return;
    FStateText = Value;
    // While the state is off its text is not on screen; the value is kept and laid out when the
    // state is switched on.
    if (!FStateEnabled) return;
    UpdateRects();
    Invalidate();
}

void FXButton::SetStateImage(const FXIconSelect& Value) {
    FStateImage->Assign(Value);
    if (!FStateEnabled) return;
    UpdateRects();
    Invalidate();
}

// Switches between the normal text and image and the state's own. Switching off twice does
// nothing, but switching on twice is let through on purpose, to restart the timer.
void FXButton::SetStateEnabled(bool Value) {
    if (!Value && !FStateEnabled) return;
    const bool changed = Value != FStateEnabled;
    FStateEnabled = Value;
    // Stop, then start: setting it on again restarts the countdown.
    FAutoStopState->SetEnabled(false);
    // A duration of 0 starts no timer: the state then lasts until it is switched off.
    if (Value && FStateDuration != 0) FAutoStopState->SetEnabled(true);
    UpdateRects();
    Invalidate();
    // The accessible name is the displayed text, so a name change is announced only if the state
    // really flipped and its text differs from the normal one.
    if (changed && FStateText != Text()) NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE);
}

void FXButton::SetStateDuration(int Value) {
    FStateDuration = Value;
    // A negative value is clamped before the cast, as it would otherwise wrap to a huge unsigned
    // interval.
    FAutoStopState->SetInterval(static_cast<unsigned>(std::max(0, Value)));
}

// Treats the buttons under one parent as a group: the first checked one in the parent's order
// supplies the tag. With no parent or nothing checked, the button's own tag is returned.
long long FXButton::GetCheckedTag() const {
    if (Parent())
        for (auto* c : Parent()->Controls())
            if (auto* b = dynamic_cast<const FXButton*>(c); b && b->Checked()) return b->Tag();
    return Tag();
}

void FXButton::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Input: state and events only.

void FXButton::SetDropDown(FXPopupComponent* Value) { FDropDown.Reset(Value); }

// The single path for mouse, keyboard, auto-repeat and accessibility. The order is fixed: the
// kind's own action and event, then the state text, then the form's modal result, and the
// inherited click last.
void FXButton::Click() {
    switch (FButtonKind) {
    case FXButtonKind::Toggle:
        FChecked = !FChecked;
        NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
        UpdateColors();
        Invalidate();
        if (OnCheck) OnCheck(this);
        break;
    case FXButtonKind::Dropdown:
        // The menu opens 5 pixels below the button's lower left corner, in screen coordinates.
        if (auto* menu = DropDown()) menu->PopupAtPoint(ClientToScreen(POINT{0, Height() + 5}));
        if (OnDropDown) OnDropDown(this);
        break;
    case FXButtonKind::Link:
        OpenLink();
        if (OnOpenLink) OnOpenLink(this);
        break;
    default: break;
    }
    // With a duration, every click switches the state on and restarts its countdown; without one,
    // clicks alternate between on and off.
    if (FAutoStateToggle) SetStateEnabled(FStateDuration != 0 ? true : !FStateEnabled);
    if (platform::Form* form = ParentForm()) {
        bool sendModal = true;
        // The handler gets sendModal by reference and can clear it to keep the form's modal result
        // untouched.
        if (OnBeforeModalResult) OnBeforeModalResult(this, sendModal);
        if (sendModal) form->SetModalResult(FModalResult);
    }
    FXWindowsControl::Click();
}

void FXButton::OpenLink() {
    if (!FHyperLinkURL.empty()) tav::ShellRun(FHyperLinkURL, true, L"", false, L"");
}

void FXButton::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    if (FRepeatWhenPressed) {
        // The first repeat waits 500 ms; RepeatTick then shortens the interval to 50. It is set
        // again on each press because the last hold left it at 50.
        FAutoRepeat->SetInterval(500);
        FAutoRepeat->SetEnabled(true);
    }
}

void FXButton::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
    // Stopped without asking FRepeatWhenPressed, which may have been turned off during the hold.
    FAutoRepeat->SetEnabled(false);
}

void FXButton::RepeatTick() {
    Click();
    FAutoRepeat->SetInterval(50);
    // Tested after Click, whose handlers may have changed the setting or the interaction state;
    // the repeat ends as soon as either no longer holds.
    if (!FRepeatWhenPressed || FInteraction != FXControlState::Press) FAutoRepeat->SetEnabled(false);
    Invalidate();
}

void FXButton::KeyDown(WORD& Key, platform::ShiftState Shift) {
    FXWindowsControl::KeyDown(Key, Shift);
    // The key only shows the pressed look here. KeyPress performs the click and KeyUp restores the
    // resting look.
    if (Key == VK_RETURN || Key == VK_SPACE) SetNewInteractionState(FXControlState::Press, false, false);
}

void FXButton::KeyPress(wchar_t& Key) {
    FXWindowsControl::KeyPress(Key);
    if (Key == L'\r' || Key == L' ') Click();
}

void FXButton::KeyUp(WORD& Key, platform::ShiftState Shift) {
    FXWindowsControl::KeyUp(Key, Shift);
    if (Key == VK_RETURN || Key == VK_SPACE) SetNewInteractionState(FXControlState::None, true, true);
}

void FXButton::Resize() {
    // The rectangles are renewed before the inherited handler, so whatever that triggers finds the
    // new layout.
    UpdateRects();
    FXWindowsControl::Resize();
}

// The layout needs the parent's surface: what was set before the button had one is laid out now.
void FXButton::ParentChanged() {
    FXWindowsControl::ParentChanged();
    if (!Parent()) return;
    UpdateRects();
    Invalidate();
}

void FXButton::ScaleChanged(float Scaling) {
    FXWindowsControl::ScaleChanged(Scaling);
    // The image size follows the text height, which the font already scaled: ImageScale stays.
    FLineWidth *= Scaling;
    FBorderWidth *= Scaling;
    // Whole-number fields are rounded at each change of scale: a margin of 3 at 1.5 becomes 5.
    FMargin = Round(FMargin * Scaling);
    FRoundness = Round(FRoundness * Scaling);
    FScale *= Scaling;
    UpdateRects();
}

void FXButton::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    Invalidate();
    // A running animation is not replaced: it goes on, and its steps read the interaction fields
    // afresh each time.
    if (FAnimation && HandleAllocated() && !IsDestroying() && Parent() && !FAnimationRunning) StartStateAnimation();
}

void FXButton::StartStateAnimation() {
    Buffer().SetFont(Font());
    // The dropdown arrow travels at most an eighth of the line height: 20 pixels give 2.5.
    const double maxArrowOffset = Buffer().TextHeight(kMeasureText) / 8.0;
    // Only the newest animation may touch the button: an earlier, abandoned one ends unseen.
    FAnimationLife.Renew();
    auto* animation = new TIntAni(true, akIn, afkLinear, 0, 255, nullptr, nullptr);
    animation->SetDuration(10);
    animation->SetStep(10);
    // The token ties the callbacks to this run; Renew and Revoke on FAnimationLife cut off those
    // of older runs.
    animation->SetGuard(FAnimationLife.Token());
    animation->SetOnSync([this, animation, maxArrowOffset](std::int32_t) { AnimationStep(animation, maxArrowOffset); });
    animation->SetOnDone([this] {
        if (!IsDestroying()) FAnimationRunning = false;
    });
    // Set before Start, so that OnDone, however soon it comes, has the last word on the flag.
    FAnimationRunning = true;
    animation->Start();
}

void FXButton::AnimationStep(TIntAni* Animation, double MaxArrowOffset) {
    if (IsDestroying() || !Parent()) {
        // Abandoned: its remaining steps are ignored, and the next state change may animate.
        Animation->Terminate();
        FAnimationLife.Renew();
        FAnimationRunning = false;
        return;
    }
    const double percent = Animation->Percent();
    // The blend position runs from 0 to 255 and is truncated: half way is 127.
    FAnimPos = static_cast<int>(percent * 255);
    // The arrow moves down from hover to press and back up when a press ends. With a maximum of
    // 2.5, half way down is 1 pixel and the end 3; on the way back it reaches 0.
    if (FButtonKind == FXButtonKind::Dropdown) {
        if (FPreviousInteraction == FXControlState::Hover && FInteraction == FXControlState::Press)
            FArrowOffset = Round(percent * MaxArrowOffset);
        else if (FPreviousInteraction == FXControlState::Press)
            FArrowOffset = Round(MaxArrowOffset - percent * MaxArrowOffset);
        else if (FPreviousInteraction == FXControlState::None)
            FArrowOffset = 0;
    }
    Invalidate();
}

// Colours: state x theme (or the custom sets).

void FXButton::UpdateColors() {
    // The layers go on in order, later ones winning: the theme's set, the system interior colour,
    // the custom set if enabled, then the background derived from the parent. The button palette
    // is computed from the result.
    const bool dark = ThemeManager->DarkTheme();
    ThemeManager->LoadColorSet(*FDrawColors);
    FDrawColors->SetBackGroundInterior(ThemeManager->SystemColor->BackGroundInterior());
    if (FCustomColors->Enabled()) FDrawColors->LoadFrom(*FCustomColors, dark);
    FDrawColors->SetBackGround(GetParentBackgroundColor(FDrawColors->BackGround()));

    auto& b = *FButtonColors;
    // An enabled custom set replaces the whole palette below, and with it the kind's border width
    // and cursor.
    if (FCustomButtonColors->Enabled()) {
        b.LoadFrom(*FCustomButtonColors, dark);
    } else {
        FXButtonKind kind = FButtonKind;
        // A toggle has no palette of its own: it borrows Accent while checked and Normal
        // otherwise.
        if (kind == FXButtonKind::Toggle) kind = FChecked ? FXButtonKind::Accent : FXButtonKind::Normal;
        // The signs turn with the theme. In dark mode a flat button's hover shifts its background
        // by 10 and an accent button's by -10, with -15 when pressed; in light mode each is the
        // opposite.
        const int d1 = dark ? 10 : -10, d2 = dark ? 5 : -5;
        const TColor acc = FDrawColors->Accent(), bg = FDrawColors->BackGround(), fg = FDrawColors->ForeGround(),
                     in = FDrawColors->BackGroundInterior();
        auto adj = AdjustColorChannels;
        platform::Cursor cursor = platform::Cursor::Default;
        switch (kind) {
        case FXButtonKind::Accent:
            FBorderWidth = 1.0;
            // Backgrounds are set before the text colours, which are chosen for contrast against
            // the backgrounds just stored.
            b.SetBackgroundNone(acc);
            b.SetBackgroundHover(adj(acc, -d1));
            b.SetBackgroundPress(adj(acc, -(d1 + d2)));
            // Text stays readable on the accent, which can be light (the lightened system accent).
            b.SetForeGroundNone(ReadableTextColor(bg, b.BackgroundNone()));
            b.SetForeGroundHover(ReadableTextColor(bg, b.BackgroundHover()));
            b.SetForeGroundPress(ReadableTextColor(MixColors(bg, acc, 100), b.BackgroundPress()));
            break;
        case FXButtonKind::Link:
            FBorderWidth = 0;
            b.SetBackgroundNone(bg);
            b.SetBackgroundHover(adj(bg, d1));
            b.SetBackgroundPress(adj(b.BackgroundNone(), -d2));
            // A link keeps the accent's hue, darkened or lightened where it would be hard to read.
            b.SetForeGroundNone(ReadableTextColor(acc, b.BackgroundNone()));
            b.SetForeGroundHover(ReadableTextColor(acc, b.BackgroundHover()));
            b.SetForeGroundPress(ReadableTextColor(adj(acc, -d1), b.BackgroundPress()));
            cursor = platform::Cursor::HandPoint;
            break;
        case FXButtonKind::Flat:
            FBorderWidth = 0;
            b.SetBackgroundNone(bg);
            b.SetBackgroundHover(adj(bg, d1));
            b.SetBackgroundPress(adj(in, -d1));
            b.SetForeGroundNone(fg);
            b.SetForeGroundHover(fg);
            b.SetForeGroundPress(MixColors(fg, b.BackgroundNone(), 100));
            break;
        default:
            FBorderWidth = 1.0;
            b.SetBackgroundNone(adj(in, -d2));
            b.SetBackgroundHover(adj(b.BackgroundNone(), d1));
            b.SetBackgroundPress(adj(in, -d1));
            b.SetForeGroundNone(fg);
            b.SetForeGroundHover(fg);
            b.SetForeGroundPress(MixColors(fg, b.BackgroundNone(), 100));
            break;
        }
        if (FAutoCursor && !IsReading()) SetCursor(cursor);
    }
    // Runs after either palette, so custom colours are greyed too. Only the resting colours and
    // the accent change; hover and press keep theirs.
    if (!Enabled()) {
        FDrawColors->SetAccent(ColorToGrayscale(FDrawColors->Accent()));
        b.SetBackgroundNone(ColorToGrayscale(b.BackgroundNone()));
        b.SetForeGroundNone(MixColors(b.BackgroundNone(), ColorToGrayscale(b.ForeGroundNone()), 100));
    }
    SetColor(FDrawColors->BackGround());
}

// Layout.

void FXButton::UpdateRects() {
    // The buffer is needed to measure text, and it depends on the parent's surface.
    if (!Parent()) return;
    auto& c = Buffer();
    c.SetFont(Font());
    const int th = c.TextHeight(kMeasureText);
    const int tw = FShowText ? c.TextWidth(DisplayedText()) : 0;
    const int s = Round(th * FImageScale);

    DrawRect = ClientRect();
    // With a margin of 2 and a line width of 3 the inset is 10, so a 140 by 35 button keeps 120 by
    // 15 for its content.
    CaptionRect = Shrink(DrawRect, FMargin + Round(FLineWidth) + 5);
    if (FButtonKind == FXButtonKind::Dropdown) {
        IndicatorRect = CaptionRect;
        // The arrow's column is at least 30 pixels wide, with a 5 pixel gap before it. A 20 pixel
        // line therefore costs the caption 35 pixels on the right.
        const int w = th <= 30 ? 30 : th;
        const int x = CaptionRect.right - w;
        CaptionRect.right = x - 5;
        IndicatorRect.left = x;
    }
    TheTextRect = CaptionRect;
    // Indexed by the numeric value of FXLayout, so the entries must stay in the order beginning,
    // centre, ending.
    const FXTextFlag horizontal[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    // Without an image the text gets the full caption area. ImageRect keeps its old value, which
    // does no harm because painting asks for Enabled first.
    if (!DisplayedImage().Enabled) {
        FTextDrawFlags = FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter} +
                         horizontal[static_cast<int>(FHorizontalLayout)];
        return;
    }
    FTextDrawFlags = FWordWrap ? FXTextFlags{FXTextFlag::WordWrap} : FXTextFlags{FXTextFlag::NoClip};
    // Both layout helpers rely on this start: they move only the edges they need and take the
    // others from CaptionRect.
    ImageRect = CaptionRect;
    if (FImageLayout == FXDrawLayout::Left || FImageLayout == FXDrawLayout::Right) LayoutImageBeside(tw, s, th);
    else LayoutImageAbove(tw, s, th);
}

// Gives the room one text and image pair would have, whether or not it is the pair on screen. It
// builds on CaptionRect, so UpdateRects must have run before.
FXTextPlacement FXButton::PlacementOf(const std::wstring& Text, const FXIconSelect& Image) {
    auto& c = Buffer();
    c.SetFont(Font());
    const int s = Round(c.TextHeight(kMeasureText) * FImageScale);
    FXTextPlacement p{Text, CaptionRect, &Font(), true};
    if (!Image.Enabled) return p;
    p.Wrap = FWordWrap;
    if (FImageLayout == FXDrawLayout::Left || FImageLayout == FXDrawLayout::Right) p.Rect.right -= s + 5;
    else p.Rect.bottom -= s + 5;
    // Beside the icon, lines are drawn unclipped: they may take the height of the face inside the
    // border (accents over capitals reach into it).
    if (FImageLayout == FXDrawLayout::Left || FImageLayout == FXDrawLayout::Right) {
        // The thicker of border and line counts, rounded up: 1.0 and 2.5 keep 3 pixels free at top
        // and bottom.
        const int border = static_cast<int>(std::ceil(std::max(FBorderWidth, FLineWidth)));
        p.Rect.top = DrawRect.top + border;
        p.Rect.bottom = DrawRect.bottom - border;
    }
    return p;
}

std::vector<FXTextPlacement> FXButton::DrawnTexts() {
    if (!FShowText) return {};
    std::vector<FXTextPlacement> texts{PlacementOf(Text(), *FImage)};
    // The state text is listed even while the state is off, so a width fitted to these texts also
    // holds once it appears.
    if (!FStateText.empty()) texts.push_back(PlacementOf(FStateText, *FStateImage));
    return texts;
}

int FXButton::FittingWidth() {
    auto& c = Buffer();
    c.SetFont(Font());
    const int s = Round(c.TextHeight(kMeasureText) * FImageScale);
    // Mirrors the spacing in UpdateRects: the inset on both sides, the padding, and for a dropdown
    // the arrow column with its gap. A change to one must be made in the other.
    const int frame = 2 * (FMargin + Round(FLineWidth) + 5) + FPadding->PadWidth() +
                      (FButtonKind == FXButtonKind::Dropdown ? std::max(30, c.TextHeight(kMeasureText)) + 5 : 0);
    int width = FImage->Enabled && !FShowText ? s + frame : 0;
    for (const FXTextPlacement& p : DrawnTexts()) {
        // PlacementOf pulls in the right edge only when an enabled image sits beside the text, so
        // a moved edge tells that the icon's width must be added. Text 60, icon 20 and frame 20
        // make 105.
        const bool beside = p.Rect.right != CaptionRect.right;
        width = std::max(width, c.TextWidth(p.Text) + (beside ? s + 5 : 0) + frame);
    }
    return width;
}

void FXButton::LayoutImageBeside(int tw, int s, int) {
    FTextDrawFlags += FXTextFlag::Left;
    const int width = CaptionRect.right - CaptionRect.left, height = CaptionRect.bottom - CaptionRect.top;
    int x = CaptionRect.left;
    // Text that does not fit is cut to the room the icon leaves, and the pair starts at the left
    // edge whatever the alignment. Otherwise, with width 100, text 40 and icon 20, centring shifts
    // it by 20 and end alignment by 40.
    if (width - s < tw) {
        tw = width - s;
    } else if (FHorizontalLayout == FXLayout::Center) {
        x = CaptionRect.left + RoundEven((width - tw - s) / 2.0);
    } else if (FHorizontalLayout == FXLayout::Ending) {
        x = CaptionRect.left + width - tw - s;
    }
    if (FImageLayout == FXDrawLayout::Left) {
        ImageRect.left = x;
        TheTextRect.left = x + s + 5;
    } else {
        TheTextRect.left = x;
        ImageRect.left = x + tw + 5;
    }
    ImageRect.right = ImageRect.left + s;
    TheTextRect.right = TheTextRect.left + tw;
    // Only the image is moved vertically here; the text keeps the caption's full height and is
    // aligned by its drawing flag.
    switch (FVerticalLayout) {
    case FXLayout::Beginning: FTextDrawFlags += FXTextFlag::Top; break;
    case FXLayout::Center:
        FTextDrawFlags += FXTextFlag::VerticalCenter;
        ImageRect.top += (height - s) / 2;
        break;
    case FXLayout::Ending:
        FTextDrawFlags += FXTextFlag::Bottom;
        ImageRect.top += height - s;
        break;
    }
    ImageRect.bottom = ImageRect.top + s;
}

void FXButton::LayoutImageAbove(int tw, int s, int th) {
    const int width = CaptionRect.right - CaptionRect.left, height = CaptionRect.bottom - CaptionRect.top;
    // Wrapped at words, a text can take more lines than its width alone says.
    int lines = tw == 0 || width <= 0 ? 0 : (tw + width - 1) / width;
    // The estimate above rounds up: text 250 wide in 100 gives (250 + 99) / 100 = 3 lines. The
    // real wrapping can only raise that number, and it is skipped when there is no text or no
    // width.
    if (FWordWrap && lines > 0)
        lines = std::max<int>(lines, static_cast<int>(WrapTextLines(Buffer(), DisplayedText(), CaptionRect).size()));
    int h = th * lines;
    int y = CaptionRect.top;
    // Too many lines are cut to the height the icon leaves, starting at the top. If they fit,
    // centring 60 pixels of text and a 30 pixel icon in 120 starts 15 pixels down.
    if (height - s < h) {
        h = height - s;
    } else if (FVerticalLayout == FXLayout::Center) {
        y = CaptionRect.top + (height - h - s) / 2;
    } else if (FVerticalLayout == FXLayout::Ending) {
        y = CaptionRect.top + height - h - s;
    }
    if (FImageLayout == FXDrawLayout::Top) {
        FTextDrawFlags += FXTextFlag::Top;
        ImageRect.top = y;
        TheTextRect.top = y + s + 5;
    } else {
        FTextDrawFlags += FXTextFlag::Bottom;
        TheTextRect.top = y;
        ImageRect.top = y + h + 5;
    }
    ImageRect.bottom = ImageRect.top + s;
    TheTextRect.bottom = TheTextRect.top + h;
    // The text keeps the full caption width and is aligned by flag, while the icon's rectangle is
    // shifted itself.
    switch (FHorizontalLayout) {
    case FXLayout::Beginning: FTextDrawFlags += FXTextFlag::Left; break;
    case FXLayout::Center:
        FTextDrawFlags += FXTextFlag::Center;
        ImageRect.left += (width - s) / 2;
        break;
    case FXLayout::Ending:
        FTextDrawFlags += FXTextFlag::Right;
        ImageRect.left += width - s;
        break;
    }
    ImageRect.right = ImageRect.left + s;
}

// Painting: from state and the colours above only.

void FXButton::PaintBuffer() {
    // The whole buffer is filled first, since the rounded face drawn later leaves the corners
    // uncovered.
    FillBufferBackground();
    auto& c = Buffer();
    TColor background = FButtonColors->GetColor(false, FInteraction);
    TColor foreground = FButtonColors->GetColor(true, FInteraction);
    if (FAnimationRunning) {
        // Blends from the previous state's colour to the new one by FAnimPos; once the animation
        // is over the new colour is used as it is.
        background = MixColors(FButtonColors->GetColor(false, FPreviousInteraction), background, FAnimPos);
        foreground = MixColors(FButtonColors->GetColor(true, FPreviousInteraction), foreground, FAnimPos);
    }
    const FXColor interior = ToFXColor(FDrawColors->BackGroundInterior(), 255);
    // One pixel less on the right and bottom: a button 140 wide ends at 139, so a line drawn along
    // the edge stays inside the buffer.
    RECT r{DrawRect.left, DrawRect.top, DrawRect.right - 1, DrawRect.bottom - 1};
    std::unique_ptr<Gdiplus::Pen> pen;
    int inset = 0;
    switch (FDetail) {
    case FXDetailType::None:
        // High contrast outlines every button in the scheme's text colour, as the system's do.
        if (FBorderWidth != 0)
            pen = NewGPPen(ThemeManager->HighContrast() ? ToFXColor(FDrawColors->ForeGround(), 255) : interior,
                           static_cast<float>(FBorderWidth));
        inset = static_cast<int>(FBorderWidth);
        break;
    case FXDetailType::Underline: {
        // The full shape is painted in the accent first and the face, raised by the line width,
        // goes over it. With a bottom of 34 and a line of 3 the face ends at 31, and the strip
        // left below is the underline.
        auto accent = NewGPSolidBrush(ToFXColor(FDrawColors->Accent(), 255));
        GPDrawRoundedRect(c, MakeRoundedRect(r, FRoundness), accent.get(), nullptr);
        r.bottom = Round(r.bottom - FLineWidth);
        break;
    }
    case FXDetailType::Outline:
        pen = NewGPPen(interior, static_cast<float>(FLineWidth));
        inset = Round(FLineWidth);
        break;
    }
    r = Shrink(r, inset);
    // On a very narrow button the inset can use up the width; the face is then left out.
    if (r.right - r.left > 0) {
        auto brush = NewGPSolidBrush(ToFXColor(background, 255));
        GPDrawRoundedRect(c, MakeRoundedRect(r, FRoundness), brush.get(), pen.get());
    }
    // With a clear brush the text is drawn without a background box over the face.
    c.Brush().Style = platform::BrushStyle::Clear;
    if (FShowText) {
        c.SetFont(Font());
        c.Font().SetColor(foreground);
        DrawTextRect(c, TheTextRect, DisplayedText(), FTextDrawFlags);
    }
    if (FButtonKind == FXButtonKind::Dropdown) {
        // The icon font replaces the text font in the buffer, so the caption has to be drawn
        // before this.
        c.Font().SetName(ThemeManager->IconFont());
        c.Font().SetHeight(Round(ThemeManager->FormFontHeight() * FScale));
        c.Font().SetColor(foreground);
        RECT arrow = IndicatorRect;
        OffsetRect(&arrow, 0, FArrowOffset);
        DrawIconGlyphs(c, arrow, std::wstring(1, kChevronDown));
    }
    if (DisplayedImage().Enabled) {
        c.Font().SetColor(foreground);
        DisplayedImage().DrawIcon(c, ImageRect);
    }
    // The inherited painting comes last, so whatever it draws lies on top of the button.
    FXWindowsControl::PaintBuffer();
}

// What a screen reader is told.

void FXButton::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_PUSHBUTTON;
    // The text drawn: a state text ("Copied!") is what the user is told.
    if (!DisplayedText().empty()) d.Name = DisplayedText();
    d.DefaultAction = L"Press";
    // Only a checked toggle is reported as pressed; other kinds ignore FChecked.
    if (FButtonKind == FXButtonKind::Toggle && FChecked) d.State |= STATE_SYSTEM_PRESSED;
}

bool FXButton::DoAccessibleDefaultAction() {
    // A disabled or hidden button refuses the action and reports false. Otherwise it goes through
    // Click, so the same events run as for a mouse click.
    if (!Enabled() || !Showing()) return false;
    Click();
    return true;
}

} // namespace orva
