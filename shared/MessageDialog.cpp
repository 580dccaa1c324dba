#include "shared/MessageDialog.h"

#include <windows.h>

#include "utilities/TestHooks.h"

namespace tav::shared {

TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons, HWND owner) {
    const bool yesNo = buttons == TDialogButtons::YesNo;
    if (auto answer = testhooks::AnswerDialog(title, text, yesNo ? L"YesNo" : L"OK")) {
        switch (*answer) {
        case testhooks::DialogAnswer::Yes: return TModalResult::Yes;
        case testhooks::DialogAnswer::No: return TModalResult::No;
        default: return TModalResult::Ok;
        }
    }
    const int r = MessageBoxW(owner, text.c_str(), title.c_str(),
                              (yesNo ? MB_YESNO | MB_ICONQUESTION : MB_OK | MB_ICONINFORMATION) | MB_SETFOREGROUND);
    return r == IDYES ? TModalResult::Yes : r == IDNO ? TModalResult::No : TModalResult::Ok;
}

} // namespace tav::shared
