// The end-to-end scripts' control finder, run as they run it: a process of its own that reads
// this process's form through its accessible tree. A display is needed (Xvfb under Wine).
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/Forms.h"
#include "framework/Panels.h"
#include "platform/Application.h"
#include "platform/TitleBar.h"
#include "tests/platform/TestSupport.h"

namespace {

// The finder where the build puts it: test-bin/tools, beside this program's tests/tools.
std::wstring FinderPath() {
    wchar_t self[MAX_PATH * 4];
    std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH * 4));
    // Each pass cuts one part off the end: from root\tests\tools\x.exe first the program's name,
    // then tools, then tests, which leaves root.
    for (int up = 0; up < 3; ++up) path.erase(path.find_last_of(L'\\'));
    return path + L"\\test-bin\\tools\\a11y_find.exe";
}

// What one run of the finder gave: its exit status, and its standard output without the line end.
struct Finding {
    DWORD Status = 0;
    std::string Out;
};

// Runs the finder and serves this window's accessible objects to it until it ends.
Finding Find(const std::vector<std::wstring>& args) {
    std::wstring line = L"\"" + FinderPath() + L"\"";
    // Each argument is quoted so that a title with spaces stays whole. Quotes inside an argument
    // are not escaped, so the tests must pass none.
    for (const auto& a : args) line += L" \"" + a + L"\"";
    // Makes both pipe ends inheritable; the read end is taken back out below, as the finder needs
    // only the write end.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    EXPECT_TRUE(::CreatePipe(&read, &write, &inherit, 0));
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    Finding run;
    // This process's own write end is closed right after the start: as long as it stayed open, the
    // read loop below would never see the end of the output.
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    ::CloseHandle(write);
    EXPECT_TRUE(started) << "cannot start the finder";
    if (started) {
        // The finder's questions are answered on this thread through its messages, so a plain
        // blocking wait would leave both processes waiting for each other. Hence a zero-timeout
        // look at the process between messages, for up to 20 seconds.
        uitest::PumpUntil([&] { return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; },
                          std::chrono::seconds(20));
        // Read only after the wait; the answer is one short line, which the pipe holds until then.
        char buffer[4096];
        DWORD n = 0;
        while (::ReadFile(read, buffer, sizeof(buffer), &n, nullptr) && n > 0) run.Out.append(buffer, n);
        ::GetExitCodeProcess(pi.hProcess, &run.Status);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    ::CloseHandle(read);
    while (!run.Out.empty() && (run.Out.back() == '\n' || run.Out.back() == '\r')) run.Out.pop_back();
    return run;
}

// Takes a rectangle in the control's client coordinates and halves its size in whole numbers, as
// the finder does: a 120 by 35 button has its centre 60 and 17 pixels from its top left corner.
// The text has the finder's own "X Y" form, so the answers can be compared as strings.
std::string CentreOf(const platform::Control* c, RECT r) {
    const POINT origin = c->ClientToScreen(POINT{r.left, r.top});
    std::ostringstream s;
    s << origin.x + (r.right - r.left) / 2 << ' ' << origin.y + (r.bottom - r.top) / 2;
    return s.str();
}
std::string CentreOf(const platform::Control* c) { return CentreOf(c, RECT{0, 0, c->Width(), c->Height()}); }

// Builds a form in which a wrong match is easy: controls sharing a place, a name shared with the
// title bar, and a button whose parent alone is hidden. Each control is made with the form as its
// owner, and TearDown deletes only the form, before COM is closed.
class FinderOverAForm : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        form = new orva::FXForm(nullptr);
        form->SetCaption(L"Finder Test Window");
        form->SetBounds(80, 60, 520, 360);
        // Two buttons in one place, one of them hidden, as the wizard's Next and Install.
        next = Add<orva::FXButton>(form, 380, 280, 120, 35, L"Next");
        Add<orva::FXButton>(form, 380, 280, 120, 35, L"Install")->SetVisible(false);
        // A button named as the title bar's Close button.
        close = Add<orva::FXButton>(form, 240, 280, 120, 35, L"Close");
        auto* shown = Add<orva::FXPanel>(form, 20, 20, 220, 200, L"");
        desktop = Add<orva::FXCheckBox>(shown, 10, 40, 180, 30, L"Desktop");
        // A hidden page whose controls are not hidden themselves.
        auto* page = Add<orva::FXPanel>(form, 260, 20, 220, 200, L"");
        Add<orva::FXButton>(page, 10, 40, 120, 35, L"Agree");
        page->SetVisible(false);
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: this test needs one (Xvfb under Wine)";
        // Handles the messages that showing the form has queued, before another process looks at
        // it.
        uitest::Pump();
    }
    void TearDown() override {
        delete form;
        ::CoUninitialize();
    }
    template <typename T>
    T* Add(platform::WinControl* parent, int x, int y, int w, int h, const wchar_t* text) {
        auto* c = new T(form);
        c->SetBounds(x, y, w, h);
        c->SetParent(parent);
        // Sets the text only on control types that have SetText, so one helper serves them all.
        if constexpr (requires { c->SetText(text); }) c->SetText(text);
        return c;
    }

    platform::Application app;
    orva::FXForm* form = nullptr;
    orva::FXButton *next = nullptr, *close = nullptr;
    orva::FXCheckBox* desktop = nullptr;
};

} // namespace

