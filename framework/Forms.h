#pragma once
// The base of every top-level window: theme application with a colour fade, the custom title
// bar in the theme's colours, the smoke sheet over the client area while something modal runs
// on top, slight translucency, full screen, window-update lock, move and size broadcasts.
#include "animation/OrvaAnimations.h"
#include "framework/Colors.h"
#include "framework/FXControl.h"
#include "platform/Form.h"
#include <functional>
#include <memory>

namespace orva {

using FXThemeChange =
    std::function<void(platform::Control* Sender, FXThemeType ThemeChange, bool DarkTheme, TColor Accent)>;
using FXFormProcedure = platform::NotifyEvent;

// Sent to every control of a form after it moved / was resized; the long parameter is the form.
constexpr UINT FM_FORMMOVED = 1537;
constexpr UINT FM_FORMRESIZED = 1538;

class FXForm : public platform::Form, public FXControl {
public:
    explicit FXForm(platform::Component* aOwner);
    // The form of a program that has no stored form to read; it too runs InitForm.
    FXForm(platform::Component* aOwner, int Dummy);
    ~FXForm() override;

    void InitForm();

    bool IsContainer() override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    bool IsResizable() const;
    int GetTitlebarHeight() const;
    // Colours the custom title bar for a background and a foreground colour.
    void ApplyTitleBarColors(TColor Background, TColor Foreground);

    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    platform::Font& Font() { return FFont; }
    bool AllowThemeChangeAnimation() const noexcept { return FAllowThemeChangeAnim; }
    void SetAllowThemeChangeAnimation(bool Value) noexcept { FAllowThemeChangeAnim = Value; }
    bool MicaEffect() const noexcept { return FMicaEffect; }
    void SetMicaEffect(bool Value);
    bool SmokeEffect() const noexcept { return FSmokeEffect; }
    void SetSmokeEffect(bool Value);
    bool FullScreen() const noexcept { return FFullScreen; }
    void SetFullScreen(bool Value);
    bool WindowUpdateLocked() const noexcept { return FWindowUpdateLock; }
    void SetWindowUpdateLocked(bool Value);
    // The sheet laid over the client area by SmokeEffect.
    platform::Form* SmokeSheet() const noexcept { return Smoke; }
    platform::TitleBarPanel* TitleBarControl() const noexcept { return TTlCtrl; }
    bool TitlebarInitialized() const noexcept { return FTitlebarInitialized; }

    FXThemeChange OnThemeChange;
    FXFormProcedure OnMove;

protected:
    void DoShow() override;
    void Activated(bool Active) override;
    void GetMinMaxInfo(MINMAXINFO& Info) override;
    void ColorizationChanged() override;
    void Moved() override;
    void Resize() override;

private:
    struct Members {};
    FXForm(platform::Component* aOwner, Members);
    void CreateSmokeSheet();
    void StartColorFade(TColor PrevColor, TColor NewColor);
    void StopAnimation(std::unique_ptr<TIntAni>& Animation);

    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    platform::Font FFont;
    bool FWindowUpdateLock = false;
    bool FFullScreen = false;
    RECT FRestoredPosition{};
    platform::BorderStyle FRestoredBorder = platform::BorderStyle::Sizeable;
    bool FMicaEffect = false;
    bool FSmokeEffect = false;
    bool FAllowThemeChangeAnim = false;
    bool FTitlebarInitialized = false;
    bool FEnableTitlebar = false;
    platform::TitleBarPanel* TTlCtrl = nullptr;
    platform::Form* Smoke = nullptr;
    std::unique_ptr<TIntAni> SmokeAnimation;
    // The running colour fade frees itself; renewing this ends it at its next step unseen.
    base::Liveness ThemeFade;
};

} // namespace orva
