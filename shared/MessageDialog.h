#pragma once
// The programs' message dialogs: one title, one text, OK alone or Yes and No.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "shared/texts/Texts.h"

namespace tav::shared {

enum class TDialogButtons { Ok, YesNo };
enum class TModalResult { Ok, Yes, No };

// A text as the dialog shows it and as the console and the log say it (English).
struct TSaid {
    std::wstring English, Shown;
};
TSaid Said(texts::TText key, std::initializer_list<std::wstring> args = {});

// The one place the programs show a message (and a test run answers it): the framework's dialog,
// over the main window when that window is on screen, its buttons in the chosen language.
TModalResult ShowMessageDialog(const TSaid& title, const TSaid& text, TDialogButtons buttons);
// An English title and text: each line the text table has is shown in the chosen language.
TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons);

} // namespace tav::shared
