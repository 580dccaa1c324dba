// The wizard window's behaviour: creation, pages and their order, the slide, the settings
// page's checks, the timed install, closing and the keyboard.
#include "installer/Installer.h"
#include "animation/TavAnimations.h"
#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/Edit.h"
#include "framework/Panels.h"
#include "framework/Progress.h"
#include "framework/RadioButton.h"
#include "framework/TextBox.h"
#include "framework/ThemeManager.h"
#include "installer/InstallFolderCheck.h"
#include "installer/MainUnit.h"
#include "installer/PackageData.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"
#include "platform/RichEdit.h"
#include "shared/PhaseTimes.h"
#include "shared/RunLog.h"
#include "utilities/Paths.h"
#include "utilities/TestHooks.h"
#include "utilities/TextFunctions.h"
#include "utilities/Utf8.h"
#include <cmath>

namespace installer {

// Drives the wizard window from its creation through the page changes and the install to the exit
// status. Button clicks become page moves: Step asks NextPage or PreviousPage for a number, passes
// over pages that are not allowed and hands the result to ShowPage, where 0 means stay. Showing
// page 7 enables a timer whose ticks run the install steps one by one until Finish shows the
// result page. Calls that can end the program return a TProgramEnd, and EndWhenAsked stores its
// status before closing. Pages, timer and closing share program-wide state: InstallOptions,
// CurrentPage, StepCounter and Failed.
orva::TColor SheetTextColor = 0x000000;

namespace {

// Replaces the first %S only, and inserts the value as plain text, so percent signs in a name do
// no harm. "Install %S" with "Demo" gives "Install Demo"; a pattern without %S comes back
// unchanged.
std::wstring FormatName(std::wstring pattern, const std::wstring& value) {
    const size_t at = pattern.find(L"%S");
    if (at != std::wstring::npos) pattern.replace(at, 2, value);
    return pattern;
}

void LoadPicture(tav::CImage* image, const char* part) {
    platform::Picture picture;
    const std::string bytes = PackagePartBytes(part);
    if (!bytes.empty() && picture.LoadFromBytes(bytes.data(), bytes.size())) image->SetPicture(picture);
}

} // namespace

// Null while no application object exists or when its main form is of another type, so callers
// must check.
TInstaller* MainWindow() {
    auto* app = platform::Application::Current();
    return app ? dynamic_cast<TInstaller*>(app->MainForm()) : nullptr;
}

bool CloseMainWindow() {
    TInstaller* window = MainWindow();
    if (!window || !window->Visible()) return false;
    window->CloseFromInstaller();
    return true;
}

TInstaller::~TInstaller() {
    *FAlive = false;
    // A tick after this point would run an install step on a window that is going away.
    InstallTick.SetEnabled(false);
}

// The set-up of the pages' controls (captions, visibility, pictures) happens where each page is
// built (SetUpPage): only the first page exists before the window is first painted.
void TInstaller::FormCreate() {
    SetCaption(FormatName(Caption(), AppOptions.AppFullName) + TitleSuffix);
    MakeTempFolder();
    OnThemeChange = [this](platform::Control* s, orva::FXThemeType t, bool dark, orva::TColor accent) {
        ThemeChange(s, t, dark, accent);
    };
    // The theme was applied before the handler was bound: the sheets' colours follow it now.
    ThemeChange(this, orva::FXThemeType::Redraw, orva::ThemeManager->DarkTheme(), orva::ThemeManager->AccentColor());
    tav::shared::MarkPhase(L"FormCreate: caption, temp folder, theme");
    LoadPicture(Cover_Image, tav::pack::kPartCover);
    tav::shared::MarkPhase(L"FormCreate: cover");

    if (StartPage == 2 && InstallOptions.InstallSupport == TInstallSupport::Both &&
        InstallOptions.InstallPick == TInstallPick::Unset)
        StartPage = 1;
    BuildPage(StartPage);
    tav::shared::MarkPhase(L"FormCreate: first page built");
    ShowPage(StartPage);
    tav::shared::MarkPhase(L"FormCreate: first ShowPage");
}

void TInstaller::SetUpPage(int Number) {
    switch (Number) {
    case 2:
        Program_Title->SetText(FormatName(Program_Title->Text(), AppOptions.AppName));
        Program_Install_Description->SetText(FormatName(Program_Install_Description->Text(), AppOptions.AppName));
        LoadPicture(Installer_Logo, tav::pack::kPartLogo);
        break;
    case 4:
        ThemeChange(this, orva::FXThemeType::Redraw, orva::ThemeManager->DarkTheme(), orva::ThemeManager->AccentColor());
        EULA->SetPlainText(tav::Utf8ToWide(PackagePartBytes(tav::pack::kPartLicense)));
        break;
    case 5: SetUpSettingsPage(); break;
    case 8: Navigation_Run->SetVisible(InstallOptions.CanBeRun); break;
    default: break;
    }
}

// The captions go in first because the visibility below is read back from them: an empty caption
// hides its check box.
void TInstaller::SetUpSettingsPage() {
    orva::FXCheckBox* options[] = {Option_1, Option_2, Option_3};
    orva::FXCheckBox* extensions[] = {Extension_1, Extension_2, Extension_3};
    for (int i = 0; i < 3; ++i) {
        options[i]->SetText(AppOptions.OptionCaptions[i]);
        extensions[i]->SetText(AppOptions.ExtensionCaptions[i]);
    }
    Option_ShortCut->SetVisible(InstallOptions.AllowCreateShortcut && InstallOptions.CanBeRun);
    Option_Path->SetVisible(InstallOptions.AllowCustomPath);
    Option_Options->SetVisible(InstallOptions.AllowOptions);
    Option_Extensions->SetVisible(InstallOptions.AllowExtensions);
    for (int i = 0; i < 3; ++i) {
        options[i]->SetVisible(!options[i]->Text().empty());
        extensions[i]->SetVisible(!extensions[i]->Text().empty());
    }
    if (Option_ShortCut->Visible()) {
        Create_Desktop->SetChecked(true);
        Create_StartMenu->SetChecked(true);
    }
}

// Page 0 changes nothing. Leaving page 5 in either direction saves the settings first, and a
// refused folder returns before CurrentPage or any button changes.
void TInstaller::ShowPage(int Page) {
    if (Page == 0) return;
    if (CurrentPage != 0) BuildAllPages();
    if (Page == 7) StartInstallTimer();
    if (Page == 5) LoadSettingsPage();
    if (CurrentPage == 5 && !SaveSettingsPage()) return;
    SetWindowUpdateLocked(true);
    tav::CPanel* newPage = nullptr;
    tav::CPanel* oldPage = nullptr;
    // Pages are found by Tag among the container's direct children. While CurrentPage is 0 there
    // is no old page, so a panel tagged 0 is not mistaken for one.
    for (auto* c : Panels_Container->Controls()) {
        auto* p = dynamic_cast<tav::CPanel*>(c);
        if (!p) continue;
        if (p->Tag() == Page) newPage = p;
        if (CurrentPage != 0 && p->Tag() == CurrentPage) oldPage = p;
    }
    // Set before the slide starts, because the slide's end compares the old page's Tag with it.
    CurrentPage = static_cast<uint8_t>(Page);
    Navigation_Previous->SetVisible(Page >= 3 && Page <= 6);
    Navigation_Next->SetVisible(Page >= 1 && Page <= 5);
    Navigation_Install->SetVisible(Page == 6);
    Navigation_Close->SetVisible(Page == 8 || Page == 9);
    Navigation_Info->SetVisible(true);
    // A page that replaces itself is not passed as the old page, which is the one hidden after the
    // slide.
    if (newPage) StartAnimation(newPage, oldPage == newPage ? nullptr : oldPage);
    SetWindowUpdateLocked(false);
    // Comes after the visibility changes: a button that is still hidden could not take the focus.
    FocusPrimaryButton();
}

// The new page slides in from the right edge over the old one, which stays visible until the end.
// With a width of 700 the left edge starts at 700 and moves by -700 to 0.
void TInstaller::StartAnimation(tav::CPanel* NewPage, tav::CPanel* OldPage) {
    const int w = Panels_Container->ClientWidth();
    NewPage->BringToFront();
    NewPage->SetBounds(w, 0, w, Panels_Container->ClientHeight());
    NewPage->Show();
    // The animation can outlive the window. Both callbacks test this weak pointer before they
    // touch the window or its pages.
    std::weak_ptr<bool> alive = FAlive;
    auto* ani = new tav::TIntAni(
        true, tav::akIn, tav::afkSine, w, -w,
        [alive, NewPage](std::int32_t value) {
            if (!alive.expired()) NewPage->SetLeft(value);
        },
        [this, alive, NewPage, OldPage] {
            if (alive.expired()) return;
            NewPage->SetLeft(0);
            // A quick way back may have made the old page the current one again.
            if (OldPage && OldPage->Tag() != CurrentPage) OldPage->Hide();
            if (!OldPage) FirstPageShown();
        });
    ani->SetDuration(100);
    ani->SetStep(20);
    ani->Start();
}

void TInstaller::FirstPageShown() {
    FLateBuild.SetEnabled(true);
    // RedrawWindow with a null handle would update the desktop instead. With a real one, the
    // pending paint is finished before the call returns, so the phase mark below includes it.
    if (!HandleAllocated()) return;
    ::RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    tav::shared::MarkPhase(L"first page painted");
    if (tav::testhooks::FirstPaint()) platform::Application::Current()->Terminate();
}

// The buttons share this handler and are told apart by Tag. Close here leaves IsClosing unset, so
// FormCloseQuery does the full closing work.
void TInstaller::NavClicker(platform::Control* Sender) {
    switch (Sender->Tag()) {
    case 1: GoPrevious(); break;
    case 2: GoNext(); break;
    case 3: Close(); break;
    case 4: EndWhenAsked(StartAppAndClose()); break;
    case 5: DeleteTemporaryFiles(); break;
    default: break;
    }
}

void TInstaller::GoNext() { Step(&TInstaller::NextPage); }

void TInstaller::GoPrevious() { Step(&TInstaller::PreviousPage); }

// Moves past the pages this install does not show.
void TInstaller::Step(int (TInstaller::*Move)(int)) {
    // NextPage reads and fills controls of other pages, such as License_Agree and Process_Name, so
    // they must exist before the move is worked out.
    BuildAllPages();
    int p = CurrentPage;
    // Without a licence, going on from page 2 gives 4, which is not allowed, then 5, or 6 when
    // there is nothing to set. Going back from 5 gives 4, then 2. A 0 counts as allowed, so it
    // ends the loop and ShowPage ignores it.
    do p = (this->*Move)(p);
    while (!PageAllowed(p));
    ShowPage(p);
}

// Returns the following page, or 0 to stay. It is more than a lookup: it may show a message,
// restart the installer elevated or fill in the process name.
int TInstaller::NextPage(int Page) {
    switch (Page) {
    case 0: return 0;
    case 1:
        // Installing for all users needs administrator rights. The elevated process takes over, so
        // this window stays on its page while it is being ended.
        if (InstallOptions.InstallPick == TInstallPick::AllUser && !IsAdmin) {
            EndWhenAsked(RestartElevated(L"-alluser"));
            return 0;
        }
        if (InstallOptions.InstallPick != TInstallPick::Unset) return 2;
        ShowMessageDialog(L"Installation type", L"Please choose a installation type", TDialogButtons::Ok);
        return 0;
    case 2:
    case 3:
        // Page 3 is shown only while the application runs. From page 2 a running application leads
        // to 3; from 3 it gives 0 until the process is gone, and then 4.
        if (AppRunning()) {
            Process_Name->SetText(AppOptions.ExeOfPath);
            return Page == 2 ? 3 : 0;
        }
        return 4;
    case 4:
        // Without a licence this must answer 5 without asking, because Step calls it for page 4
        // while passing over that page.
        if (License_Agree->Checked() || !InstallOptions.HasEULA) return 5;
        ShowMessageDialog(L"License Agreement", L"Please accept the license agreement to install this application.",
                          TDialogButtons::Ok);
        return 0;
    default: return Page + 1;
    }
}

// Page 2 is the furthest point back, even when the wizard began on page 1. Page 4 goes to 2,
// leaving out the running-process page.
int TInstaller::PreviousPage(int Page) {
    if (Page == 0 || Page == 2) return 0;
    if (Page == 4) return 2;
    return Page - 1;
}

// Page 5 is worth showing only if at least one of its groups is visible; the conditions match
// those in SetUpSettingsPage and must change together with them.
bool TInstaller::PageAllowed(int Page) {
    if (Page == 4) return InstallOptions.HasEULA;
    if (Page == 5)
        return InstallOptions.AllowCustomPath || InstallOptions.AllowExtensions || InstallOptions.AllowOptions ||
               (InstallOptions.AllowCreateShortcut && InstallOptions.CanBeRun);
    return true;
}

// Leaves the first match in FoundProcess, which is the process Navigation_TerminateClick ends.
bool TInstaller::AppRunning() {
    if (!InstallOptions.CanBeRun || AppOptions.ExeOfPath.empty()) return false;
    for (const auto& p : tav::GetProcesses())
        if (p.Module == AppOptions.ExeOfPath) {
            FoundProcess = p;
            return true;
        }
    return false;
}

// Does not move on by itself: the next press of Next looks for the process again.
void TInstaller::Navigation_TerminateClick(platform::Control*) { FoundProcess.KillProcess(); }

void TInstaller::InstallType_AllUserCheck(platform::Control* Sender) {
    // Unchecking the other toggle reports its change too; that echo changes nothing.
    if (FUpdatingToggles) return;
    FUpdatingToggles = true;
    if (Sender == InstallType_AllUser) InstallType_ThisUser->SetChecked(false);
    if (Sender == InstallType_ThisUser) InstallType_AllUser->SetChecked(false);
    FUpdatingToggles = false;
    // Assigns one of the two types, so the pick is no longer Unset and NextPage lets page 1 pass.
    InstallOptions.InstallPick = InstallType_AllUser->Checked() ? TInstallPick::AllUser : TInstallPick::User;
}

void TInstaller::LoadSettingsPage() {
    // The default of the install type is used only when no folder is set, so one from the command
    // line or an earlier visit to this page is kept. It must be settled before the edit box is
    // filled below.
    if (!InstallOptions.InstallPath)
        InstallOptions.InstallPath = InstallOptions.InstallPick == TInstallPick::AllUser ? InstallOptions.InstallPathAll
                                                                                        : InstallOptions.InstallPathUser;
    Option_1->SetChecked(InstallOptions.Option1);
    Option_2->SetChecked(InstallOptions.Option2);
    Option_3->SetChecked(InstallOptions.Option3);
    Extension_1->SetChecked(InstallOptions.Extension1);
    Extension_2->SetChecked(InstallOptions.Extension2);
    Extension_3->SetChecked(InstallOptions.Extension3);
    Create_Desktop->SetChecked(InstallOptions.CreateDesktop);
    Create_StartMenu->SetChecked(InstallOptions.CreateStartMenu);
    Option_SetPath->SetText(InstallPathText());
}

bool TInstaller::SaveSettingsPage() {
    InstallOptions.Option1 = Option_1->Checked();
    InstallOptions.Option2 = Option_2->Checked();
    InstallOptions.Option3 = Option_3->Checked();
    InstallOptions.Extension1 = Extension_1->Checked();
    InstallOptions.Extension2 = Extension_2->Checked();
    InstallOptions.Extension3 = Extension_3->Checked();
    InstallOptions.CreateDesktop = Create_Desktop->Checked();
    InstallOptions.CreateStartMenu = Create_StartMenu->Checked();

    // The folder the user typed, in the one form every later check and file operation uses
    // (".." resolved, so C:\Users\..\Windows is the Windows folder); none when it is not absolute.
    const auto typed = InstallFolderFromOutside(Option_SetPath->Text());
    const std::wstring t = typed ? typed->Text() : L"";
    const auto parent = typed ? typed->Folder.Parent() : std::nullopt;
    // The folder checks come before the parent folder is made: a refused path leaves no empty
    // folders behind (under the Windows folder least of all).
    std::wstring invalid;
    if (!typed || !parent)
        invalid = L"The installation path of the application is invalid!";
    else if (tav::LowerCase(t).find(tav::LowerCase(tav::ExpandPath(L"%PROGRAMFILES%"))) != std::wstring::npos && !IsAdmin)
        invalid = L"You need to restart this app as administrator to install to that location.";
    else if (tav::LowerCase(t).find(tav::LowerCase(tav::ExpandPath(L"%SYSTEMROOT%"))) != std::wstring::npos)
        invalid = L"You can't install this app there. Windows will not like that.";
    else if (const std::wstring refused = RefusedInstallFolder(typed->Folder); !refused.empty()) {
        tav::shared::LogLine(L"the settings page's folder refused: " + refused);
        invalid = L"The installation path of the application is invalid!";
    } else if (parent->CreateFolderTree() != ERROR_SUCCESS)
        invalid = L"The installation path of the application is invalid!";
    if (!invalid.empty()) {
        ShowMessageDialog(L"Invalid Path", invalid, TDialogButtons::Ok);
        return false;
    }
    InstallOptions.InstallPath = typed;
    return true;
}

void TInstaller::StartInstallTimer() { InstallTick.SetEnabled(true); }

void TInstaller::InstallTickTimer() {
    Install_Progress->SetValue(static_cast<float>(std::lround(StepCounter / 5.0 * 100)));
    ++StepCounter;
    if (StepCounter == 1) {
        // No tick while another install is waited for or its message is shown.
        InstallTick.SetEnabled(false);
        if (TakeInstallLock()) InstallTick.SetEnabled(true);
    }
    if (StepCounter > 5 || Failed) {
        Finish();
        return;
    }
    RunStep(StepCounter);
}

void TInstaller::Finish() {
    InstallTick.SetEnabled(false);
    EndInstall();
    if (Visible()) ShowPage(Failed ? 9 : 8);
    // A caller that waits for the window learns that another install or uninstall was at work.
    if (AnotherInstallRunning()) FEndStatus = tav::shared::kStatusAnotherInstallRunning;
    EndWhenAsked(RunFinishAction());
}

// Closing while the install runs: the step in progress has ended (steps run inside the
// timer's handler), so what the install placed so far is taken away again.
void TInstaller::AbandonRunningInstall() {
    // The enabled timer is the sign of a running install; before page 7 and after Finish there is
    // nothing to abandon.
    if (!InstallTick.Enabled()) return;
    InstallTick.SetEnabled(false);
    // The counter is raised before a step runs, so 0 means that no step has started and nothing
    // was placed.
    if (StepCounter >= 1) RemoveInstallLeftovers();
}

void TInstaller::FormCloseQuery(platform::Form*, bool& CanClose) {
    CanClose = true;
    if (IsClosing) return;
    // Set before the calls below, so that EndWhenAsked ends the message loop instead of closing
    // the window a second time.
    IsClosing = true;
    AbandonRunningInstall();
    EndWhenAsked(CloseInstaller());
}

// With IsClosing set, FormCloseQuery lets the close through at once and skips CloseInstaller. That
// also skips its clean-up, so a running install is abandoned here.
void TInstaller::CloseFromInstaller() {
    IsClosing = true;
    AbandonRunningInstall();
    Close();
}

void TInstaller::ThemeChange(platform::Control*, orva::FXThemeType, bool DarkTheme, orva::TColor) {
    SheetTextColor = DarkTheme ? 0xFFFFFF : 0x000000;
    // The licence sheet exists only once page 4 is built. Until then the colour is just
    // remembered, and SetUpPage applies the theme again.
    if (!EULA) return;
    EULA->SetColor(Background());
    EULA->SetTextColor(SheetTextColor);
}

// The button that gets the focus and answers Enter. Page 7 has none, because the user has nothing
// to confirm while the steps run.
orva::FXButton* TInstaller::PrimaryButton() const {
    switch (CurrentPage) {
    case 6: return Navigation_Install;
    case 7: return nullptr;
    case 8: return Navigation_Run->Visible() ? Navigation_Run : Navigation_Close;
    case 9: return Navigation_Close;
    default: return Navigation_Next;
    }
}

// Does nothing while the window is hidden or has no handle, as during FormCreate; DoShow calls it
// again once the window can take the focus.
void TInstaller::FocusPrimaryButton() {
    if (orva::FXButton* b = PrimaryButton(); b && Visible() && HandleAllocated() && b->CanFocus()) b->SetFocus();
}

// The size is given for 96 dpi and scaled to the window's own: at 192 dpi, 734 by 461 becomes 1468
// by 922.
void TInstaller::DoShow() {
    orva::FXForm::DoShow();
    // Showing put the custom title bar in the caption's place: the client area grew by it.
    SetClientSize(::MulDiv(734, Dpi(), 96), ::MulDiv(461, Dpi(), 96));
    FocusPrimaryButton();
    tav::shared::MarkPhase(L"window shown");
}

// Enter presses the page's main button unless a button has the focus (it takes Enter itself);
// Esc does what Close does where Close is shown.
bool TInstaller::PreTranslateMessage(MSG& Msg) {
    if (Msg.message != WM_KEYDOWN) return false;
    if (Msg.wParam == VK_ESCAPE && Navigation_Close->Visible()) {
        NavClicker(Navigation_Close);
        return true;
    }
    if (Msg.wParam == VK_RETURN) {
        auto* focused = dynamic_cast<orva::FXButton*>(ActiveControl());
        // Being the active control is not enough; only a button that really holds the focus will
        // get the key, so only then is Enter passed on.
        if (focused && focused->Focused()) return false;
        if (orva::FXButton* b = PrimaryButton(); b && b->Visible() && b->Enabled()) {
            b->DispatchClick();
            return true;
        }
    }
    return false;
}

// An empty End means the program carries on. The status is stored before closing because
// RunInstallerWindow reads it after the loop. A visible window is closed in the normal way; a
// hidden or already closing one only needs the loop ended.
void TInstaller::EndWhenAsked(const TProgramEnd& End) {
    if (!End) return;
    FEndStatus = End.Status();
    if (!IsClosing && Visible()) CloseFromInstaller();
    else platform::Application::Current()->Terminate();
}

int RunInstallerWindow() {
    platform::Application app;
    tav::shared::MarkPhase(L"application object");
    auto* window = new TInstaller(nullptr);
    app.SetMainForm(window);
    window->ScaleToWindowDpi();
    tav::shared::MarkPhase(L"window scaled");
    app.Run();
    // Read before the window that holds it is deleted. The window in turn goes before the
    // application object, which lives until the function returns.
    const int status = window->EndStatus();
    delete window;
    return status;
}

} // namespace installer
