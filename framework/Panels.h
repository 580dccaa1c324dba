#pragma once
// The framework's container panel: a platform panel in the theme's colours that can fill itself
// with the background or the interior colour, draw an accent bar at its left edge, and passes
// theme changes on to the framework controls it holds.
#include "framework/Colors.h"
#include "framework/FXControl.h"
#include "framework/Types.h"
#include "platform/Panel.h"
#include <memory>

namespace orva {

class FXPanelBase : public platform::Panel {
public:
    using platform::Panel::Panel;
};

class FXPanel : public FXPanelBase, public FXControl {
public:
    explicit FXPanel(platform::Component* AOwner);
    ~FXPanel() override;

    FXCompleteColorSets& CustomColors() noexcept { return *FCustomColors; }
    FXBackgroundColor BackgroundColor() const noexcept { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor Value);
    bool AccentLine() const noexcept { return FAccentLine; }
    void SetAccentLine(bool Value);
    int AccentLineWidth() const noexcept { return FLineWidth; }
    void SetAccentLineWidth(int Value);
    // The resolved colours the panel draws with.
    const FXCompleteColorSet& DrawColors() const noexcept { return *FDrawColors; }

    bool IsContainer() override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override;

    virtual void DrawAccentLine();
    void ChangeScale(int M, int D) override;

protected:
    void UpdateColors();
    void Loaded() override;
    void Paint() override;
    void Resize() override;

private:
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    bool FAccentLine = false;
    int FLineWidth = 8;
};

} // namespace orva
