// The programs' message helper shows the framework's dialog (a display is needed: Xvfb).
#include <gtest/gtest.h>

#include <windows.h>

#include "shared/MessageDialog.h"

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
