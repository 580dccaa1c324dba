/*
 * Keeps each control's look in an off-screen bitmap and copies that bitmap to the screen on
 * paints. A change of size, font, scale or transparency ends in Invalidate, which renders the
 * buffer anew through PaintBuffer and then asks for a screen paint; a change of opacity, focus or
 * mouse state by default only repeats the copy. Paint then tells the transparent windowed siblings
 * lying over the control to render again, because their buffers may hold pixels copied from this
 * one. The mouse handlers drive the interaction state None, Hover and Press, and remember the
 * state before.
 */
#include "framework/Controls.h"
#include "framework/Drawing.h"
#include "framework/FXControl.h"
#include "framework/ThemeManager.h"
#include <cmath>

namespace orva {

using platform::Bitmap;

namespace {
bool IsFramework(const platform::Control* c) {
    return dynamic_cast<const FXWindowsControl*>(c) || dynamic_cast<const FXBufferGraphicControl*>(c);
}

// Answers null for a control of neither kind. The bitmap stays the control's own, so the pointer
// must not outlive it.
const Bitmap* BufferOf(const platform::Control* c) {
    if (auto* w = dynamic_cast<const FXWindowsControl*>(c)) return &w->BufferBitmap();
    if (auto* g = dynamic_cast<const FXBufferGraphicControl*>(c)) return &g->BufferBitmap();
    return nullptr;
}
} // namespace

void FXWindowsControl::SetPopupMenu(FXContextMenu* Value) { FPopupMenu.Reset(Value); }

FXWindowsControl::FXWindowsControl(platform::Component* AOwner)
    : FXCustomControl(AOwner),
      FBuffer(std::make_unique<Bitmap>()),
      FBackground(std::make_unique<Bitmap>()),
      FPadding(std::make_unique<FXPadding>(this)),
      FTextFont(std::make_unique<platform::Font>()) {
    FTextFont->SetName(L"Segoe UI");
    FTextFont->SetHeight(ThemeManager->FormFontHeight());
    // Hooked up only after the name and height are set, so the setup above does not call
    // FontUpdate on a half-built control.
    FTextFont->OnChange = [this] { FontUpdate(); };
    SetTabStop(true);
    SetParentColor(false);
    ResizeBuffers();
}

FXWindowsControl::~FXWindowsControl() {
    MarkDestroying();
    // The handler captures this, and the font is destroyed only after this body, so it is unhooked
    // first.
    FTextFont->OnChange = nullptr;
}

void FXWindowsControl::CreateWindowHandle() {
    // Set before the base call, so Creating() already answers false for whatever runs while the
    // handle is made. HandleCreated follows only when a handle really exists.
    FCreated = true;
    FXCustomControl::CreateWindowHandle();
    if (HandleAllocated()) HandleCreated();
}

RECT FXWindowsControl::ClientRect() const { return FPadding->ApplyTo(platform::WinControl::ClientRect()); }

// The full render: size, clear and paint the buffer, in that order, since clearing must cover the
// new size. Without a parent nothing is rendered and only the platform call is made.
// PaintFromBuffer is the cheap way when the buffer's content still holds.
void FXWindowsControl::Invalidate() {
    if (FBufferedComponent && Parent()) {
        ResizeBuffers();
        ClearBuffer();
        PaintBuffer();
    }
    platform::WinControl::Invalidate();
}

void FXWindowsControl::PaintBuffer() {
    if (OnPaintBuffer) OnPaintBuffer(this);
}

void FXWindowsControl::ResizeBuffers() {
    if (!FBufferedComponent) return;
    // A negative size counts as 0. Both bitmaps are always sized together, so checking FBuffer is
    // enough.
    int w = std::max(0, Width()), h = std::max(0, Height());
    if (FBuffer->Width() != w || FBuffer->Height() != h) {
        FBuffer->SetSize(w, h);
        FBackground->SetSize(w, h);
    }
}

void FXWindowsControl::ClearBuffer() {
    auto& c = Buffer();
    c.Brush().Style = platform::BrushStyle::Solid;
    c.Brush().Color = Color();
    c.FillRect(RECT{0, 0, FBuffer->Width(), FBuffer->Height()});
}

// Covers the buffer with the background, including what shows through from siblings beneath.
// FBackground keeps that picture by itself, and Paint needs it when the opacity is below 255.
void FXWindowsControl::FillBufferBackground() {
    DrawBackground(*FBackground);
    Buffer().Draw(0, 0, *FBackground);
}

void FXWindowsControl::DrawBackground(Bitmap& Background) {
    auto& c = Background.Canvas();
    c.Brush().Style = platform::BrushStyle::Solid;
    c.Brush().Color = Color();
    c.FillRect(RECT{0, 0, Background.Width(), Background.Height()});
    // An opaque control, or one without a parent, is done with the plain colour.
    if (!FTransparent || !Parent()) return;
    const RECT own = BoundsRect();
    const int index = ComponentIndex();
    // Siblings are copied in the order of the parent's list, so where two overlap the later one
    // covers the earlier. Only a lower component index counts as beneath.
    for (auto* sibling : Parent()->Controls()) {
        if (!sibling->Visible() || !IsFramework(sibling) || sibling->ComponentIndex() >= index) continue;
        RECT common;
        if (!platform::Intersect(own, sibling->BoundsRect(), common)) continue;
        const Bitmap* source = BufferOf(sibling);
        if (!source || source->Empty()) continue;
        // The overlap is in parent coordinates and is shifted into each bitmap's own. With this
        // control at {50,10,150,50} and a sibling at {20,0,80,30}, the overlap is {50,10,80,30}:
        // it is read from {30,10,60,30} and lands on {0,0,30,20}.
        RECT from = platform::Offset(common, -sibling->Left(), -sibling->Top());
        RECT to = platform::Offset(common, -Left(), -Top());
        c.CopyRect(to, const_cast<Bitmap*>(source)->Canvas(), from);
    }
}

void FXWindowsControl::InvalidateControlsAbove() {
    if (!Parent()) return;
    const int index = ComponentIndex();
    // Walks a copy of the list, since Invalidate runs paint handlers that could change the
    // parent's controls. Asking for a strictly higher index keeps two overlapping controls from
    // invalidating each other in turn.
    for (auto* sibling : std::vector<platform::Control*>(Parent()->Controls())) {
        auto* w = dynamic_cast<FXWindowsControl*>(sibling);
        if (w && w != this && w->ComponentIndex() > index && w->Transparent() &&
            platform::Overlaps(BoundsRect(), w->BoundsRect()))
            w->Invalidate();
    }
}

TColor FXWindowsControl::GetParentBackgroundColor(TColor Default) const {
    // The cast also gives null when there is no parent, so Default covers both cases.
    if (auto* themed = dynamic_cast<FXControl*>(Parent())) return themed->Background();
    return Default;
}

void FXWindowsControl::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Invalidate();
}

