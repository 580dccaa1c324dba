#pragma once
// The programs' message dialogs: one title, one text, OK alone or Yes and No.
#include <windows.h>

#include <string>

namespace tav::shared {

enum class TDialogButtons { Ok, YesNo };
enum class TModalResult { Ok, Yes, No };

// The one place the programs show a message (and a test run answers it). The system's message
// box stands in until the framework's dialog takes its place here. An owner window stays
// disabled while the box is open, so it cannot be clicked past.
TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons,
                               HWND owner);

} // namespace tav::shared
