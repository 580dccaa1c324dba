// The edit box: editing by key sequences, the mouse, the clipboard, events, layout and drawing.
// Keys and characters are sent to a real window (a display is needed; under Wine that is Xvfb).
#include "UiTestSupport.h"
#include "framework/Edit.h"
#include "framework/Forms.h"
#include "framework/PopupMenu.h"
#include "platform/Clipboard.h"
#include "utilities/ConvertError.h"
#include <gtest/gtest.h>
#include <sstream>

using namespace uitest;
using orva::FXEdit;

namespace {
// Bit flags, so a chord is the OR of its keys: kCtrl | kAlt is 6. The unsigned base lets the
// result go straight into the mods parameters below.
enum Mod : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

// Messages sent with SendMessage do not change the thread's key state, so a handler that asks
// whether Shift is down would see nothing. This writes the state directly: 0x80 is the "down" bit.
// The table is read first so that keys other than these three keep their values.
void SetModifiers(unsigned mods) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = (mods & kShift) ? 0x80 : 0;
    keys[VK_CONTROL] = (mods & kCtrl) ? 0x80 : 0;
    keys[VK_MENU] = (mods & kAlt) ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

class EditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(50, 50, 500, 200);
        edit = new FXEdit(form);
        edit->SetBounds(20, 60, 300, 35);
        edit->SetParent(form);
        form->Show();
        // A fatal failure here makes gtest skip the test body but still run TearDown, so the form
        // is freed either way.
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display for windows";
        edit->SetFocus();
        Pump();
    }
    void TearDown() override {
        // The key state belongs to the thread and outlives the form. Cleared here, a held modifier
        // cannot reach the next test.
        SetModifiers(0);
        delete form;
    }

    // Sends the key down alone, with no WM_CHAR and no key up. SendMessage returns only after the
    // window has handled the message, so the modifiers can be dropped right afterwards.
    void Key(WORD vk, unsigned mods = 0) {
        SetModifiers(mods);
        ::SendMessageW(edit->Handle(), WM_KEYDOWN, vk, 1);
        SetModifiers(0);
    }
    // A character as typing delivers it: a key down, then the character.
    void Char(wchar_t c, unsigned mods = 0) {
        // The modifiers are held across both messages, so the field sees the same chord at the key
        // down and at the character. VK_PACKET stands for no particular letter, so the key down
        // cannot be taken for a command key.
        SetModifiers(mods);
        ::SendMessageW(edit->Handle(), WM_KEYDOWN, VK_PACKET, 1);
        ::SendMessageW(edit->Handle(), WM_CHAR, c, 1);
        SetModifiers(0);
    }
    // Works per wchar_t with a key down for each. Run's U+ branch differs: it sends one key down
    // for both halves of a surrogate pair.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Char(c);
    }
    // Runs a sequence such as "End S-Left C-Back 'ab' U+1F600": keys with S-, C-, A- modifiers,
    // quoted text typed, U+ code points typed (two characters beyond the basic plane).
    void Run(const std::string& sequence) {
        // Tokens are split at white space, so quoted text cannot contain a space and needs both
        // its quotes.
        std::istringstream in(sequence);
        std::string token;
        while (in >> token) {
            if (token.front() == '\'') {
                Type(std::wstring(token.begin() + 1, token.end() - 1));
                continue;
            }
            if (token.rfind("U+", 0) == 0) {
                // Splits a code point into its surrogate pair: 1F600 less 10000 is F600; its upper
                // bits, 3D, give D83D and its lower ten, 200, give DE00. The code point must be
                // 10000 or higher, or the unsigned subtraction wraps.
                unsigned cp = std::stoul(token.substr(2), nullptr, 16) - 0x10000;
                SetModifiers(0);
                ::SendMessageW(edit->Handle(), WM_KEYDOWN, VK_PACKET, 1);
                ::SendMessageW(edit->Handle(), WM_CHAR, 0xD800 + (cp >> 10), 1);
                ::SendMessageW(edit->Handle(), WM_CHAR, 0xDC00 + (cp & 0x3FF), 1);
                continue;
            }
            unsigned mods = 0;
            // Strips one prefix per round: "S-C-Left" becomes "C-Left", then "Left", with kShift |
            // kCtrl collected. A prefix letter other than S or C counts as Alt. The size check
            // leaves at least one character for the key itself.
            while (token.size() > 2 && token[1] == '-') {
                mods |= token[0] == 'S' ? kShift : token[0] == 'C' ? kCtrl : kAlt;
                token = token.substr(2);
            }
            static const std::pair<const char*, WORD> names[] = {
                {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN}, {"Home", VK_HOME},
                {"End", VK_END}, {"Back", VK_BACK}, {"Del", VK_DELETE}};
            WORD vk = 0;
            for (auto& [name, code] : names)
                if (token == name) vk = code;
            // Letter and digit keys have their ASCII code as virtual key, in upper case only:
            // "C-A" sends 0x41. A lower-case letter would name a different key.
            if (!vk && token.size() == 1) vk = static_cast<WORD>(token[0]);
            // A failed ASSERT leaves Run only; the calling test goes on with its own checks.
            ASSERT_NE(vk, 0) << "unknown key " << token;
            Key(vk, mods);
        }
    }

    // As a member it is built before SetUp makes the form and destroyed after TearDown has deleted
    // it, so it outlives the windows.
    platform::Application app;
    orva::FXForm* form = nullptr;
    FXEdit* edit = nullptr;
};

