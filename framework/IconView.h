/*
 * Declares a control that owns its colour sets and icon selection and caches the rectangles and
 * colours its painting reads.
 */
#pragma once
// Shows one icon selection (normally one or more layered glyphs of the icon font) as a square
// scaled to the control and aligned inside it, in the theme's foreground colour.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include <memory>

namespace orva {

// The setters for scale and layout refresh the cached rectangles. CustomColors and Image hand out
// references to the owned objects, so changes made through them do not pass through SetImage or
// the other setters here.
class FXIconView : public FXWindowsControl, public FXControl {
public:
    explicit FXIconView(platform::Component* AOwner);
    ~FXIconView() override;

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    // Reports the resolved background even while the view is transparent and paints none itself.
    TColor Background() override { return FDrawColors->BackGround(); }

    FXColorSets& CustomColors() { return *FCustomColors; }
    FXIconSelect& Image() { return *FImage; }
    void SetImage(const FXIconSelect& Value);
    double Scale() const noexcept { return FScale; }
    void SetScale(double Value);
    FXLayout LayoutHorizontal() const noexcept { return FHorzLayout; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const noexcept { return FVertLayout; }
    void SetLayoutVertical(FXLayout Value);

    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    RECT IconRectangle() const noexcept { return IconRect; }

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void Resize() override;
    void InteractionStateChanged(FXControlState AState) override;
    void PaintBuffer() override;

private:
    void UpdateColors();
    void UpdateRects();

    // Both are in client coordinates and stay empty until UpdateRects first runs.
    RECT DrawRect{}, IconRect{};
    std::unique_ptr<FXColorSets> FCustomColors;
    // The result of UpdateColors; FCustomColors is one of its inputs, and painting reads just this
    // set.
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXIconSelect> FImage;
    // At 1.0 the icon fills the shorter side of the client area.
    double FScale = 1.0;
    FXLayout FHorzLayout = FXLayout::Center;
    FXLayout FVertLayout = FXLayout::Center;
};

} // namespace orva
