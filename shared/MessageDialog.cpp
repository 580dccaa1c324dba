#include "shared/MessageDialog.h"

#include <optional>

#include "framework/Dialogs.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "utilities/TestHooks.h"

namespace tav::shared {
namespace {

// The main window when it is on screen: the dialog dims it and sits over it.
platform::Form* VisibleMainWindow() {
    auto* app = platform::Application::Current();
    if (!app) return nullptr;
    auto* form = dynamic_cast<platform::Form*>(app->MainForm());
    if (!form || !form->FormHandle() || !IsWindowVisible(form->FormHandle())) return nullptr;
    return form;
}

int ShowFrameworkDialog(const std::wstring& title, const std::wstring& text, bool yesNo) {
    // A message before the program's window exists (the start-up checks) still needs the
    // application's message loop and form list.
    std::optional<platform::Application> startup;
    if (!platform::Application::Current()) startup.emplace();
    orva::FXDialog dialog;
    dialog.SetTitle(title);
    dialog.SetText(text);
    dialog.SetKind(yesNo ? orva::FXMessageType::Question : orva::FXMessageType::Information);
    dialog.SetButtons(yesNo ? platform::MsgDlgButtons{platform::MsgDlgBtn::Yes, platform::MsgDlgBtn::No}
                            : platform::MsgDlgButtons{platform::MsgDlgBtn::OK});
    dialog.SetParentForm(VisibleMainWindow());
    return dialog.Execute();
}

TModalResult Answer(const std::wstring& title, const std::wstring& text, bool yesNo) {
    if (auto answer = testhooks::AnswerDialog(title, text, yesNo ? L"YesNo" : L"OK")) {
        switch (*answer) {
        case testhooks::DialogAnswer::Yes: return TModalResult::Yes;
        case testhooks::DialogAnswer::No: return TModalResult::No;
        default: return TModalResult::Ok;
        }
    }
    const int result = ShowFrameworkDialog(title, text, yesNo);
    // A question closed without an answer (its close glyph) is not a yes.
    if (yesNo) return result == platform::mrYes ? TModalResult::Yes : TModalResult::No;
    return TModalResult::Ok;
}

} // namespace

TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons) {
    const bool yesNo = buttons == TDialogButtons::YesNo;
    // Nobody may be there to close a window in a silent run: the message goes to the console and
    // the log, and a question takes the answer that changes nothing.
    if (SilentRequested()) {
        ConsoleLine(L"<!> " + title + L": " + text);
        if (yesNo) LogLine(L"answered No (silent run)");
        return yesNo ? TModalResult::No : TModalResult::Ok;
    }
    LogLine(L"message \"" + title + L"\": " + text);
    const TModalResult answer = Answer(title, text, yesNo);
    if (yesNo) LogLine(answer == TModalResult::Yes ? L"answered Yes" : L"answered No");
    return answer;
}

} // namespace tav::shared