// One row of the table: the starting text, the sequence for Run, and the state expected after it.
// Positions count wchar_t units, so an emoji takes two. Position is the lower end of a selection,
// whichever way it grew: "End S-Left S-Left S-Right" on "abcd" leaves 3 and length 1.
struct EditCase {
    const wchar_t* Start;
    const char* Keys;
    const wchar_t* Text;
    int Position;
    int SelectionLength;
};

// Word steps are not symmetric. In "one two", C-Left from 7 stops at 3, before the space, while
// C-Right from 0 stops at 4, after it. Undo brings back the text but not the selection, as "C-A
// Del C-Z" shows with length 0.
const EditCase kEditCases[] = {
    {L"", "'abc'", L"abc", 3, 0},
    {L"hello", "End S-Left S-Left 'X'", L"helX", 4, 0},          // typing replaces the selection
    {L"abc", "Home Back", L"abc", 0, 0},                         // nothing before the caret
    {L"abc", "End Back", L"ab", 2, 0},
    {L"one two", "End C-Back", L"one", 3, 0},                    // to the previous word boundary
    {L"abc", "Home Del", L"bc", 0, 0},
    {L"abc", "End Del", L"abc", 3, 0},
    {L"abc", "C-A Left", L"abc", 0, 0},                          // a selection collapses left
    {L"abc", "C-A Right", L"abc", 3, 0},                         // ... or right
    {L"abc", "Home Right Right", L"abc", 2, 0},
    {L"abcd", "Home S-Right S-Right S-Left", L"abcd", 0, 1},     // a right-growing selection shrinks
    {L"abcd", "End S-Left S-Left S-Right", L"abcd", 3, 1},       // a left-growing one too
    {L"one two", "End C-Left", L"one two", 3, 0},
    {L"one two", "End C-Left C-Left", L"one two", 0, 0},
    {L"one two", "Home C-Right", L"one two", 4, 0},
    {L"one two", "Home C-Right C-Right", L"one two", 7, 0},
    {L"one two", "End S-C-Left", L"one two", 3, 4},
    {L"one two", "Home S-C-Right", L"one two", 0, 4},
    {L"one two", "Right S-End", L"one two", 1, 6},
    {L"one two", "End Left S-Home", L"one two", 0, 6},
    {L"abc", "Home Down Down Up", L"abc", 1, 0},                 // up and down act as left and right
    {L"abc", "End 'd' C-Z", L"abc", 3, 0},                       // undo the last keystroke
    {L"abc", "End 'de' C-Z C-Z", L"abc", 3, 0},
    {L"abc", "C-A Del C-Z", L"abc", 0, 0},
    {L"a\U0001F600b", "End Left Left", L"a\U0001F600b", 1, 0},   // a surrogate pair is one step
    {L"a\U0001F600b", "End Left Back", L"ab", 1, 0},
    {L"a\U0001F600b", "Home Right Del", L"ab", 1, 0},
    {L"a\U0001F600b", "Home S-Right S-Right", L"a\U0001F600b", 0, 3},
    {L"ab", "Home Right U+1F600", L"a\U0001F600b", 3, 0},        // typed as two characters, arrives whole
    {L"ab", "End U+1F600 C-Z", L"ab", 2, 0},                     // ... as one change
    {L"abc", "End C-A", L"abc", 0, 3},
};

