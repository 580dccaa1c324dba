#pragma once
// The uninstaller's only window: five pages in one container, each new page sliding in from the
// right. The uninstall itself is the engine's (MainUnit.h); this window only drives it. The pages
// are rows of one table (UninstallerPages.cpp), each built and driven by its own file in pages/.
#include <memory>
#include <string>

#include "base/Liveness.h"
#include "framework/Forms.h"
#include "platform/Timer.h"
#include "uninstaller/MainUnit.h"

namespace orva {
class FXButton;
class FXCheckBox;
class FXPanel;
class FXProgress;
class FXTextBox;
} // namespace orva
namespace tav {
class CImage;
class CPanel;
} // namespace tav

namespace uninstaller {

// The buttons' tags: what NavClicker acts by.
constexpr long long kUninstallButtonTag = 2;
constexpr long long kCloseButtonTag = 3;
constexpr long long kTerminateButtonTag = 5;

class TUninstaller : public orva::FXForm, public TUninstallView {
public:
    explicit TUninstaller(platform::Component* AOwner);
    ~TUninstaller() override;

    void GoToPage(TPage t);
    TPage NextPage(TPage p);

    // What the engine drives.
    bool IsVisible() const override { return Visible(); }
    void SetProgress(int percent) override;
    void StopTimer() override;
    void ShowResultPage(bool failed) override;
    void Close() override { platform::Form::Close(); }
    // Esc does what Close does where Close is shown.
    bool PreTranslateMessage(MSG& Msg) override;
    // Fits the pages and the navigation buttons to their texts at the window's scale.
    void FitLayout();

    platform::TitleBarPanel* TitleBarPanel1 = nullptr;
    tav::CImage* Cover_Image = nullptr;
    orva::FXPanel* Panels_Container = nullptr;
    orva::FXButton* Navigation_Uninstall = nullptr;
    orva::FXButton* Navigation_Close = nullptr;
    std::unique_ptr<platform::Timer> UninstallTick;

    tav::CPanel* Page_Welcome = nullptr;
    orva::FXTextBox* Program_Title = nullptr;
    orva::FXCheckBox* Option_RemoveProgramData = nullptr;
    tav::CPanel* Page_Processes = nullptr;
    orva::FXTextBox* Process_Name = nullptr;
    orva::FXButton* Navigation_Terminate = nullptr;
    tav::CPanel* Page_Uninstall = nullptr;
    orva::FXProgress* Uninstall_Progress = nullptr;
    tav::CPanel* Page_Success = nullptr;
    tav::CPanel* Page_Fail = nullptr;
    orva::FXTextBox* Fail_Text = nullptr;

protected:
    void DpiChanged(int NewDpi, int OldDpi, const RECT& Suggested) override;

private:
    // One page: its panel and how it is built, what happens once the window exists, when the page
    // is entered and when it is left, the navigation button it shows (none while the uninstall
    // runs, so it cannot be started twice) and where that button leads. Every step may be none.
    struct TPageRow {
        TPage Page = TPage::None;
        tav::CPanel* TUninstaller::*Panel = nullptr;
        void (TUninstaller::*Build)() = nullptr;
        void (TUninstaller::*SetUp)() = nullptr;
        // The page shown instead while `Divert` holds.
        bool (*Divert)() = nullptr;
        TPage DivertTo = TPage::None;
        void (TUninstaller::*Enter)() = nullptr;
        void (TUninstaller::*Leave)() = nullptr;
        orva::FXButton* TUninstaller::*Button = nullptr;
        TPage Next = TPage::None;
        // The button leads nowhere while this holds.
        bool (*Stay)() = nullptr;
    };
    static constexpr int kPageCount = 5;
    static const TPageRow kPages[kPageCount];
    static const TPageRow* RowOf(TPage page);
    tav::CPanel* PanelOf(TPage page) const;

    void SetUpTitleBar();
    void BuildFrame();
    void FormCreate();
    void FormCloseQuery(platform::Form* Sender, bool& CanClose);
    void NavClicker(platform::Control* Sender);
    void StartAnimation(tav::CPanel* NewPage, tav::CPanel* PreviousPage);
    void FocusNavigation();
    // A page of the container: filling it, hidden but for the first.
    tav::CPanel* AddPage(TPage page);

    // The pages (pages/*.cpp).
    void BuildWelcomePage();
    void SetUpWelcomePage();
    void EnterWelcomePage();
    void LeaveWelcomePage();
    void BuildProcessesPage();
    void EnterProcessesPage();
    void BuildUninstallPage();
    void EnterUninstallPage();
    void BuildSuccessPage();
    void BuildFailPage();
    void EnterFailPage();

    bool IsClosing = false;
    // Tells a running slide whether this window still exists.
    base::Liveness FSlideLife;
};

} // namespace uninstaller