void FXWindowsControl::SetOpacity(std::uint8_t Value) {
    if (Value == FOpacity) return;
    FOpacity = Value;
    // Opacity is applied while painting, not while rendering, so the buffer can stay as it is.
    PaintFromBuffer();
}

void FXWindowsControl::Paint() {
    auto& canvas = Canvas();
    if (FBufferedComponent) {
        if (FOpacity == 255) {
            canvas.Draw(0, 0, *FBuffer);
        } else {
            // The buffer is mixed over the background in a bitmap of its own and reaches the
            // screen in one copy. At opacity 128 about half of each shows.
            Bitmap blended(Width(), Height());
            blended.Canvas().Draw(0, 0, *FBackground);
            blended.Canvas().Draw(0, 0, *FBuffer, FOpacity);
            canvas.Draw(0, 0, blended);
        }
    }
    // The focus line goes on the screen canvas and never into the buffer, so PaintFromBuffer is
    // enough to show or remove it.
    if (ShowFocusLine()) {
        UpdateFocusRect();
        auto pen = NewGPPen(ToFXColor(ColorToRGB(ThemeManager->SystemColor->ForeGround()), 255), 2);
        GPDrawRoundedRect(canvas, MakeRoundedRect(FFocusRect, 8), nullptr, pen.get());
    }
    if (!IsReading()) InvalidateControlsAbove();
    if (OnPaint) OnPaint(this);
}

void FXWindowsControl::UpdateFocusRect() {
    RECT r = ClientRect();
    FFocusRect = RECT{r.left, r.top, r.right - 2, r.bottom - 2};
}

void FXWindowsControl::FontUpdate() { Invalidate(); }

