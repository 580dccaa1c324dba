#pragma once
// The custom title bar: the form draws its own caption area through a title-bar panel, in
// colours the application chooses, instead of the system's caption.
#include "platform/GraphicControl.h"
#include <vector>

namespace platform {

class Form;
class TitleBarPanel;

class CustomTitleBar {
public:
    explicit CustomTitleBar(Form& form) : form_(form) {}

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    int Height() const noexcept { return height_; }
    void SetHeight(int h);
    TitleBarPanel* Control() const noexcept { return control_; }
    void SetControl(TitleBarPanel* panel);
    // Left to the system (unused here: the panel always draws its own buttons and colours).
    bool SystemButtons = true;
    bool SystemColors = true;
    bool SystemHeight = true;
    bool ShowCaption = true;

    int BackgroundColor = 0xFFFFFF, ForegroundColor = 0;
    int InactiveBackgroundColor = 0xFFFFFF, InactiveForegroundColor = 0x808080;
    int ButtonBackgroundColor = 0xFFFFFF, ButtonForegroundColor = 0;
    int ButtonHoverBackgroundColor = 0xE5E5E5, ButtonHoverForegroundColor = 0;
    int ButtonPressedBackgroundColor = 0xCCCCCC, ButtonPressedForegroundColor = 0;
    int ButtonInactiveBackgroundColor = 0xFFFFFF, ButtonInactiveForegroundColor = 0x808080;
    // Repaints the panel after colours changed.
    void Invalidate();

private:
    Form& form_;
    bool enabled_ = false;
    int height_ = 32;
    TitleBarPanel* control_ = nullptr;
};

enum class CaptionButton { None, Minimize, Maximize, Close };

// Draws the caption and the minimise, maximise and close buttons of a custom title bar.
class TitleBarPanel : public GraphicControl {
public:
    explicit TitleBarPanel(Component* owner);
    // The caption button at a point of the panel.
    CaptionButton ButtonAt(POINT p) const;
    RECT ButtonRect(CaptionButton b) const;

    // A reader meets the caption buttons as push buttons, left to right, named as the system
    // names its own.
    int AccessibleItemCount() const override;
    AccessibleDescription DescribeAccessibleItem(int index) const override;
    RECT AccessibleItemBounds(int index) const override;
    bool DoAccessibleItemAction(int index) override;

protected:
    void Paint() override;
    void DescribeAccessible(AccessibleDescription& d) const override;
    void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
    void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
    void MouseMove(ShiftState shift, int x, int y) override;
    void MouseLeave() override;

private:
    Form* OwnerForm() const;
    // The buttons the bar shows, left to right.
    std::vector<CaptionButton> ShownButtons() const;
    void Perform(CaptionButton b);
    void DrawButton(CaptionButton b, const CustomTitleBar& bar, bool active);
    void SetHot(CaptionButton b);

    CaptionButton hot_ = CaptionButton::None;
    CaptionButton pressed_ = CaptionButton::None;
};

} // namespace platform