TEST_F(EditFixture, KeySequencesGiveTheExpectedTextCaretAndSelection) {
    for (const auto& c : kEditCases) {
        // Setting the text also empties the undo history, so a C-Z in one row cannot reach back
        // into the row before. The caret is then put at 0, which rows such as "Right S-End" count
        // from.
        edit->SetText(c.Start);
        edit->SetPosition(0);
        Run(c.Keys);
        std::string where = std::string("sequence \"") + c.Keys + "\"";
        EXPECT_EQ(edit->Text(), c.Text) << where;
        EXPECT_EQ(edit->Position(), c.Position) << where;
        EXPECT_EQ(edit->SelectionLength(), c.SelectionLength) << where;
    }
}

TEST_F(EditFixture, TypingFollowsTheModeAndTheModifierKeys) {
    edit->SetText(L"");
    Char(L'a', kCtrl); // a command, not a character
    Char(L'b', kAlt);
    EXPECT_EQ(edit->Text(), L"");
    Char(L'\\', kCtrl | kAlt); // AltGr types characters on many keyboards
    // Return and Escape (27) also arrive as WM_CHAR and must leave no character behind; only the
    // backslash remains.
    Char(L'\r');
    Char(27);
    EXPECT_EQ(edit->Text(), L"\\");

    // The text must already be a number when the mode is switched on, since switching throws
    // otherwise.
    edit->SetText(L"7");
    edit->SetNumbersOnly(true);
    edit->SetPosition(1);
    // Unfit characters are dropped one at a time and the rest go in at the caret: 7, then 1, then
    // 2. The minus is refused here because it would stand inside the number.
    Type(L"a1-2");
    EXPECT_EQ(edit->Text(), L"712");
    EXPECT_EQ(edit->Value(), 712);
    edit->SetNumbersOnly(false);

    edit->SetCharCase(orva::FXCharCase::Uppercase);
    edit->SetText(L"x");
    EXPECT_EQ(edit->Text(), L"X");
    edit->SetPosition(1);
    Type(L"yz");
    EXPECT_EQ(edit->Text(), L"XYZ");
}

TEST_F(EditFixture, ValueAndNumbersOnlyFailures) {
    edit->SetText(L"abc");
    // Text that is no number reads as 0 instead of throwing.
    EXPECT_EQ(edit->Value(), 0);
    edit->SetValue(-42);
    EXPECT_EQ(edit->Text(), L"-42");
    EXPECT_EQ(edit->Value(), -42);
    edit->SetText(L"x1");
    EXPECT_THROW(edit->SetNumbersOnly(true), tav::EConvertError);
    EXPECT_TRUE(edit->NumbersOnly()) << "the flag stays set";
    edit->SetText(L"5");
    edit->SetPosition(1);
    ASSERT_TRUE(platform::SetClipboardText(L"12a"));
    // Unlike typing, a paste is taken whole or refused whole: not even the 12 gets in. The caret
    // stays at 1, so the next paste lands behind the 5 and gives 534.
    EXPECT_THROW(edit->PasteFromClipBoard(), tav::EConvertError);
    EXPECT_EQ(edit->Text(), L"5");
    ASSERT_TRUE(platform::SetClipboardText(L"34"));
    edit->PasteFromClipBoard();
    EXPECT_EQ(edit->Text(), L"534");
    edit->SetText(L"");
    form->SetFocus(); // leaving an empty numbers-only field writes 0
    Pump();
    EXPECT_EQ(edit->Text(), L"0");
}

