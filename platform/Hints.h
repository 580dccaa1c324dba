#pragma once
// Hint windows: the application's hint window class, and showing a control's hint under the pointer.
#include "platform/WinControl.h"
#include <functional>
#include <memory>

namespace platform {

class HintWindow : public WinControl {
public:
    explicit HintWindow(Component* owner);
    // The window rectangle (at 0, 0) that shows `hint` within `maxWidth`.
    virtual RECT CalcHintRect(int maxWidth, const std::wstring& hint, const void* data);
    // Shows the hint at the screen rectangle without taking the focus.
    void ActivateHint(const RECT& screenRect, const std::wstring& hint);
    // A canvas on a screen-compatible memory surface for measuring text.
    platform::Canvas& MeasureCanvas();

protected:
    void GetCreateParams(CreateParams& p) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Paints the frame (the default: the system's).
    virtual bool NcPaint(HDC dc);

private:
    base::UniqueDc measureDc_;
    std::unique_ptr<platform::Canvas> measure_;
};

using HintWindowFactory = std::function<std::unique_ptr<HintWindow>()>;

// Installs the class of hint window used from now on (null: the plain one).
void SetHintWindowClass(HintWindowFactory factory);
// Creates a hint window of the installed class.
std::unique_ptr<HintWindow> CreateHintWindow();
// Shows the hint of `control` near the screen point, when it has one and wants it shown.
void ShowHintFor(Control* control, POINT screen);
// Hides the hint shown for `control` (any hint when null).
void HideHintOf(Control* control);
// The hint window on screen, null when none is.
HintWindow* ActiveHintWindow();

} // namespace platform