TEST_F(FinderOverAForm, AnswersEachQueryWithTheCentreOfTheShownControlOfThatNameAndRole) {
    const platform::TitleBarPanel* bar = form->TitleBarControl();
    ASSERT_NE(bar, nullptr);
    // The expected centres are worked out from the live controls, after SetUp has shown the form,
    // so they hold wherever the window stands on the screen.
    const struct {
        const wchar_t* query;
        std::string expected;
    } cases[] = {
        {L"Next", CentreOf(next)},
        {L"button:Next", CentreOf(next)},
        {L"Install", "-"},  // hidden, although its place is Next's
        {L"Agree", "-"},    // on a hidden page
        {L"check:Desktop", CentreOf(desktop)},
        {L"radio:Desktop", "-"},
        {L"Close", CentreOf(close)},  // the window's own, not the title bar's
        {L"caption:Close", CentreOf(bar, bar->ButtonRect(platform::CaptionButton::Close))},
        {L"caption:Next", "-"},
        {L"Nothing of that name", "-"},
    };
    std::vector<std::wstring> args{L"Finder Test Window"};
    std::string expected;
    for (const auto& c : cases) {
        args.push_back(c.query);
        // Joined by single spaces in query order, as the finder prints them; a miss adds "-" and
        // so keeps the later answers in their places.
        expected += (expected.empty() ? "" : " ") + c.expected;
    }
    const Finding run = Find(args);
    EXPECT_EQ(run.Out, expected) << "the centres in query order, \"-\" for each miss";
    EXPECT_EQ(run.Status, 1u) << "some queries missed";
    // The same window with only queries that match, since a single miss is enough to turn the
    // status from 0 to 1.
    const Finding found = Find({L"Finder Test Window", L"Next", L"caption:Close"});
    EXPECT_EQ(found.Status, 0u) << found.Out;
}

TEST_F(FinderOverAForm, NoSuchWindowOrABadRoleIsAFailureOfItsOwn) {
    // The last case gives a title without a query. In all three the finder ends with 2 and prints
    // nothing to standard output; its messages go to the error stream, which the pipe does not
    // carry.
    for (const auto& args : std::vector<std::vector<std::wstring>>{{L"Finder Test", L"Next"},   // the whole title only
                                                                   {L"Finder Test Window", L"slider:Next"},
                                                                   {L"Finder Test Window"}}) {
        const Finding run = Find(args);
        EXPECT_EQ(run.Status, 2u) << "for " << std::string(args.back().begin(), args.back().end());
        EXPECT_EQ(run.Out, "");
    }
}
