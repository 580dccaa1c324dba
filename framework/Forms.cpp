/*
 * Runs a themed top-level window: it resolves the colours, fades the background to them, tints the
 * custom title bar and passes the change to owned controls. Construction ends in UpdateTheme, and
 * the first DoShow finishes the title bar and applies the colours again. UpdateTheme stores the
 * target colours in FDrawColors before a fade starts, since the fade's steps read the foreground
 * from there. The colour fade is dropped by renewing ThemeFade, while the smoke fade is stopped
 * and waited for.
 */
#include "framework/Forms.h"
#include "framework/FXUtilities.h"
#include "framework/ThemeManager.h"
#include "framework/ToolTip.h"

namespace orva {

// By the time InitForm runs, the delegated constructor has finished, so the members are ready and
// an exception from InitForm still runs the destructor. UpdateTheme called from here is FXForm's
// own version, not an override in a derived form.
FXForm::FXForm(platform::Component* aOwner) : FXForm(aOwner, Members{}) { InitForm(); }

FXForm::FXForm(platform::Component* aOwner, int) : FXForm(aOwner, Members{}) { InitForm(); }

FXForm::FXForm(platform::Component* aOwner, Members)
    : platform::Form(aOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_unique<FXColorSet>(*ThemeManager->SystemColorSet, ThemeManager->DarkTheme())) {}

FXForm::~FXForm() {
    // Marked first, so a callback that arrives during teardown sees IsDestroying and leaves the
    // form alone; only then are the two animations ended.
    MarkDestroying();
    ThemeFade.Revoke();
    StopAnimation(SmokeAnimation);
}

void FXForm::StopAnimation(std::unique_ptr<TIntAni>& Animation) {
    if (!Animation) return;
    // The flag goes up before the wait so that the smoke callbacks skip their work, and the object
    // is freed only after the wait.
    Animation->Terminate();
    Animation->WaitFor();
    Animation.reset();
}

void FXForm::InitForm() {
    FFont.SetName(ThemeManager->FormFont());
    FFont.SetHeight(ThemeManager->FormFontHeight());
    SetMicaEffect(true);
    CreateSmokeSheet();
    FAllowThemeChangeAnim = true;
    FTitlebarInitialized = false;
    FEnableTitlebar = WindowsVersionNumber() >= 6.0;
    if (FEnableTitlebar) {
        TTlCtrl = nullptr;
        for (auto* c : Controls())
            if (auto* panel = dynamic_cast<platform::TitleBarPanel*>(c)) { TTlCtrl = panel; break; }
        if (!TTlCtrl) {
            TTlCtrl = new platform::TitleBarPanel(this);
            TTlCtrl->SetParent(this);
        }
        if (!CustomTitleBar().Control()) CustomTitleBar().SetControl(TTlCtrl);
    } else {
        // With no custom bar there is nothing to finish, so DoShow returns early.
        FTitlebarInitialized = true;
    }
    UpdateTheme(true);
}

void FXForm::CreateSmokeSheet() {
    if (Smoke) return;
    Smoke = new platform::Form(nullptr);
    Smoke->SetBorderStyle(platform::BorderStyle::None);
    Smoke->SetBorderIcons(0);
    Smoke->SetCaption(L"");
    Smoke->SetColor(0);
    Smoke->SetAlphaBlend(true);
    Smoke->SetAlphaBlendValue(150);
    Smoke->SetParent(this);
    Smoke->SetWindowState(platform::WindowState::Maximized);
    Smoke->OnCloseQuery = [this](platform::Form*, bool& CanClose) {
        if (FSmokeEffect) CanClose = false;
    };
}

void FXForm::UpdateTheme(bool UpdateChildren) {
    LockUpdates();
    TColor newBackground, newForeground;
    if (FCustomColors->Enabled()) {
        newBackground = CurrentThemeColor(*FCustomColors, FXThemeColorKind::Background);
        newForeground = CurrentThemeColor(*FCustomColors, FXThemeColorKind::Foreground);
    } else {
        newBackground = ThemeManager->SystemColor->BackGround();
        newForeground = ThemeManager->SystemColor->ForeGround();
    }
    FDrawColors->SetBackGround(newBackground);
    FDrawColors->SetForeGround(newForeground);

    const TColor prevColor = Color();
    const FXThemeType change = prevColor != newBackground ? FXThemeType::AppTheme : FXThemeType::Redraw;
    // A fade between equal colours would show nothing, yet repaint the whole window six times
    // (showing the window lands here, while the first page slides in).
    if (Visible() && FAllowThemeChangeAnim && prevColor != newBackground) {
        StartColorFade(prevColor, newBackground);
    } else {
        // Ends a fade still under way, whose next step would otherwise overwrite the colour set
        // here.
        ThemeFade.Renew();
        SetColor(newBackground);
        if (FEnableTitlebar) ApplyTitleBarColors(newBackground, newForeground);
    }

    if (ThemeManager->DarkTheme())
        platform::SetHintWindowClass([] { return std::make_unique<FXDarkTooltip>(nullptr); });
    else
        platform::SetHintWindowClass([] { return std::make_unique<FXLightTooltip>(nullptr); });

    FFont.SetColor(newForeground);
    // Handlers should take the new colours from DrawColors or Background(): while a fade runs,
    // Color() may still hold an earlier shade.
    if (OnThemeChange) OnThemeChange(this, change, ThemeManager->DarkTheme(), ThemeManager->AccentColor());

    if (UpdateChildren) {
        // The list is copied so that a child adding a component during its update cannot
        // invalidate the loop.
        for (auto* c : std::vector<platform::Component*>(OwnedComponents()))
            if (auto* themed = dynamic_cast<FXControl*>(c)) themed->UpdateTheme(UpdateChildren);
    }
    // The lock counts; each fade step takes and releases its own.
    UnlockUpdates();
}

void FXForm::StartColorFade(TColor PrevColor, TColor NewColor) {
    // A fade still running would fight the new one over the colour: it ends at its next step
    // without another callback. Waiting for it instead would stall input and painting.
    ThemeFade.Renew();
    auto* fade = new TIntAni(
        true, akIn, afkLinear, 25, 100,
        [this, PrevColor, NewColor](std::int32_t Value) {
            if (IsDestroying()) return;
            LockUpdates();
            SetColor(MixColors(PrevColor, NewColor, Value));
            if (FEnableTitlebar) ApplyTitleBarColors(Color(), FDrawColors->ForeGround());
            platform::WinControl::Invalidate();
            UnlockUpdates();
        },
        [this, NewColor] {
            if (IsDestroying()) return;
            SetColor(NewColor);
            if (FEnableTitlebar) ApplyTitleBarColors(NewColor, FDrawColors->ForeGround());
        });
    fade->SetDuration(200);
    fade->SetStep(6);
    // The guard must be in place before Start: the form keeps no pointer to this fade, and a later
    // Renew or Revoke reaches it only through the token.
    fade->SetGuard(ThemeFade.Token());
    fade->Start();
}

// Shifts go up for dark colours and down for light ones, with the limit at a channel average of
// 100: 99 gives 30, 100 gives -30. White text averages 255, so e is -30 and h is -15; the hover
// colours use h, the pressed background uses d.
void FXForm::ApplyTitleBarColors(TColor Background, TColor Foreground) {
    const int d = ColorChannelAverage(Background) < 100 ? 30 : -30;
    const int e = ColorChannelAverage(Foreground) < 100 ? 30 : -30;
    const int h = e / 2;
    auto& bar = CustomTitleBar();
    bar.BackgroundColor = bar.InactiveBackgroundColor = Background;
    bar.ButtonBackgroundColor = bar.ButtonInactiveBackgroundColor = Background;
    bar.ButtonHoverBackgroundColor = AdjustColorChannels(Background, h);
    bar.ButtonPressedBackgroundColor = AdjustColorChannels(Background, d);
    bar.ForegroundColor = bar.ButtonForegroundColor = Foreground;
    bar.ButtonHoverForegroundColor = AdjustColorChannels(Foreground, h);
    const TColor faded = AdjustColorChannels(Foreground, e);
    bar.InactiveForegroundColor = bar.ButtonInactiveForegroundColor = bar.ButtonPressedForegroundColor = faded;
    bar.Invalidate();
}

bool FXForm::IsResizable() const {
    return BorderStyle() == platform::BorderStyle::Sizeable || BorderStyle() == platform::BorderStyle::SizeToolWin;
}

int FXForm::GetTitlebarHeight() const {
    int height = 0;
    for (auto* c : Controls())
        if (dynamic_cast<platform::TitleBarPanel*>(c)) height = c->Height();
    return height;
}

void FXForm::SetMicaEffect(bool Value) {
    FMicaEffect = Value;
    SetAlphaBlend(Value);
    // 251 of 255 leaves the window about 98 percent opaque.
    if (Value) SetAlphaBlendValue(251);
}

void FXForm::SetFullScreen(bool Value) {
    // A repeated true must stop here, or the full-screen bounds and the missing border would be
    // saved as the state to restore.
    if (Value == FFullScreen) return;
    FFullScreen = Value;
    if (Value) {
        FRestoredPosition = BoundsRect();
        FRestoredBorder = BorderStyle();
        CustomTitleBar().SetEnabled(false);
        SetBorderStyle(platform::BorderStyle::None);
        SetBoundsRect(MonitorBounds());
    } else {
        if (FEnableTitlebar && FTitlebarInitialized) CustomTitleBar().SetEnabled(true);
        SetBorderStyle(FRestoredBorder);
        SetBoundsRect(FRestoredPosition);
    }
}

void FXForm::SetWindowUpdateLocked(bool Value) {
    if (Value == FWindowUpdateLock) return;
    FWindowUpdateLock = Value;
    if (Value) LockUpdates(); else UnlockUpdates();
}

void FXForm::SetSmokeEffect(bool Value) {
    FSmokeEffect = Value;
    // Ends a fade-out in progress, which could otherwise lower the alpha or hide the sheet after
    // it is shown again.
    StopAnimation(SmokeAnimation);
    if (Value) {
        Smoke->BringToFront();
        Smoke->Show();
        Smoke->SetAlphaBlendValue(150);
        return;
    }
    const int alpha = Smoke->AlphaBlendValue();
    SmokeAnimation = std::make_unique<TIntAni>();
    TIntAni* fade = SmokeAnimation.get();
    fade->SetAniKind(akIn);
    fade->SetAniFunctionKind(afkLinear);
    fade->SetStartValue(alpha);
    // Runs from the present alpha down to zero: at 150 the start is 150 and the change -150.
    fade->SetDeltaValue(-alpha);
    fade->SetDuration(100);
    fade->SetOnSync([this, fade](std::int32_t Value) {
        if (!fade->Terminated() && !IsDestroying()) Smoke->SetAlphaBlendValue(static_cast<BYTE>(Value));
    });
    fade->SetOnDone([this, fade] {
        if (!fade->Terminated() && !IsDestroying()) Smoke->Hide();
    });
    fade->Start();
}

void FXForm::DoShow() {
    platform::Form::DoShow();
    // Only the first show with a title bar panel gets past this; UpdateTheme then colours the bar
    // just set up, without going through the children.
    if (FTitlebarInitialized || !TTlCtrl) return;
    auto& bar = CustomTitleBar();
    bar.SystemButtons = false;
    bar.SystemColors = false;
    bar.SystemHeight = false;
    bar.SetHeight(TTlCtrl->Height());
    bar.SetControl(TTlCtrl);
    bar.SetEnabled(true);
    FTitlebarInitialized = true;
    UpdateTheme(false);
}

void FXForm::Activated(bool Active) {
    platform::Form::Activated(Active);
    // Keyboard input must not reach the form's controls under the sheet.
    if (Active && FSmokeEffect && Smoke && Smoke->Visible()) Smoke->SetFocus();
}

void FXForm::GetMinMaxInfo(MINMAXINFO& Info) {
    platform::Form::GetMinMaxInfo(Info);
    if (!FSmokeEffect) return;
    // Equal minimum and maximum pin the window to its present size while the sheet is up; at 800
    // by 600 both limits are 800 by 600.
    Info.ptMinTrackSize = POINT{Width(), Height()};
    Info.ptMaxTrackSize = POINT{Width(), Height()};
}

void FXForm::ColorizationChanged() {
    // Settings are reread first, because UpdateTheme takes its colours from ThemeManager.
    ThemeManager->MeasuredUpdateSettings();
    UpdateTheme(true);
}

void FXForm::Moved() {
    platform::Form::Moved();
    if (OnMove) OnMove(this);
    // The parameter holds an FXForm pointer; a receiver must cast it back to exactly that type,
    // since the FXControl part of the object may lie at another address.
    Broadcast(FM_FORMMOVED, 0, reinterpret_cast<LPARAM>(this));
}

void FXForm::Resize() {
    platform::Form::Resize();
    Broadcast(FM_FORMRESIZED, 0, reinterpret_cast<LPARAM>(this));
}

} // namespace orva
