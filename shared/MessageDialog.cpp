#include "shared/MessageDialog.h"

#include <algorithm>
#include <optional>

#include "framework/Dialogs.h"
#include "platform/Bitmap.h"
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

using texts::TText;

// The framework names its buttons in English: they take the chosen language's words and, as the
// framework sizes them, the width of their caption, laid out again from the right.
void NameButtons(orva::FXDialogBox& dialog) {
    auto* footer = dialog.Footer();
    if (!footer) return;
    std::vector<orva::FXButton*> buttons;
    for (auto* c : footer->Controls())
        if (auto* b = dynamic_cast<orva::FXButton*>(c)) buttons.push_back(b);
    if (buttons.empty()) return;
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->Left() > b->Left(); });
    const int dpi = dialog.DialogForm()->Dpi();
    const int gap = buttons.size() > 1 ? buttons[0]->Left() - buttons[1]->Left() - buttons[1]->Width() : 0;
    int right = buttons[0]->Left() + buttons[0]->Width();
    for (orva::FXButton* b : buttons) {
        const int result = b->ModalResult();
        const TText key = result == platform::mrYes ? TText::DialogYes
                          : result == platform::mrNo ? TText::DialogNo
                                                     : TText::DialogOk;
        const std::wstring caption = texts::Text(key);
        platform::Bitmap scratch(1, 1);
        scratch.Canvas().SetFont(b->Font());
        const int textWidth = static_cast<int>(scratch.Canvas().TextExtent(caption).cx);
        const int width = std::max(::MulDiv(90, dpi, 96), textWidth + ::MulDiv(50, dpi, 96));
        b->SetText(caption);
        b->SetAccessibleName(caption);
        b->SetBounds(right - width, b->Top(), width, b->Height());
        right -= width + gap;
    }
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
    dialog.OnShowing = NameButtons;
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

TSaid Said(TText key, std::initializer_list<std::wstring> args) {
    return {texts::EnglishText(key, args), texts::Text(key, args)};
}

TModalResult ShowMessageDialog(const std::wstring& title, const std::wstring& text, TDialogButtons buttons) {
    // A help text is many lines: each is looked up on its own.
    std::wstring shown;
    for (size_t start = 0;;) {
        const size_t end = text.find(L'\r', start);
        shown += texts::Localized(std::wstring_view(text).substr(start, end - start));
        if (end == std::wstring::npos) break;
        shown += L'\r';
        start = end + 1;
    }
    return ShowMessageDialog(TSaid{title, texts::Localized(title)}, TSaid{text, shown}, buttons);
}

TModalResult ShowMessageDialog(const TSaid& saidTitle, const TSaid& saidText, TDialogButtons buttons) {
    const std::wstring& title = saidTitle.English;
    const std::wstring& text = saidText.English;
    const bool yesNo = buttons == TDialogButtons::YesNo;
    // Nobody may be there to close a window in a silent run: the message goes to the console and
    // the log, and a question takes the answer that changes nothing.
    if (SilentRequested()) {
        ConsoleLine(L"<!> " + title + L": " + text);
        if (yesNo) LogLine(L"answered No (silent run)");
        return yesNo ? TModalResult::No : TModalResult::Ok;
    }
    LogLine(L"message \"" + title + L"\": " + text);
    const TModalResult answer = Answer(saidTitle.Shown, saidText.Shown, yesNo);
    if (yesNo) LogLine(answer == TModalResult::Yes ? L"answered Yes" : L"answered No");
    return answer;
}

} // namespace tav::shared