TEST_F(EditFixture, ClipboardCommands) {
    edit->SetText(L"hello world");
    // The word step takes the trailing space along, so six characters are copied. Copying keeps
    // the selection, which the C-X below then cuts. The "?" fallback makes a clipboard without
    // text fail the comparison instead of reading an empty optional.
    Run("Home S-C-Right C-C");
    EXPECT_EQ(platform::ClipboardText().value_or(L"?"), L"hello ");
    Run("C-X");
    EXPECT_EQ(edit->Text(), L"world");
    Run("End C-V");
    EXPECT_EQ(edit->Text(), L"worldhello ");
    EXPECT_EQ(edit->Position(), 11);

    // A stray copy without a selection keeps what the clipboard holds.
    Run("C-C");
    EXPECT_EQ(platform::ClipboardText().value_or(L"?"), L"hello ");

    // Pasted text arrives whole, pairs included; a single-line field keeps its first line.
    ASSERT_TRUE(platform::SetClipboardText(L"C:\\\U0001F600\r\nsecond"));
    Run("C-A C-V");
    EXPECT_EQ(edit->Text(), L"C:\\\U0001F600");

    edit->SetPasswordChar(L'*');
    ASSERT_TRUE(platform::SetClipboardText(L"kept"));
    Run("C-A C-C C-X");
    EXPECT_EQ(platform::ClipboardText().value_or(L"?"), L"kept") << "a password is never copied";
    EXPECT_EQ(edit->Text(), L"C:\\\U0001F600");
    // The text is five wchar_t long but four characters, as the emoji is a pair, so four masks are
    // shown. The selection from C-A is still there because neither copy nor cut touched it.
    EXPECT_EQ(edit->Selection(), L"****") << "one mask per character";
    Run("End C-Left");
    EXPECT_EQ(edit->Position(), 0) << "with a password, words are the whole text";
}

TEST_F(EditFixture, TextEventsAndHistory) {
    std::vector<std::string> events;
    edit->OnChange = [&](platform::Control*) { events.push_back("change"); };
    edit->OnChangeValue = [&](platform::Control*) { events.push_back("value"); };
    edit->SetText(L"ab");
    // Setting the text from code raises only the value event; typing raises both, with the change
    // event first.
    EXPECT_EQ(events, (std::vector<std::string>{"value"}));
    EXPECT_EQ(edit->HistoryCount(), 0);
    events.clear();
    Run("End 'c'");
    EXPECT_EQ(events, (std::vector<std::string>{"change", "value"}));
    EXPECT_EQ(edit->HistoryCount(), 1);
    edit->SetText(L"new");
    EXPECT_EQ(edit->HistoryCount(), 0) << "setting the text empties the history";
    Run("C-Z");
    EXPECT_EQ(edit->Text(), L"new");
    Run("End 'x'");
    edit->SetCanUndo(false);
    EXPECT_EQ(edit->HistoryCount(), 0);

    edit->SetText(L"abc");
    edit->SetPosition(2);
    // The two setters treat excess differently: a position of 7 in three characters is dropped and
    // 2 stays, while a length of 10 from position 1 is cut to 2.
    edit->SetPosition(7);
    EXPECT_EQ(edit->Position(), 2) << "a position beyond the text is ignored";
    edit->SetPosition(1);
    edit->SetSelectionLength(10);
    EXPECT_EQ(edit->SelectionLength(), 2) << "clamped to the text";
}

