#pragma once
// The installer's wizard window: nine pages stacked in one container, one shown at a time and
// slid in from the right, with the navigation buttons below them. It only drives the install
// engine of MainUnit.h: one step per tick of InstallTick.
#include "framework/Forms.h"
#include "platform/Timer.h"
#include "shared/ProgramEnd.h"
#include <memory>

namespace platform { class RichEdit; class TitleBarPanel; }
namespace orva {
class FXButton; class FXCheckBox; class FXEdit; class FXIconView; class FXPanel; class FXProgress;
class FXRadioButton; class FXScrollBox; class FXTextBox;
}
namespace tav { class CImage; class CPanel; }

namespace installer {

class TInstaller : public orva::FXForm {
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

    // Closes the window through its close handling without asking CloseInstaller again.
    void CloseFromInstaller();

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
    int EndStatus() const noexcept { return FEndStatus; }

protected:
    bool PreTranslateMessage(MSG& Msg) override;
    void DoShow() override;

private:
    // A finish action or a restart that asks for the end closes the window; the program's main
    // then ends with the status asked for.
    void EndWhenAsked(const tav::shared::TProgramEnd& End);
    int FEndStatus = 0;

    void CreateComponents();
    void CreateNavigation();
    // Builds page Number (1 to 9) with its share of the window's set-up unless it exists.
    void BuildPage(int Number);
    // The first page shown is built with the window; the others once it has been painted, or
    // earlier when something needs them.
    void BuildAllPages();
    void SetUpPage(int Number);
    void SetUpSettingsPage();
    tav::CPanel* PageOf(int Number) const;
    tav::CPanel* NewPage(int Number);
    void CreateInstallPickPage();
    void CreateWelcomePage();
    void CreateProcessesPage();
    void CreateLicensePage();
    void CreateSettingsPage();
    void CreateReadyPage();
    void CreateInstallingPage();
    void CreateSuccessPage();
    void CreateErrorPage();

    void ShowPage(int Page);
    void StartAnimation(tav::CPanel* NewPage, tav::CPanel* OldPage);
    void GoNext();
    void GoPrevious();
    void Step(int (TInstaller::*Move)(int));
    int NextPage(int Page);
    int PreviousPage(int Page);
    bool PageAllowed(int Page);
    bool AppRunning();
    void LoadSettingsPage();
    bool SaveSettingsPage();
    void StartInstallTimer();
    void Finish();
    void FocusPrimaryButton();
    orva::FXButton* PrimaryButton() const;
    void AbandonRunningInstall();
    void FirstPageShown();

    // Tells the slide's callbacks, which run after their animation frees itself, whether this
    // window still exists.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FUpdatingToggles = false;
    // Builds the pages not built yet once the first page's slide has been painted.
    platform::Timer FLateBuild{1, false};
    bool FComponentsCreated = false;
};

// Text colour of the rich-text sheets: white in the dark theme, black in the light one.
extern orva::TColor SheetTextColor;

// The main window while it exists, else nullptr.
TInstaller* MainWindow();

} // namespace installer
