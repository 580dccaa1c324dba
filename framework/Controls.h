#pragma once
// The two bases of the framework's controls. Both render their whole look into a buffer when
// something changes (Invalidate) and only copy it on screen paints. A transparent windowed
// control starts its buffer from the buffers of the framework controls beneath it (lower
// component index), so soft edges blend with them.
#include "framework/Classes.h"
#include "framework/ContextMenu.h"
#include "framework/Types.h"
#include "platform/Bitmap.h"
#include "platform/GraphicControl.h"
#include "platform/WinControl.h"
#include <memory>
#include <string>
#include <vector>

namespace orva {

// One text a control draws: the rectangle (client coordinates) it has for it, its font, and
// whether it wraps there. The layout check and the fitting of pages read these.
struct FXTextPlacement {
    std::wstring Text;
    RECT Rect{};
    const platform::Font* Font = nullptr;
    bool Wrap = false;
};

// A windowed control that owns a drawing canvas.
class FXCustomControl : public platform::WinControl {
public:
    using platform::WinControl::WinControl;
};

class FXWindowsControl : public FXCustomControl {
public:
    explicit FXWindowsControl(platform::Component* AOwner);
    ~FXWindowsControl() override;

    void Invalidate() override;
    // Re-renders every transparent framework sibling with a higher index that overlaps this one.
    void InvalidateControlsAbove();
    // Returns Default unless the parent is a themed control, whose Background() is used instead.
    TColor GetParentBackgroundColor(TColor Default) const;
    RECT ClientRect() const override;

    platform::Canvas& Buffer() { return FBuffer->Canvas(); }
    const platform::Bitmap& BufferBitmap() const { return *FBuffer; }
    const platform::Bitmap& BackgroundBitmap() const { return *FBackground; }
    // Not owned: reads null once the menu is freed.
    FXContextMenu* PopupMenu() const noexcept { return FPopupMenu.Get(); }
    void SetPopupMenu(FXContextMenu* Value);
    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool Value);
    std::uint8_t Opacity() const noexcept { return FOpacity; }
    void SetOpacity(std::uint8_t Value);
    FXPadding& PaddingFill() noexcept { return *FPadding; }
    platform::Font& Font() noexcept { return *FTextFont; }
    FXFocusFlags FocusFlags() const noexcept { return FFocusFlags; }
    void SetFocusFlags(FXFocusFlags Value) noexcept { FFocusFlags = Value; }
    bool HitTest() const noexcept { return FHitTest; }
    void SetHitTest(bool Value) noexcept { FHitTest = Value; }
    FXControlState Interaction() const noexcept { return FInteraction; }
    FXControlState PreviousInteraction() const noexcept { return FPreviousInteraction; }
    bool HasEnteredTab() const noexcept { return FHasEnteredTab; }

    platform::NotifyEvent OnPaint, OnPaintBuffer;

    // The texts the control draws (none for most); every text it may show, not only the one shown.
    virtual std::vector<FXTextPlacement> DrawnTexts() { return {}; }

protected:
    // Runs inside Invalidate on a buffer already sized and filled with Color(). An override that
    // doesn't call this base version also drops the OnPaintBuffer event.
    virtual void PaintBuffer();
    virtual void DrawBackground(platform::Bitmap& Background);
    // Called after the window handle exists, and again each time the window is created anew.
    virtual void HandleCreated() {}
    virtual void UpdateFocusRect();
    virtual void FontUpdate();
    virtual void OpenPopupMenu(int X, int Y);
    virtual void ScaleChanged(float Scaling);
    virtual void CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift);
    // By default just copies the buffer again; an override whose look depends on the state has to
    // render.
    virtual void InteractionStateChanged(FXControlState AState);

    void FillBufferBackground();
    void ResizeBuffers();
    void ClearBuffer();
    // Force runs the hook even if the state is unchanged; RememberPrevious decides whether the old
    // state is saved.
    void SetNewInteractionState(FXControlState AState, bool Force, bool RememberPrevious);
    void SetInteraction(FXControlState AState) { SetNewInteractionState(AState, false, true); }
    bool ShowFocusLine() const;
    bool IsDestroyingOrOrphan() const { return IsDestroying() || !Parent(); }
    // True until CreateWindowHandle is first entered; FCreated is not reset here when a handle is
    // lost.
    bool Creating() const noexcept { return !FCreated; }
    // Copies the buffer to the screen again, without a new render.
    void PaintFromBuffer() { platform::WinControl::Invalidate(); }

    // Platform hooks.
    void CreateWindowHandle() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    void NavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) override;
    void BoundsChanged(bool SizeChanged) override;
    void EnabledChanged() override;

public:
    void ChangeScale(int M, int D) override;

protected:
    platform::ComponentRef<FXContextMenu> FPopupMenu;
    std::unique_ptr<platform::Bitmap> FBuffer;
    // When false, Invalidate renders nothing, ResizeBuffers leaves the bitmaps alone and Paint
    // skips them.
    bool FBufferedComponent = true;
    RECT FFocusRect{};
    // Turns on the focus line and the tracking of FHasEnteredTab in DoEnter and DoExit.
    bool FAutoFocusLine = false;
    // Set when focus arrives other than by a press, cleared by a mouse press or, with
    // FAutoFocusLine, on losing focus.
    bool FHasEnteredTab = false;
    FXControlState FInteraction = FXControlState::None;
    FXControlState FPreviousInteraction = FXControlState::None;
    bool FCreated = false;
    bool FTransparent = true;
    // From 0 to 255; at 255 Paint skips the blending and doesn't read FBackground.
    std::uint8_t FOpacity = 255;
    // Filled by FillBufferBackground and kept at the size of FBuffer by ResizeBuffers.
    std::unique_ptr<platform::Bitmap> FBackground;
    std::unique_ptr<FXPadding> FPadding;
    std::unique_ptr<platform::Font> FTextFont;
    FXFocusFlags FFocusFlags;
    bool FHitTest = true;
};

class FXBufferGraphicControl : public platform::GraphicControl {
public:
    explicit FXBufferGraphicControl(platform::Component* AOwner);
    ~FXBufferGraphicControl() override;

    void Invalidate() override;
    void InvalidateControlsAbove();
    platform::Canvas& GetCanvas() { return Canvas(); }
    platform::Canvas& Buffer() { return FBuffer->Canvas(); }
    const platform::Bitmap& BufferBitmap() const { return *FBuffer; }
    // Not owned: reads null once the menu is freed.
    FXContextMenu* PopupMenu() const noexcept { return FPopupMenu.Get(); }
    void SetPopupMenu(FXContextMenu* Value);
    FXControlState Interaction() const noexcept { return FInteraction; }
    FXControlState PreviousInteraction() const noexcept { return FPreviousInteraction; }

    platform::NotifyEvent OnPaint, OnPaintBuffer;

protected:
    virtual void PaintBuffer();
    // Runs at the end of Loaded, after the platform's part is done.
    virtual void AfterLoaded() {}
    virtual void InteractionStateChanged(FXControlState) {}
    void ResizeBuffer();
    void SetInteraction(FXControlState AState);

    void Paint() override;
    void Loaded() override;
    void BoundsChanged(bool SizeChanged) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;

    platform::ComponentRef<FXContextMenu> FPopupMenu;
    FXControlState FInteraction = FXControlState::None;
    FXControlState FPreviousInteraction = FXControlState::None;
    std::unique_ptr<platform::Bitmap> FBuffer;
};

} // namespace orva
