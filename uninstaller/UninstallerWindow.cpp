#include "uninstaller/UninstallerWindow.h"

#include "animation/TavAnimations.h"
#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/Panels.h"
#include "framework/Progress.h"
#include "framework/TextBox.h"
#include "legacy-visual/Panels.h"
#include "utilities/Paths.h"

namespace uninstaller {

namespace {
constexpr int kClientWidth = 734;
constexpr int kClientHeight = 461;
constexpr int kTitleBarHeight = 22;

// The designed texts carry one "%S" for the application's name.
std::wstring FormatName(std::wstring Pattern) {
    const auto at = Pattern.find(L"%S");
    if (at != std::wstring::npos) Pattern.replace(at, 2, AppOptions.AppName);
    return Pattern;
}
} // namespace

TUninstaller::TUninstaller(platform::Component* AOwner)
    : orva::FXForm(AOwner), UninstallTick(std::make_unique<platform::Timer>(1000, false)),
      FSlideToken(std::make_shared<int>(0)) {
    SetCaption(L"%S Uninstaller");
    SetBorderStyle(platform::BorderStyle::Single);
    SetBorderIcons(platform::biSystemMenu);
    SetPosition(platform::FormPosition::ScreenCenter);
    orva::FXForm::Font().SetName(L"Segoe UI");
    orva::FXForm::Font().SetHeight(-16);
    // The client area takes its size before the anchored buttons are placed in it, and with the
    // custom title bar already in the caption's place.
    SetUpTitleBar();
    SetClientSize(kClientWidth, kClientHeight);
    BuildFrame();
    BuildWelcomePage();
    BuildProcessesPage();
    BuildUninstallPage();
    BuildSuccessPage();
    BuildFailPage();
    UninstallTick->OnTimer = [] { UninstallTickTimer(); };
    OnCloseQuery = [this](platform::Form* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    UpdateTheme(true);
    ScaleToWindowDpi();
    View = this;
    FormCreate();
}

TUninstaller::~TUninstaller() {
    FSlideToken.reset();
    if (View == this) View = nullptr;
}

void TUninstaller::SetUpTitleBar() {
    TitleBarPanel1 = TitleBarControl();
    if (!TitleBarPanel1) return;
    TitleBarPanel1->SetAlign(platform::Align::Top);
    TitleBarPanel1->SetHeight(kTitleBarHeight);
    auto& bar = CustomTitleBar();
    bar.SystemButtons = false;
    bar.SystemColors = false;
    bar.SystemHeight = false;
    bar.SetHeight(kTitleBarHeight);
    bar.SetControl(TitleBarPanel1);
    bar.SetEnabled(true);
}

void TUninstaller::FormCreate() {
    SetCaption(FormatName(Caption()));
    Program_Title->SetText(FormatName(Program_Title->Text()));
    Option_RemoveProgramData->SetVisible(AppOptions.Folders.Data && AppOptions.Folders.Data->IsFolder());
    Option_RemoveProgramData->SetChecked(AppOptions.RemoveProgramData);
    GoToPage(StartPage);
}

void TUninstaller::GoToPage(std::uint8_t t) {
    if (t == 0) return;
    if (t == 3 && AppRunning()) {
        Process_Name->SetText(tav::ExtractFileName(AppOptions.ExeLocation));
        GoToPage(2);
        return;
    }
    if (t == 1) Option_RemoveProgramData->SetChecked(AppOptions.RemoveProgramData);
    if (t == 3) {
        AppOptions.RemoveProgramData = Option_RemoveProgramData->Checked();
        UninstallTick->SetEnabled(true);
    }
    tav::CPanel* previous = PageByTag(CurrentPage);
    tav::CPanel* page = PageByTag(t);
    CurrentPage = t;
    Navigation_Uninstall->SetVisible(t == 1 || t == 2);
    Navigation_Close->SetVisible(t == 4 || t == 5);
    StartAnimation(page, previous);
    FocusNavigation();
}

tav::CPanel* TUninstaller::PageByTag(std::uint8_t Tag) const {
    for (auto* c : Panels_Container->Controls())
        if (auto* page = dynamic_cast<tav::CPanel*>(c); page && page->Tag() == Tag) return page;
    return nullptr;
}

// The keyboard follows the page: the visible navigation button takes the focus, so Enter goes on.
void TUninstaller::FocusNavigation() {
    orva::FXButton* button = Navigation_Uninstall->Visible() ? Navigation_Uninstall
                             : Navigation_Close->Visible()   ? Navigation_Close
                                                             : nullptr;
    if (button) SetActiveControl(button);
}

std::uint8_t TUninstaller::NextPage(std::uint8_t p) {
    if (p == 1) return 3;
    if (p == 2) return AppRunning() ? 0 : 3;
    return static_cast<std::uint8_t>(p + 1);
}

void TUninstaller::NavClicker(platform::Control* Sender) {
    if (Sender->Tag() == 2) GoToPage(NextPage(CurrentPage));
    else if (Sender->Tag() == 3) Close();
}

void TUninstaller::StartAnimation(tav::CPanel* NewPage, tav::CPanel* PreviousPage) {
    if (!NewPage) return;
    NewPage->BringToFront();
    NewPage->Show();
    const int width = Panels_Container->Width();
    NewPage->Margins().SetLeft(width);
    std::weak_ptr<int> alive = FSlideToken;
    auto* slide = new tav::TIntAni(
        true, tav::akIn, tav::afkSine, width, -width,
        [alive, NewPage](std::int32_t Value) {
            if (!alive.expired()) NewPage->Margins().SetLeft(Value);
        },
        [alive, NewPage, PreviousPage] {
            if (alive.expired()) return;
            NewPage->Margins().SetLeft(0);
            if (PreviousPage && PreviousPage != NewPage) PreviousPage->Hide();
        });
    slide->SetDuration(100);
    slide->SetStep(20);
    slide->Start();
}

bool TUninstaller::PreTranslateMessage(MSG& Msg) {
    if (Msg.message != WM_KEYDOWN || Msg.wParam != VK_ESCAPE || !Navigation_Close->Visible()) return false;
    Close();
    return true;
}

// A failure that says why (a refused report, an unreadable manifest) shows that instead of the
// general advice, which would send the user to retry what can never succeed.
void TUninstaller::ShowResultPage(bool failed) {
    if (failed && !FailureReason().empty()) {
        Fail_Text->Font().SetHeight(20);
        Fail_Text->SetText(FailureReason());
    }
    GoToPage(failed ? 5 : 4);
}

void TUninstaller::SetProgress(int percent) { Uninstall_Progress->SetValue(static_cast<float>(percent)); }

void TUninstaller::StopTimer() { UninstallTick->SetEnabled(false); }

void TUninstaller::FormCloseQuery(platform::Form*, bool& CanClose) {
    CanClose = true;
    if (IsClosing) return;
    IsClosing = true;
    // The steps still to come do not run: what a later start needs to finish the uninstall goes
    // last, so it is still there.
    UninstallTick->SetEnabled(false);
    CloseApp();
}

} // namespace uninstaller