void FXWindowsControl::OpenPopupMenu(int X, int Y) {
    if (auto* menu = PopupMenu()) menu->PopupAtPoint(ClientToScreen(POINT{X, Y}));
}

// Heights are rounded, not cut: a height of -12 scaled by 1.25 becomes -15.
void FXWindowsControl::ScaleChanged(float Scaling) {
    FTextFont->SetHeight(static_cast<int>(std::lround(FTextFont->Height() * Scaling)));
    FPadding->ScaleChanged(Scaling);
}

// Only ever turns Allowed to false, so the caller must have set it beforehand. A key outside Tab
// and the arrows, or one whose flag is not set, leaves it alone.
void FXWindowsControl::CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState) {
    if (FFocusFlags.Empty()) return;
    FXFocusFlag flag;
    switch (Key) {
    case VK_TAB: flag = FXFocusFlag::CatchTab; break;
    case VK_LEFT: flag = FXFocusFlag::CatchLeft; break;
    case VK_UP: flag = FXFocusFlag::CatchUp; break;
    case VK_RIGHT: flag = FXFocusFlag::CatchRight; break;
    case VK_DOWN: flag = FXFocusFlag::CatchDown; break;
    default: return;
    }
    if (FFocusFlags.Has(flag)) Allowed = false;
}

void FXWindowsControl::InteractionStateChanged(FXControlState) { PaintFromBuffer(); }

// Force runs the change hook even when the state stays the same; with RememberPrevious the
// previous state then equals the current one.
void FXWindowsControl::SetNewInteractionState(FXControlState AState, bool Force, bool RememberPrevious) {
    if (AState == FInteraction && !Force) return;
    if (RememberPrevious) FPreviousInteraction = FInteraction;
    FInteraction = AState;
    InteractionStateChanged(AState);
}

bool FXWindowsControl::ShowFocusLine() const { return FAutoFocusLine && Focused() && FHasEnteredTab && !IsDesigning(); }

LRESULT FXWindowsControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // HTTRANSPARENT makes Windows offer the mouse to the window beneath. At design time the
    // control still takes the mouse.
    if (msg == WM_NCHITTEST && !FHitTest && !IsDesigning()) return HTTRANSPARENT;
    return FXCustomControl::WndProc(msg, wp, lp);
}

void FXWindowsControl::MouseEnter() {
    SetInteraction(FXControlState::Hover);
    FXCustomControl::MouseEnter();
}

void FXWindowsControl::MouseLeave() {
    SetInteraction(FXControlState::None);
    FXCustomControl::MouseLeave();
}

void FXWindowsControl::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    FXCustomControl::MouseDown(Button, Shift, X, Y);
    // Press is reached only from Hover and with the left button. It is set before SetFocus because
    // DoEnter raises the focus line only when the state is not Press, so a click does not look
    // like keyboard entry.
    if (FInteraction == FXControlState::Hover && Button == platform::MouseButton::Left)
        SetInteraction(FXControlState::Press);
    if (FInteraction == FXControlState::Press && !Focused()) SetFocus();
    // A click ends keyboard entry, and the line drawn for it must go from the screen.
    if (FHasEnteredTab) {
        FHasEnteredTab = false;
        if (FAutoFocusLine) PaintFromBuffer();
    }
}

void FXWindowsControl::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    FXCustomControl::MouseUp(Button, Shift, X, Y);
    // The state goes back to Hover before the menu opens, whichever button was released.
    SetInteraction(FXControlState::Hover);
    if (Button == platform::MouseButton::Right) OpenPopupMenu(X, Y);
}

void FXWindowsControl::DoEnter() {
    FXCustomControl::DoEnter();
    if (FAutoFocusLine && FInteraction != FXControlState::Press) {
        FHasEnteredTab = true;
        PaintFromBuffer();
    }
}

void FXWindowsControl::DoExit() {
    if (FAutoFocusLine) {
        FHasEnteredTab = false;
        PaintFromBuffer();
    }
    FXCustomControl::DoExit();
}

void FXWindowsControl::NavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) {
    CatchNavigationKey(Allowed, Key, Shift);
}

void FXWindowsControl::BoundsChanged(bool SizeChanged) {
    FXCustomControl::BoundsChanged(SizeChanged);
    if (SizeChanged) Invalidate();
}

