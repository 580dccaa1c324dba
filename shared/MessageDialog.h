#pragma once
// The programs' message dialogs: one title, one text, OK alone or Yes and No.
#include <string>

namespace tav::shared {

enum class TDialogButtons { Ok, YesNo };
enum class TModalResult { Ok, Yes, No };

// The one place the programs show a message (and a test run answers it): the framework's dialog,
// over the main window when that window is on screen.
TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons);

} // namespace tav::shared
