#pragma once
// The installer's wizard window: nine pages stacked in one container, one shown at a time and
// slid in from the right, with the navigation buttons below them. It only drives the install
// engine of MainUnit.h: one step per tick of InstallTick. What a page is and does comes from the
// page table (pages/PageTable.cpp); each page's parts are in its own file under pages/.
#include "base/Liveness.h"
#include "framework/Forms.h"
#include "installer/MainUnit.h"
#include "installer/pages/Page.h"
#include "platform/Timer.h"
#include "shared/ProgramEnd.h"
#include <span>

namespace platform { class RichEdit; class TitleBarPanel; }
namespace orva {
class FXButton; class FXCheckBox; class FXEdit; class FXIconView; class FXPanel; class FXProgress;
class FXRadioButton; class FXScrollBox; class FXTextBox;
}
namespace tav { class CImage; class CPanel; }

namespace installer {

class TInstaller : public orva::FXForm, public TInstallView {
public:
    explicit TInstaller(platform::Component* AOwner);
    ~TInstaller() override;

    // Published handlers.
    void FormCreate();
    void FormCloseQuery(platform::Form* Sender, bool& CanClose);
    void NavClicker(platform::Control* Sender);
    void InstallTickTimer();
    void Navigation_TerminateClick(platform::Control* Sender);
    void Navigation_InfoClick(platform::Control* Sender);
    void InstallType_AllUserCheck(platform::Control* Sender);
    void ThemeChange(platform::Control* Sender, orva::FXThemeType ThemeChange, bool DarkTheme, orva::TColor Accent);

    // What the engine and the command line ask of the window.
    bool IsVisible() const override { return Visible(); }
    void CloseFromInstaller() override;

    tav::CImage* Cover_Image = nullptr;
    platform::TitleBarPanel* TitleBarPanel1 = nullptr;
    orva::FXButton* Navigation_Close = nullptr;
    orva::FXButton* Navigation_Previous = nullptr;
    orva::FXButton* Navigation_Info = nullptr;
    orva::FXButton* Navigation_Install = nullptr;
    orva::FXButton* Navigation_Next = nullptr;
    orva::FXPanel* Panels_Container = nullptr;

    tav::CPanel* Page_InstallPick = nullptr;
    orva::FXButton* InstallType_AllUser = nullptr;
    orva::FXButton* InstallType_ThisUser = nullptr;
    tav::CPanel* Page_Welcome = nullptr;
    orva::FXTextBox* Program_Title = nullptr;
    tav::CImage* Installer_Logo = nullptr;
    orva::FXTextBox* Program_Install_Description = nullptr;
    tav::CPanel* Page_Processes = nullptr;
    orva::FXTextBox* Process_Name = nullptr;
    orva::FXButton* Navigation_Terminate = nullptr;
    tav::CPanel* Page_License = nullptr;
    platform::RichEdit* EULA = nullptr;
    orva::FXRadioButton* License_Agree = nullptr;
    orva::FXRadioButton* License_Disagree = nullptr;
    tav::CPanel* Page_Settings = nullptr;
    orva::FXScrollBox* Settings_Box = nullptr;
    tav::CPanel* Option_Path = nullptr;
    orva::FXEdit* Option_SetPath = nullptr;
    tav::CPanel* Option_Extensions = nullptr;
    orva::FXCheckBox* Extension_1 = nullptr;
    orva::FXCheckBox* Extension_2 = nullptr;
    orva::FXCheckBox* Extension_3 = nullptr;
    tav::CPanel* Option_Options = nullptr;
    orva::FXCheckBox* Option_1 = nullptr;
    orva::FXCheckBox* Option_2 = nullptr;
    orva::FXCheckBox* Option_3 = nullptr;
    tav::CPanel* Option_ShortCut = nullptr;
    orva::FXCheckBox* Create_Desktop = nullptr;
    orva::FXCheckBox* Create_StartMenu = nullptr;
    tav::CPanel* Page_Ready = nullptr;
    tav::CPanel* Page_Installing = nullptr;
    orva::FXProgress* Install_Progress = nullptr;
    tav::CPanel* Page_Success = nullptr;
    orva::FXButton* Navigation_Run = nullptr;
    tav::CPanel* Page_Error = nullptr;
    orva::FXButton* Navigation_Cleanup = nullptr;

