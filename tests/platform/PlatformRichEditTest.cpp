// The platform's rich-text box and the client-size setting of fixed-border forms.
// Needs a display (Xvfb under Wine).
#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/platform/TestSupport.h"
#include "platform/RichEdit.h"
#include <commctrl.h>
#include <richedit.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A plain control that accepts the focus, to give Tab somewhere to go.
class Focusable : public WinControl {
public:
    explicit Focusable(Component* owner) : WinControl(owner) { SetTabStop(true); }
};

// SetUp places the box on a form but does not show it, so a test can change the box while it has
// no window and then call ShowForm to see whether the state carries over. The helpers below ask
// the system's edit control directly, which lets tests compare what it holds with what the box
// reports.
class PlatformRichText : public ::testing::Test {
protected:
    void SetUp() override {
        form = new Form(nullptr);
        form->SetBorderStyle(BorderStyle::Single);
        form->SetBounds(40, 40, 420, 300);
        box = new RichEdit(form);
        box->SetBounds(10, 10, 300, 200);
        box->SetParent(form);
    }
    void ShowForm() {
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display for windows";
        ASSERT_NE(box->EditHandle(), nullptr) << "the system's rich-edit control was not created";
        uitest::Pump();
    }
    void TearDown() override { delete form; }

    // Reads the text from the control as UTF-16, code page 1200. The default flags keep one
    // carriage return per paragraph end, so string indexes match the control's character
    // positions. The buffer has one extra unit for the terminating null and its size is passed in
    // bytes. The returned count leaves the null out, so the last resize drops it.
    std::wstring EditText() const {
        GETTEXTLENGTHEX len{GTL_DEFAULT, 1200};
        auto n = ::SendMessageW(box->EditHandle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&len), 0);
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        GETTEXTEX get{static_cast<DWORD>(s.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
        auto got = ::SendMessageW(box->EditHandle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                  reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(got));
        return s;
    }
    // Bold of the characters [start, end) as the control reports it: 1 all bold, 0 none, -1 mixed.
    int BoldAt(int start, int end) {
        // Moves the control's selection to the range, because the format can be asked for only
        // through the selection. A test that cares about the caret must set it again afterwards.
        CHARRANGE r{start, end};
        ::SendMessageW(box->EditHandle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
        CHARFORMAT2W cf{};
        // The control tells the versions of this structure apart by its size, so this must be set
        // before the call.
        cf.cbSize = sizeof(cf);
        ::SendMessageW(box->EditHandle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        // The control clears the mask bit when the selected characters do not agree, and the
        // effect bit then says nothing.
        if (!(cf.dwMask & CFM_BOLD)) return -1;
        return (cf.dwEffects & CFE_BOLD) ? 1 : 0;
    }

    Application app;
    Form* form = nullptr;
    RichEdit* box = nullptr;
};
} // namespace

// Filled before and after the window exists, the box shows the same paragraphs and styles.
TEST_F(PlatformRichText, ParagraphsAndBoldLinesReachTheControlBeforeAndAfterItsWindowExists) {
    // The arrow lies beyond the basic plane and takes two UTF-16 units, so the heading has 22
    // units although it shows 21 characters.
    const std::wstring heading = L"\U0001F882 Program information";
    box->AddLine(heading);
    // This style is set while no window exists, so the box has to remember it and apply it on
    // creation.
    box->SetLineStyle(0, fsBold);
    box->AddLine(L"Program name: Quillfetch");
    ShowForm();
    box->AddLine(L"");
    box->AddLine(L"\U0001F882 Publisher information");
    // Lines count from 0 and the empty one counts too: heading 0, program name 1, empty 2, this
    // heading 3.
    box->SetLineStyle(3, fsBold);
    box->AddLine(L"Publisher: Tavren Software");

    // Where no face has the arrow it shows as a look-alike of the same length.
    const std::wstring shown = EditText().find(L"\U0001F882") == 0 ? L"\U0001F882" : L"\x279C\x2060";
    // The look-alike is an arrow followed by U+2060, an invisible joiner, which makes it two units
    // long like the original. The control ends each paragraph with a single carriage return.
    EXPECT_EQ(EditText(), shown + L" Program information\rProgram name: Quillfetch\r\r" + shown +
                              L" Publisher information\rPublisher: Tavren Software\r");
    // The box reports its own text, not the control's: the original arrow and a carriage return
    // with line feed after each line.
    EXPECT_EQ(box->PlainText(), heading + L"\r\nProgram name: Quillfetch\r\n\r\n\U0001F882 Publisher information\r\n"
                                          L"Publisher: Tavren Software\r\n");
    // Positions count one unit for each paragraph end. The second line starts at 22 + 1 = 23.
    const int second = static_cast<int>(heading.size()) + 1;
    // The program name has 24 units and its paragraph end makes 25. The empty line adds 1, so the
    // fourth line starts at 23 + 25 + 1 = 49.
    const int fourth = second + 25 + 1;
    struct Case { int start, end, bold; const char* what; } cases[] = {
        {0, static_cast<int>(heading.size()), 1, "first heading"},
        {second, second + 24, 0, "line after the first heading"},
        {fourth, fourth + 23, 1, "heading added after the window exists"},
        {fourth + 24, fourth + 24 + 26, 0, "line after the second heading"},
    };
    for (const auto& c : cases) EXPECT_EQ(BoldAt(c.start, c.end), c.bold) << c.what;
}

TEST_F(PlatformRichText, ReadOnlyBoxKeepsItsTextAndTakesColoursAndCaret) {
    box->SetReadOnly(true);
    box->SetBorderVisible(false);
    box->SetScrollBars(ScrollBars::Vertical);
    // Mixes the three kinds of line break. A carriage return with line feed counts as one break,
    // while two carriage returns in a row are two and leave an empty line between them, which
    // makes five lines.
    box->SetPlainText(L"============\r\nLicense Agreement\nUpdated: Never\r\rYou must do nothing");
    box->SetColor(0x202020);
    box->SetTextColor(0xFFFFFF);
    ShowForm();
    ASSERT_EQ(box->LineCount(), 5);
    EXPECT_EQ(box->Line(3), L"");

    HWND edit = box->EditHandle();
    LONG style = ::GetWindowLongW(edit, GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_FALSE(style & WS_BORDER);
    ::SetFocus(edit);
    ::SendMessageW(edit, WM_CHAR, L'x', 0);
    // The typed x must not show up in either text. All breaks come back in one form, and the last
    // line gets one as well although the input had none.
    EXPECT_EQ(box->PlainText(), L"============\r\nLicense Agreement\r\nUpdated: Never\r\n\r\nYou must do nothing\r\n");
    EXPECT_EQ(EditText(), L"============\rLicense Agreement\rUpdated: Never\r\rYou must do nothing\r");

    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    // Read from the default format and not the selection, so the colour also holds for text added
    // later.
    EXPECT_EQ(cf.crTextColor, 0xFFFFFFu);

    box->SetSelStart(0);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 0);
}

TEST_F(PlatformRichText, TabLeavesTheBoxForTheNextControl) {
    // Created after the box, which puts it behind the box in the tab order.
    auto* next = new Focusable(form);
    next->SetBounds(10, 220, 80, 30);
    next->SetParent(form);
    ShowForm();
    box->SetFocus();
    // The focus sits in the system control inside the box, while the form names the box itself as
    // its active control.
    ASSERT_EQ(::GetFocus(), box->EditHandle());
    EXPECT_EQ(form->ActiveControl(), box);
    ::SendMessageW(box->EditHandle(), WM_KEYDOWN, VK_TAB, 0);
    // The key went to the inner control, so the box has to catch it there and hand it on as
    // navigation instead of letting it become text.
    EXPECT_EQ(::GetFocus(), next->WindowHandle());
}

TEST_F(PlatformRichText, FixedBorderFormTakesTheClientSizeAskedForAndCannotBeResized) {
    auto* panel = new TitleBarPanel(form);
    panel->SetParent(form);
    form->CustomTitleBar().SetControl(panel);
    form->CustomTitleBar().SetEnabled(true);
    // Set before the window exists, so the form must report the size at once and still have it
    // once the window is created with its border and title bar.
    form->SetClientSize(734, 461);
    EXPECT_EQ(form->ClientWidth(), 734);
    EXPECT_EQ(form->ClientHeight(), 461);
    ShowForm();
    RECT c;
    ::GetClientRect(form->WindowHandle(), &c);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    EXPECT_EQ(c.right, 734);
    EXPECT_EQ(c.bottom, 461);
    // The same setting on a live window, which has to be resized right away.
    form->SetClientSize(500, 300);
    ::GetClientRect(form->WindowHandle(), &c);
    EXPECT_EQ(c.right, 500);
    EXPECT_EQ(c.bottom, 300);
    EXPECT_FALSE(::GetWindowLongW(form->WindowHandle(), GWL_STYLE) & WS_THICKFRAME);
    // The hit test takes screen coordinates. One pixel in from the corner is where a resizable
    // window with its own title bar would offer sizing.
    POINT corner = form->ClientToScreen(POINT{1, 1});
    LRESULT hit = ::SendMessageW(form->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
    EXPECT_EQ(hit, HTCAPTION) << "the top edge of a fixed-border form is caption, not a sizing border";
    EXPECT_EQ(form->Dpi(), static_cast<int>(::GetDpiForWindow(form->WindowHandle())));
}

// The package sheet's heading arrow (beyond the basic plane) is in no face Wine has, and Japanese
// is not in the box's face: the arrow shows as a look-alike of the same length and the Japanese
// run takes a face that has it; the text as copied keeps the arrow, and later lines keep their
// places.
TEST_F(PlatformRichText, CharactersTheFaceLacksShowInAFaceThatHasThemOrALookAlike) {
    box->Font().SetName(L"DejaVu Serif");
    ShowForm();
    const std::wstring arrow = L"\U0001F882";
    // Three characters of one UTF-16 unit each, which the range of three at the end of the test
    // relies on.
    const std::wstring japanese = L"\x65E5\x672C\x8A9E";  // 日本語
    box->AddLine(arrow + L" Heading");
    box->AddLine(L"Text " + japanese);
    box->AddLine(L"Last");
    box->SetLineStyle(2, fsBold);
    // The 8 is the length of " Heading" with its space.
    EXPECT_EQ(box->PlainText().substr(0, arrow.size() + 8), arrow + L" Heading");
    const std::wstring shown = EditText();
    EXPECT_EQ(shown.find(arrow), std::wstring::npos) << "the arrow that draws as a box is shown";
    EXPECT_EQ(shown.find(L"\x279C"), 0u) << "no look-alike arrow at the heading's start";
    // Worked out with the original arrow: 2 + 8 + 1 for the heading, 5 + 3 + 1 for the next line,
    // so 20. It matches the shown text only if the look-alike is two units long as well.
    const size_t last = (arrow + L" Heading\rText " + japanese + L"\r").size();
    EXPECT_EQ(shown.find(L"Last"), last) << "later lines moved";
    // Bold was set by line number, so it must land on the right characters even after the
    // replacement in the first line.
    EXPECT_EQ(BoldAt(static_cast<int>(shown.find(L"Last")), static_cast<int>(shown.find(L"Last")) + 4), 1);
    const int at = static_cast<int>(shown.find(japanese));
    CHARRANGE r{at, at + 3};
    ::SendMessageW(box->EditHandle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    ::SendMessageW(box->EditHandle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    // The selection covers just the Japanese run, so this is the face given to that run and not
    // the one of the text around it.
    EXPECT_NE(std::wstring(cf.szFaceName), L"DejaVu Serif") << "the Japanese run kept a face without Japanese";
}