void FXWindowsControl::EnabledChanged() {
    FXCustomControl::EnabledChanged();
    if (FBufferedComponent) {
        // The theme is updated before the render below, so the buffer is painted after the new
        // enabled state has been taken in.
        if (auto* themed = dynamic_cast<FXControl*>(this)) themed->UpdateTheme(false);
    }
    Invalidate();
}

void FXWindowsControl::ChangeScale(int M, int D) {
    FXCustomControl::ChangeScale(M, D);
    // The scale is M / D, so M = 120 and D = 96 give 1.25. A zero divisor or an unchanged scale
    // skips the work.
    if (D != 0 && M != D) {
        ScaleChanged(static_cast<float>(M) / static_cast<float>(D));
        Invalidate();
    }
}

void FXBufferGraphicControl::SetPopupMenu(FXContextMenu* Value) { FPopupMenu.Reset(Value); }

FXBufferGraphicControl::FXBufferGraphicControl(platform::Component* AOwner)
    : platform::GraphicControl(AOwner), FBuffer(std::make_unique<Bitmap>()) {
    ResizeBuffer();
}

FXBufferGraphicControl::~FXBufferGraphicControl() { MarkDestroying(); }

void FXBufferGraphicControl::ResizeBuffer() {
    int w = std::max(0, Width()), h = std::max(0, Height());
    if (FBuffer->Width() != w || FBuffer->Height() != h) FBuffer->SetSize(w, h);
}

// Unlike the windowed base, this does not clear the buffer, so PaintBuffer has to cover all of it
// itself.
void FXBufferGraphicControl::Invalidate() {
    platform::GraphicControl::Invalidate();
    if (Parent()) {
        ResizeBuffer();
        PaintBuffer();
    }
}

void FXBufferGraphicControl::PaintBuffer() {
    if (OnPaintBuffer) OnPaintBuffer(this);
}

void FXBufferGraphicControl::Paint() {
    Canvas().Draw(0, 0, *FBuffer);
    if (!IsReading()) InvalidateControlsAbove();
    if (OnPaint) OnPaint(this);
}

// No index is compared here: each overlapping transparent windowed sibling renders again. The
// windowed counterpart looks only for windowed siblings, so the two do not call each other in a
// circle.
void FXBufferGraphicControl::InvalidateControlsAbove() {
    if (!Parent()) return;
    for (auto* sibling : std::vector<platform::Control*>(Parent()->Controls())) {
        auto* w = dynamic_cast<FXWindowsControl*>(sibling);
        if (w && w->Transparent() && platform::Overlaps(BoundsRect(), w->BoundsRect())) w->Invalidate();
    }
}

void FXBufferGraphicControl::Loaded() {
    platform::GraphicControl::Loaded();
    AfterLoaded();
}

void FXBufferGraphicControl::BoundsChanged(bool SizeChanged) {
    platform::GraphicControl::BoundsChanged(SizeChanged);
    if (SizeChanged) Invalidate();
}

// Stores the old and new state before the hook runs, so an override can compare both. The hook is
// empty here, so a subclass must ask for its own repaint.
void FXBufferGraphicControl::SetInteraction(FXControlState AState) {
    if (AState == FInteraction) return;
    FPreviousInteraction = FInteraction;
    FInteraction = AState;
    InteractionStateChanged(AState);
}

void FXBufferGraphicControl::MouseEnter() {
    SetInteraction(FXControlState::Hover);
    if (OnMouseEnter) OnMouseEnter(this);
}

void FXBufferGraphicControl::MouseLeave() {
    // The popup menu resets its pressed item on this: leaving reports an enter, never a leave.
    SetInteraction(FXControlState::None);
    if (OnMouseEnter) OnMouseEnter(this);
}

void FXBufferGraphicControl::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    platform::GraphicControl::MouseDown(Button, Shift, X, Y);
    if (FInteraction == FXControlState::Hover && Button == platform::MouseButton::Left)
        SetInteraction(FXControlState::Press);
}

void FXBufferGraphicControl::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    platform::GraphicControl::MouseUp(Button, Shift, X, Y);
    SetInteraction(FXControlState::Hover);
    // The point is in the control's coordinates, and the menu is handed screen coordinates.
    if (auto* menu = PopupMenu(); menu && Button == platform::MouseButton::Right)
        menu->PopupAtPoint(ClientToScreen(POINT{X, Y}));
}

} // namespace orva