    platform::Timer InstallTick{800, false};
    bool IsClosing = false;

    // The status the program ends with once the window has closed.
    int EndStatus() const noexcept;

    // Fits the built pages and the button row to their texts at the window's scale; with
    // EveryPage, the pages not built yet are built first.
    void FitLayout(bool EveryPage = false);

protected:
    bool PreTranslateMessage(MSG& Msg) override;
    void DoShow() override;
    void DpiChanged(int NewDpi, int OldDpi, const RECT& Suggested) override;

private:
    // A finish action or a restart that asks for the end closes the window; the program's main
    // then ends with the status asked for.
    void EndWhenAsked(const tav::shared::TProgramEnd& End);
    int FEndStatus = 0;
    // A start-up step, a restart or a finish action gave the status, not the page the window closed on.
    bool FEndGiven = false;

    // The window itself (InstallerWindow.cpp).
    void CreateComponents();
    void CreateNavigation();
    // One row per page, in the pages' order (PageTable.cpp).
    static std::span<const TPageRow> PageTable();
    static const TPageRow* RowOf(TPage Page);
    tav::CPanel* PageOf(TPage Page) const;
    tav::CPanel* NewPage(TPage Page);
    // Builds the page with its share of the window's set-up unless it exists.
    void BuildPage(TPage Page);
    // The first page shown is built with the window; the others once it has been painted, or
    // earlier when something needs them.
    void BuildAllPages();
    void ShowPage(TPage Page);
    void StartAnimation(tav::CPanel* NewPage, tav::CPanel* OldPage);
    void GoNext();
    void GoPrevious();
    void Step(TPage (TInstaller::*Move)(TPage));
    TPage NextPage(TPage Page);
    TPage PreviousPage(TPage Page);
    bool PageAllowed(TPage Page);
    orva::FXButton* PrimaryButton() const;
    void FocusPrimaryButton();
    void FirstPageShown();
    // The page table's moves and primary buttons that need no page of their own.
    template <TPage To> TPage MoveTo() { return To; }
    orva::FXButton* NextButton() const { return Navigation_Next; }
    orva::FXButton* InstallButton() const { return Navigation_Install; }
    orva::FXButton* CloseButton() const { return Navigation_Close; }

    // The install-type page (pages/InstallPickPage.cpp).
    void CreateInstallPickPage();
    TPage NextFromInstallPick();
    bool FUpdatingToggles = false;
    // The welcome page (pages/WelcomePage.cpp).
    void CreateWelcomePage();
    void SetUpWelcomePage();
    TPage NextFromWelcome();
    // The running-processes page (pages/ProcessesPage.cpp).
    void CreateProcessesPage();
    bool AppRunning();
    // WhileRunning when the application runs (its name shown on the processes page), else the licence.
    TPage PastRunningApp(TPage WhileRunning);
    TPage NextFromProcesses();
    // The licence page (pages/LicensePage.cpp).
    void CreateLicensePage();
    void SetUpLicensePage();
    bool LicensePageAllowed() const;
    TPage NextFromLicense();
    void ColorLicenseText();
    // The settings page (pages/SettingsPage.cpp).
    void CreateSettingsPage();
    void SetUpSettingsPage();
    bool SettingsPageAllowed() const;
    void LoadSettingsPage();
    bool SaveSettingsPage();
    // The ready page (pages/ReadyPage.cpp).
    void CreateReadyPage();
    // The installing page (pages/InstallingPage.cpp).
    void CreateInstallingPage();
    void StartInstallTimer();
    void Finish();
    void AbandonRunningInstall();
    // The success page (pages/SuccessPage.cpp).
    void CreateSuccessPage();
    void SetUpSuccessPage();
    orva::FXButton* RunOrCloseButton() const;
    // The error page (pages/ErrorPage.cpp).
    void CreateErrorPage();

    // Tells the slide's callbacks, which run after their animation frees itself, whether this
    // window still exists.
    base::Liveness FSlideLife;
    // Builds the pages not built yet once the first page's slide has been painted.
    platform::Timer FLateBuild{1, false};
    bool FComponentsCreated = false;
};

// Text colour of the rich-text sheets: white in the dark theme, black in the light one.
orva::TColor SheetTextColor();

} // namespace installer