TEST_F(EditFixture, MouseClicksDragsAndDoubleClicks) {
    edit->SetText(L"alpha beta");
    HWND h = edit->Handle();
    RECT text = edit->TextRect();
    const int y = 17;
    // Finds the client x of a position by moving the caret there and reading where it is drawn. It
    // moves the caret as a side effect, so all positions are measured before the first click. The
    // last call leaves the caret at 8, so the 10 expected below must come from the click.
    auto xOf = [&](int pos) {
        edit->SetPosition(pos);
        return text.left + edit->DrawPosition();
    };
    const int endX = xOf(10), beforeLast = xOf(9), x1 = xOf(1), x4 = xOf(4), x7 = xOf(7), x8 = xOf(8);
    // A quarter of the last character's width in from its right edge: with edges at 92 and 100
    // this is 98, nearer to the end than to the start.
    const int rightHalf = endX - (endX - beforeLast) / 4;
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(rightHalf, y));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rightHalf, y));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(rightHalf, y));
    EXPECT_EQ(edit->Position(), 10) << "the right half of the last character puts the caret at the end";

    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x4, y));
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y));
    // The press at 4 is the anchor and the drag ends at 1. Position reports the lower end,
    // SelectionEnd the end that moved.
    EXPECT_EQ(edit->Position(), 1);
    EXPECT_EQ(edit->SelectionLength(), 3);
    EXPECT_EQ(edit->SelectionEnd(), 1) << "dragged leftwards";
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x1, y));

    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(x8, y));
    ::SendMessageW(h, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(x8, y));
    // The anchor is still 4 from the drag, so the selection turns over from 1-4 to 4-8.
    EXPECT_EQ(edit->Position(), 4) << "shift-click extends from the anchor";
    EXPECT_EQ(edit->SelectionLength(), 4);

    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x7, y));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x7, y));
    ::SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x7, y));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x7, y));
    // The messages above follow the order Windows uses for a double click: down, up, double click,
    // up. Position 7 lies inside the word, which spans 6 to 10.
    EXPECT_EQ(edit->Selection(), L"beta") << "a double click selects the word";
}

TEST_F(EditFixture, LongTextScrollsWithTheCaretAndShortTextFollowsTheLayout) {
    edit->SetText(L"");
    Type(L"a long line of text that is much wider than the field can show at once");
    const int width = platform::Width(edit->TextRect());
    EXPECT_TRUE(edit->ExtendsBounds());
    EXPECT_GT(edit->CutPosition(), 0);
    // DrawPosition is measured from the left of the text rectangle after scrolling, so the caret
    // must stay between 0 and the width however long the text is.
    EXPECT_GE(edit->DrawPosition(), 0);
    EXPECT_LE(edit->DrawPosition(), width);
    Run("Home");
    EXPECT_EQ(edit->CutPosition(), 0);
    EXPECT_EQ(edit->DrawPosition(), 0);
    Run("C-Right C-Right End");
    EXPECT_LE(edit->DrawPosition(), width);
    EXPECT_GT(edit->DrawPosition(), width / 2);

    edit->SetText(L"short");
    edit->SetLayoutHorizontal(orva::FXLayout::Center);
    EXPECT_LT(edit->CutPosition(), 0) << "centred short text scrolls negatively";
    edit->SetPosition(0);
    const int left = edit->DrawPosition();
    edit->SetPosition(5);
    // The gap left of the first character must equal the gap right of the last. One pixel is
    // allowed because an odd remainder cannot be halved: 243 free pixels split into 121 and 122.
    EXPECT_NEAR(left, width - edit->DrawPosition(), 1);
}

