#pragma once
// The framework's modal message box: a framework form with a bold title line, a wrapped message
// and a footer of framework buttons, one per requested kind, answering the modal result of the
// button pressed. A framework parent form is dimmed with its smoke effect meanwhile. Return
// presses the focused button (the default one at first), Escape the Cancel button (or the only
// button), Tab and the arrows move between the buttons.
//
// Usage: FXDialog d; d.SetTitle(L"Error"); d.SetText(L"..."); d.SetButtons({MsgDlgBtn::OK});
// d.SetParentForm(mainForm); int result = d.Execute();
#include "framework/Button.h"
#include "framework/Forms.h"
#include "framework/Types.h"
#include "platform/Font.h"
#include "platform/MessageButtons.h"
#include <memory>
#include <string>

namespace orva {

class FXTextBox;

// Caption of a button kind ("Yes", "No", "Ok", ...).
const wchar_t* ButtonCaption(platform::MsgDlgBtn Kind);

class FXDialogBox {
public:
    FXDialogBox();
    explicit FXDialogBox(platform::Form* AParent);
    virtual ~FXDialogBox();
    FXDialogBox(const FXDialogBox&) = delete;
    FXDialogBox& operator=(const FXDialogBox&) = delete;

    platform::Form* ParentForm() const noexcept { return FParent; }
    void SetParentForm(platform::Form* Value) noexcept { FParent = Value; }
    bool ScreenCenter() const noexcept { return FScreenCenter; }
    void SetScreenCenter(bool Value) noexcept { FScreenCenter = Value; }
    const std::wstring& Title() const noexcept { return FTitle; }
    void SetTitle(const std::wstring& Value) { FTitle = Value; }
    const std::wstring& Text() const noexcept { return FText; }
    void SetText(const std::wstring& Value) { FText = Value; }
    FXButton& ButtonDesign() noexcept { return *FButtonDesign; }
    platform::Font& TitleFont() noexcept { return *FTitleFont; }
    platform::Font& TextFont() noexcept { return *FTextFont; }

    // Every framework button on the footer whose Default is set becomes an accent button.
    void HighlightDefaultButton();
    // Fixes the size, places and shows the form modally and answers its result.
    int ModalExecution(bool FreeForm);

    // While the dialog is built and shown (tests and callers that want to look at it).
    std::function<void(FXDialogBox& Dialog)> OnShowing;
    FXForm* DialogForm() const noexcept { return Form; }
    FXTextBox* TitlePrompt() const noexcept { return MainPrompt; }
    FXTextBox* TextPrompt() const noexcept { return Prompt; }
    FXWindowsControl* Footer() const noexcept { return ButtonFooter; }

protected:
    // Builds the form, the title and text, and the empty footer.
    virtual void ExecuteInherited();

    std::wstring FTitle, FText;
    std::unique_ptr<platform::Font> FTitleFont, FTextFont;
    std::unique_ptr<FXButton> FButtonDesign;
    TColor FFormColor;
    platform::Form* FParent = nullptr;
    int FTitlebarHeight = 0, FButtonOffset = 0, FButtonHeight = 0;
    bool PromptCreation = true;
    POINT DialogUnits{};
    bool HasButtons = true;
    bool FScreenCenter = false;
    FXForm* Form = nullptr;
    FXTextBox* MainPrompt = nullptr;
    FXTextBox* Prompt = nullptr;
    FXWindowsControl* ButtonFooter = nullptr;

private:
    void CreatePrompts();
    void CreateFooter();
};

class FXDialog : public FXDialogBox {
public:
    using FXDialogBox::FXDialogBox;

    FXMessageType Kind() const noexcept { return FKind; }
    void SetKind(FXMessageType Value) noexcept { FKind = Value; }
    platform::MsgDlgButtons Buttons() const noexcept { return FButtons; }
    void SetButtons(platform::MsgDlgButtons Value) noexcept { FButtons = Value; }

    int Execute();

private:
    FXButton* AddButton(platform::MsgDlgBtn Kind, int& X);

    FXMessageType FKind = FXMessageType::Information;
    platform::MsgDlgButtons FButtons{platform::MsgDlgBtn::OK};
};

} // namespace orva
