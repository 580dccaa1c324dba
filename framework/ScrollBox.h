#pragma once
// A scroll box whose scroll bars are two framework scroll bars along its right and bottom edges.
// It computes the ranges from its children, scrolls by moving them, scrolls smoothly with the
// mouse wheel and brings a focused child into view.
#include "framework/Colors.h"
#include "framework/FXControl.h"
#include "framework/Scrollbar.h"
#include "platform/ScrollBox.h"
#include "platform/Timer.h"
#include <memory>

namespace orva {

class FXScrollBox;

class FXScrollBoxScrollBar : public FXScrollbar {
public:
    using FXScrollbar::FXScrollbar;
    // Sets Max from the children of the box the bar lies in, and shows the bar when it has a range.
    void CalcAutoRange();

protected:
    void PaintBuffer() override;
};

class FXScrollBox : public platform::ScrollBox, public FXControl {
public:
    explicit FXScrollBox(platform::Component* AOwner);
    ~FXScrollBox() override;

    // FXControl
    bool IsContainer() override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override;

    FXCompleteColorSets& CustomColors() noexcept { return *FCustomColors; }
    FXBackgroundColor BackgroundColor() const noexcept { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor Value);
    int ScrollExtendX() const noexcept { return FExtendX; }
    void SetScrollExtendX(int Value);
    int ScrollExtendY() const noexcept { return FExtendY; }
    void SetScrollExtendY(int Value);
    bool ScrollbarEnableVertical() const noexcept { return FEnableVertical; }
    void SetScrollbarEnableVertical(bool Value);
    bool ScrollbarEnableHorizontal() const noexcept { return FEnableHorizontal; }
    void SetScrollbarEnableHorizontal(bool Value);
    int ScrollSpeed() const noexcept { return FScrollSpeed; }
    void SetScrollSpeed(int Value) noexcept { FScrollSpeed = Value; }
    bool Animation() const noexcept { return FAnimation; }
    void SetAnimation(bool Value) noexcept { FAnimation = Value; }
    FXScrollBoxScrollBar* ScrollBarVert() const noexcept { return FVertScroll; }
    FXScrollBoxScrollBar* ScrollBarHorz() const noexcept { return FHorzScroll; }

    // Removes and frees every child except the two bars, the last first.
    void DestroyAll();
    // Whether a smooth scroll is under way, and one of its steps as the timer runs it.
    bool SmoothScrolling() const;
    void SmoothScrollTick();

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    RECT AlignArea() override;
    bool MouseWheel(platform::ShiftState Shift, int Delta, bool Horizontal, POINT ScreenPoint) override;
    void ScrollInView(const RECT& Bounds) override;
    void Loaded() override;
    void DescendantFocused(platform::WinControl* Control) override;

private:
    void UpdateColors();
    void PlaceBars();
    void BarChanged(platform::Control* Sender);
    // The client area without the visible bars: the part the contents show in.
    RECT ContentRect() const;

    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    int FScrollSpeed = 25;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    FXScrollBoxScrollBar* FVertScroll = nullptr;
    FXScrollBoxScrollBar* FHorzScroll = nullptr;
    bool FEnableVertical = true;
    bool FEnableHorizontal = true;
    int FPosX = 0, FPosY = 0;
    int FExtendX = 0, FExtendY = 100;
    std::unique_ptr<platform::Timer> FAnim;
    int FAnimX = 0, FAnimY = 0;
    bool FAnimation = true;
    bool FPlacing = false;
};

} // namespace orva