TEST_F(EditFixture, DefaultMenuCommandsFollowTheState) {
    edit->SetText(L"abc");
    // One digit per command in menu order, so a single comparison checks the whole state. Cut is
    // first, Paste third, Undo fourth and Select All last.
    auto enabled = [&] {
        std::string s;
        for (auto& c : edit->DefaultMenuCommands()) s += c.Enabled ? '1' : '0';
        return s;
    };
    ASSERT_TRUE(platform::SetClipboardText(L"x"));
    EXPECT_EQ(enabled(), "00101"); // paste and select all
    Run("C-A");
    EXPECT_EQ(enabled(), "11101");
    Run("Del");
    EXPECT_EQ(enabled(), "00111"); // now there is something to undo
    auto commands = edit->DefaultMenuCommands();
    EXPECT_EQ(std::wstring(commands[0].Caption), L"Cut");
    EXPECT_EQ(commands[0].Glyph, wchar_t(0xE8C6));
    (edit->*commands[3].Run)();
    EXPECT_EQ(edit->Text(), L"abc");

    // A right click without a menu of its own opens the built-in one, items enabled as above.
    HWND h = edit->Handle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    ::SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
    ::SendMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(20, 10));
    auto* menu = edit->DefaultMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsOpen());
    ASSERT_EQ(menu->Items().Count(), 5);
    EXPECT_EQ(menu->Items().GetItem(4)->Text(), L"Select All");
    EXPECT_EQ(menu->Items().GetItem(4)->Shortcut(), L"Ctrl+A");
    // The undo above restored the text without a selection, so Cut is disabled again.
    EXPECT_FALSE(menu->Items().GetItem(0)->Enabled()) << "nothing selected: no Cut";
    EXPECT_TRUE(menu->Items().GetItem(4)->Enabled());
    // The menu is closed before TearDown deletes the form.
    menu->CloseMenu(false);
    Pump();
}

TEST_F(EditFixture, DrawsTheFieldLineHintSelectionAndCaret) {
    const auto accent = orva::ThemeManager->AccentColor();
    // Reads the control's own buffer instead of the screen, so windows lying over the form do not
    // affect the colours.
    auto pixel = [&](int x, int y) { return edit->BufferBitmap().PixelColor(x, y); };
    edit->SetText(L"");
    edit->SetTextHint(L"Type here");
    ASSERT_TRUE(edit->Focused());
    edit->Invalidate();
    const int lineY = edit->Height() - 1;
    EXPECT_EQ(pixel(150, lineY), accent) << "the focused underline takes the accent colour";

    edit->SetText(L"WWWW");
    edit->SetPosition(0);
    edit->SetSelectionLength(2);
    RECT t = edit->TextRect();
    bool accentInSelection = false;
    // Glyph pixels cover part of the selection, so no single point is sure to show the fill. One
    // exact accent pixel in the first ten columns is enough.
    for (int x = t.left; x < t.left + 10; ++x)
        for (int y = t.top; y < t.bottom; ++y) accentInSelection |= pixel(x, y) == accent;
    EXPECT_TRUE(accentInSelection) << "the selection is filled with the accent";

    // Focus moves to a second field because the underline's colour depends on it.
    auto* other = new FXEdit(form);
    other->SetBounds(20, 120, 100, 35);
    other->SetParent(form);
    other->SetFocus();
    Pump();
    ASSERT_FALSE(edit->Focused());
    edit->Invalidate();
    EXPECT_NE(pixel(150, lineY), accent) << "unfocused, the line takes the interior colour";
}
} // namespace

namespace {
TEST_F(EditFixture, ScalingGrowsTheFieldWithItsFont) {
    edit->SetText(L"Scaled");
    const int fontHeight = edit->Font().Height();
    edit->ChangeScale(3, 2);
    // Multiplying before dividing keeps the half in integer arithmetic: 20 * 3 / 2 is 30, whereas
    // 3 / 2 taken first would be 1.
    EXPECT_EQ(edit->Font().Height(), fontHeight * 3 / 2);
    EXPECT_EQ(edit->LineSize(), 3);
    EXPECT_EQ(edit->TextMarginX(), 8);
    EXPECT_EQ(edit->Roundness(), 15);
    EXPECT_GE(edit->Height(), 45) << "the height follows the scaled font and measures";
    const RECT t = edit->TextRect();
    // The text starts at the scaled margin, so the rectangle must agree with TextMarginX above.
    EXPECT_EQ(t.left, 8);
    EXPECT_GT(platform::Height(t), 0);
}
} // namespace
