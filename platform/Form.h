#pragma once
// A top-level window (or a sheet placed on another form) with border styles, modal showing,
// alpha blending, the custom title bar and tab navigation between its controls.
#include "platform/Application.h"
#include "platform/TitleBar.h"
#include "platform/WinControl.h"
#include <functional>
#include <memory>

namespace platform {

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class WindowState { Normal, Minimized, Maximized };
enum class FormPosition { Designed, ScreenCenter };
enum BorderIconFlag : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using BorderIcons = unsigned;
enum class CloseAction { None, Hide, Free, Minimize };
enum class FormStyle { Normal, StayOnTop };

// Modal results.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
              mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12,
              mrNoToAll = 13, mrYesToAll = 14;

class Form : public WinControl, public FormBase {
public:
    explicit Form(Component* owner);
    ~Form() override;

    HWND FormHandle() const noexcept override;
    Form* AsForm() noexcept override { return this; }
    void ShowForm() override { Show(); }
    void Show();
    void Hide();
    // Asks CloseQuery; a modal form then ends with mrCancel, another one hides (the main form
    // ends the application).
    void Close();
    // Shows the form and runs messages until ModalResult is set; the other windows are disabled.
    int ShowModal();
    bool IsModal() const noexcept { return modal_; }
    int ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(int r) noexcept { modalResult_ = r; }

    const std::wstring& Caption() const noexcept { return Text(); }
    void SetCaption(const std::wstring& c) { SetText(c); }
    platform::BorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(platform::BorderStyle s);
    platform::BorderIcons BorderIcons() const noexcept { return borderIcons_; }
    void SetBorderIcons(platform::BorderIcons icons);
    FormPosition Position() const noexcept { return position_; }
    void SetPosition(FormPosition p) noexcept { position_ = p; }
    platform::WindowState WindowState() const noexcept { return windowState_; }
    void SetWindowState(platform::WindowState s);

    bool AlphaBlend() const noexcept { return alphaBlend_; }
    void SetAlphaBlend(bool v);
    BYTE AlphaBlendValue() const noexcept { return alphaValue_; }
    void SetAlphaBlendValue(BYTE v);
    // Pixels of exactly TransparentColorValue (0x00BBGGRR) are left out of the window.
    bool TransparentColor() const noexcept { return transparentColor_; }
    void SetTransparentColor(bool v);
    int TransparentColorValue() const noexcept { return transparentColorValue_; }
    void SetTransparentColorValue(int color);
    // The window this one stays above and hands the activation back to when it hides.
    void SetOwnerWindow(HWND owner);
    platform::FormStyle FormStyle() const noexcept { return formStyle_; }
    void SetFormStyle(platform::FormStyle s);

    platform::CustomTitleBar& CustomTitleBar() noexcept { return titleBar_; }
    // The title-bar panel's area in client coordinates, empty when the custom title bar is off.
    RECT TitleBarRect() const;

    WinControl* ActiveControl() const noexcept { return activeControl_; }
    void SetActiveControl(WinControl* c);
    // Moves the focus to the next (or previous) tab stop after `current`, wrapping around.
    void SelectNext(WinControl* current, bool forward);
    RECT ClientRect() const override;
    // Sizes the window so that its client area (below a custom title bar too) has this size.
    void SetClientSize(int width, int height);
    void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
    // The window's pixels per inch (96 before it exists).
    int Dpi() const noexcept { return dpi_; }
    // Scales the controls, the title bar and the client area from the pixels per inch they were
    // laid out for (96 at first) to the window's; creates the window when needed.
    void ScaleToWindowDpi();
    // The pixels per inch the controls' bounds are laid out for now (96 until scaled).
    int LayoutDpi() const noexcept { return layoutDpi_; }
    POINT ClientToScreen(POINT p) const override;
    RECT MonitorBounds();

    NotifyEvent OnShow, OnHide, OnActivate, OnDeactivate;
    std::function<void(Form* sender, CloseAction& action)> OnClose;
    std::function<void(Form* sender, bool& canClose)> OnCloseQuery;

    // The custom title bar's settings changed: the frame and the panel follow.
    void TitleBarChanged();
    // Used by windowed controls when they receive the focus.
    void ControlFocused(WinControl* c) noexcept { activeControl_ = c; }

protected:
    void DescribeAccessible(AccessibleDescription& d) const override;
    void GetCreateParams(CreateParams& p) override;
    void CreateWindowHandle() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void VisibleChanged() override;
    virtual bool CloseQuery();
    // After the form was shown.
    virtual void DoShow();
    virtual void Activated(bool active);
    virtual void GetMinMaxInfo(MINMAXINFO& info);
    virtual void ColorizationChanged() {}
    virtual void DpiChanged(int newDpi, int oldDpi, const RECT& suggested);
    // Frame sizes around the client area for the current style.
    RECT FrameInsets() const;
    void ApplyStyle();
    void ApplyAlpha();

private:
    LRESULT HitTest(LPARAM lp);
    void CenterOnScreen();
    void CollectTabStops(WinControl* root, std::vector<WinControl*>& out);

    platform::CustomTitleBar titleBar_;
    platform::BorderStyle borderStyle_ = platform::BorderStyle::Sizeable;
    platform::BorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    FormPosition position_ = FormPosition::Designed;
    platform::WindowState windowState_ = platform::WindowState::Normal;
    bool alphaBlend_ = false;
    BYTE alphaValue_ = 255;
    bool transparentColor_ = false;
    int transparentColorValue_ = 0;
    platform::FormStyle formStyle_ = platform::FormStyle::Normal;
    bool modal_ = false;
    int modalResult_ = mrNone;
    bool shownOnce_ = false;
    WinControl* activeControl_ = nullptr;
    int dpi_ = 96;
    int layoutDpi_ = 96;
};

} // namespace platform
