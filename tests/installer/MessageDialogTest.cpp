// The programs' message helper shows the framework's dialog (a display is needed: Xvfb).
#include <gtest/gtest.h>

#include <windows.h>

#include "shared/MessageDialog.h"
#include "shared/texts/Texts.h"
#include "tests/framework/AccessibleTree.h"

using tav::shared::ShowMessageDialog;
using tav::shared::TDialogButtons;
using tav::shared::TModalResult;

namespace {
// Posts WM_CLOSE to every visible top-level window of this thread once the dialog's loop runs.
void CloseDialogSoon() {
    ::SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND h, LPARAM) -> BOOL {
                if (::IsWindowVisible(h)) ::PostMessageW(h, WM_CLOSE, 0, 0);
                return TRUE;
            },
            0);
    });
}
} // namespace

// Closing a question through the title bar must not count as agreeing to it.
TEST(MessageDialog, AQuestionClosedWithoutAnAnswerIsNoAndAMessageClosedIsOk) {
    CloseDialogSoon();
    EXPECT_EQ(ShowMessageDialog(L"Installed version is newer", L"Continue anyways?", TDialogButtons::YesNo),
              TModalResult::No);
    CloseDialogSoon();
    EXPECT_EQ(ShowMessageDialog(L"Error", L"The provided instalation path is invalid!", TDialogButtons::Ok),
              TModalResult::Ok);
}

namespace {
// What a reader found on the dialog in another language, read from inside its modal loop.
struct DialogReading {
    std::wstring Title, Text;
    bool HadYes = false, HadNo = false, Pressed = false;
};
DialogReading* dialogReading = nullptr;

void CALLBACK ReadDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            if (::IsWindowVisible(h)) *reinterpret_cast<HWND*>(lp) = h;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !dialogReading) return;
    ::KillTimer(nullptr, id);
    a11ytest::Tree tree(dialog);
    for (const auto& n : tree.Nodes())
        if (n.Shown() && n.Role == ROLE_SYSTEM_STATICTEXT) (dialogReading->Title.empty() ? dialogReading->Title : dialogReading->Text) = n.Name;
    dialogReading->HadYes = tree.Find(L"Да", ROLE_SYSTEM_PUSHBUTTON) != nullptr;
    dialogReading->HadNo = tree.Find(L"Нет", ROLE_SYSTEM_PUSHBUTTON) != nullptr;
    dialogReading->Pressed = a11ytest::Press(dialog, L"Да");
    if (!dialogReading->Pressed) ::PostMessageW(dialog, WM_CLOSE, 0, 0);
}
} // namespace

// In Russian the question, its title and its buttons read in Russian, and "Да" answers yes;
// the English words of the caller stay what the log and a silent run say.
TEST(MessageDialog, InTheChosenLanguageTheTextsAndButtonsAreItsAndTheButtonsStillAnswer) {
    ::CoInitialize(nullptr);
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"ru"));
    DialogReading reading;
    dialogReading = &reading;
    ::SetTimer(nullptr, 0, 300, ReadDialog);
    const TModalResult answer =
        ShowMessageDialog(L"Are you sure?", L"Are you sure you want to delete all the temporary files", TDialogButtons::YesNo);
    dialogReading = nullptr;
    tav::texts::SetLanguage(*tav::texts::FindLanguage(L"en"));
    EXPECT_EQ(reading.Title, L"Вы уверены?");
    EXPECT_EQ(reading.Text, L"Удалить все временные файлы?");
    EXPECT_TRUE(reading.HadYes && reading.HadNo) << "the buttons are named Да and Нет";
    EXPECT_TRUE(reading.Pressed);
    EXPECT_EQ(answer, TModalResult::Yes) << "Да answers yes";
}
