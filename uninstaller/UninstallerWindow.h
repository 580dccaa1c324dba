#pragma once
// The uninstaller's only window: five pages in one container, each new page sliding in from the
// right. The uninstall itself is the engine's (MainUnit.h); this window only drives it.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Forms.h"
#include "platform/Timer.h"
#include "uninstaller/MainUnit.h"

namespace orva {
class FXButton;
class FXCheckBox;
class FXIconView;
class FXPanel;
class FXProgress;
class FXTextBox;
} // namespace orva
namespace tav {
class CImage;
class CPanel;
} // namespace tav

namespace uninstaller {

class TUninstaller : public orva::FXForm, public TUninstallView {
public:
    explicit TUninstaller(platform::Component* AOwner);
    ~TUninstaller() override;

    void GoToPage(std::uint8_t t);
    std::uint8_t NextPage(std::uint8_t p);

    // What the engine drives.
    bool IsVisible() const override { return Visible(); }
    void SetProgress(int percent) override;
    void StopTimer() override;
    void ShowResultPage(bool failed) override;
    void Close() override { platform::Form::Close(); }
    // Esc does what Close does where Close is shown.
    bool PreTranslateMessage(MSG& Msg) override;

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

private:
    void SetUpTitleBar();
    void FormCreate();
    void FormCloseQuery(platform::Form* Sender, bool& CanClose);
    void NavClicker(platform::Control* Sender);
    void StartAnimation(tav::CPanel* NewPage, tav::CPanel* PreviousPage);
    tav::CPanel* PageByTag(std::uint8_t Tag) const;
    void FocusNavigation();

    // The window's parts (UninstallerPages.cpp).
    void BuildFrame();
    void BuildWelcomePage();
    void BuildProcessesPage();
    void BuildUninstallPage();
    void BuildSuccessPage();
    void BuildFailPage();
    tav::CPanel* AddPage(int Tag);
    // A page's heading: a glyph at the left and the text beside it.
    void AddHeader(tav::CPanel* Page, const std::wstring& Glyphs, const std::wstring& Text);
    orva::FXTextBox* AddText(platform::WinControl* Parent, RECT Bounds, const std::wstring& Text,
                             int FontHeight = 24, bool WordWrap = true);

    bool IsClosing = false;
    // Tells a running slide whether this window still exists.
    std::shared_ptr<int> FSlideToken;
};

} // namespace uninstaller
