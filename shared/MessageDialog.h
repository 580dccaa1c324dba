#pragma once
// The programs' message dialogs: one title, one text, OK alone or Yes and No.
#include <string>

namespace tav::shared {

enum class TDialogButtons { Ok, YesNo };
enum class TModalResult { Ok, Yes, No };

// The one place the programs show a message (and a test run answers it). The system's message
// box stands in until the framework's dialog takes its place here.
TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons);

} // namespace tav::shared
