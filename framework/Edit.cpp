/*
 * Implements a single-line text field that does its own editing, scrolling and painting. The text
 * lives in the base control, while the caret and selection are FPosition, FSelLength and
 * FSelGoesLeft, counted in UTF-16 units. Typing, pasting and deleting end in ChangeText, which
 * records the undo entry, stores the text and raises the events; SetText replaces the text and
 * drops the undo history instead. UpdateRects then derives the text box, the scroll offset
 * FCutPosition and the caret offset FDrawPosition, which mouse hits, input method placement and
 * painting rely on. A change to text, caret, font or margins therefore has to be followed by
 * UpdateRects before the next paint.
 */
#include "framework/Edit.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/PopupMenu.h"
#include "framework/ThemeManager.h"
#include "platform/Clipboard.h"
#include "base/UniqueHandle.h"
#include "utilities/ConvertError.h"
#include <imm.h>
#include <algorithm>
#include <cmath>

namespace orva {

namespace {
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Only ASCII counts, so an underscore or an accented letter ends a word for double clicks and for
// Ctrl with an arrow or Backspace.
bool IsWordChar(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Works on its own copy and converts it in place. The length stays the same, so caret positions
// worked out before the conversion remain valid after it.
std::wstring WithCase(std::wstring text, FXCharCase charCase) {
    if (text.empty() || charCase == FXCharCase::Both) return text;
    auto length = static_cast<DWORD>(text.size());
    if (charCase == FXCharCase::Uppercase) ::CharUpperBuffW(text.data(), length);
    else ::CharLowerBuffW(text.data(), length);
    return text;
}

// The platform's whole-number conversion, 64 bits wide: optional sign, decimal digits or
// "$"/"0x" hexadecimal, no blanks.
std::int64_t StrToInt64(const std::wstring& text) {
    auto fail = [&]() -> std::int64_t { throw tav::EConvertError("not a valid integer value"); };
    size_t i = 0;
    bool negative = false;
    // The sign is consumed before the base prefix, so "-$10" gives -16 while "$-10" fails.
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    unsigned base = 10;
    if (i < text.size() && text[i] == L'$') { base = 16; ++i; }
    else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) { base = 16; i += 2; }
    // Catches empty text as well as a lone sign or prefix, such as "-" or "0x", which leave no
    // digits to read.
    if (i >= text.size()) return fail();
    std::uint64_t value = 0;
    // A negative number may be one larger in magnitude, because INT64_MIN has no positive
    // counterpart.
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : INT64_MAX;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        int digit = c >= L'0' && c <= L'9' ? c - L'0'
                  : base == 16 && c >= L'a' && c <= L'f' ? c - L'a' + 10
                  : base == 16 && c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
        // The range is tested before multiplying, so value itself can't wrap. At
        // 922337203685477580 a further digit 7 gives INT64_MAX and passes; for an 8, (limit - 8) /
        // 10 is 922337203685477579, which is smaller than value, so it fails.
        if (digit < 0 || value > (limit - digit) / base) return fail();
        value = value * base + digit;
    }
    // Negating while still unsigned avoids signed overflow when the magnitude is 2^63.
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

// A field holds one line: pasted text keeps what comes before its first line break.
std::wstring FirstLine(const std::wstring& text) { return text.substr(0, text.find_first_of(L"\r\n")); }

// Pairs ImmGetContext with ImmReleaseContext over a scope, so early returns release the context
// too. The window is kept because the release call needs it. get() can be null, and callers test
// it before use.
class ImeContext {
public:
    explicit ImeContext(HWND window) : window_(window), context_(::ImmGetContext(window)) {}
    ~ImeContext() {
        if (context_) ::ImmReleaseContext(window_, context_);
    }
    // A copy would release the same context twice.
    ImeContext(const ImeContext&) = delete;
    ImeContext& operator=(const ImeContext&) = delete;
    HIMC get() const noexcept { return context_; }

private:
    HWND window_;
    HIMC context_;
};
} // namespace

// Construction values.
FXCustomEdit::FXCustomEdit(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FCustomEditColors(std::make_unique<FXSingleColorStateSets>(this)),
      FEditColors(std::make_unique<FXSingleColorStateSet>(0, 0, 0)),
      FDrawColors(std::make_unique<FXCompleteColorSet>()) {
    SetBounds(Left(), Top(), 150, 35);
    SetTabStop(true);
    FAutoFocusLine = false;
    SetParentColor(false);
    SetCursor(platform::Cursor::IBeam);
    // Calls the base setter directly, so the initial text goes in without touching the undo
    // history or raising OnChangeValue.
    platform::Control::SetText(L"Hello World!");
    // Besides the colours, this installs the font's OnChange handler, through which later font
    // changes reach FontUpdate.
    UpdateColors();
    UpdateRects();
}

FXCustomEdit::~FXCustomEdit() { MarkDestroying(); }

// Property setters.
void FXCustomEdit::SetText(const std::wstring& Value) {
    StoreText(Value);
    // Undo must not step back across an assignment to text that belonged to the earlier content.
    FHistory.clear();
    // OnChange stays silent here: it is raised by ChangeText for edits, while OnChangeValue covers
    // both routes.
    if (!IsReading() && OnChangeValue) OnChangeValue(this);
    UpdateRects();
    Invalidate();
}

// Text that isn't a whole number, including empty text, reads as 0, so a 0 alone doesn't prove
// that the field holds one.
std::int64_t FXCustomEdit::Value() const {
    try {
        return StrToInt64(Text());
    } catch (const tav::EConvertError&) {
        return 0;
    }
}

// Goes through SetText, so the undo history is dropped and OnChangeValue is raised.
void FXCustomEdit::SetValue(std::int64_t Value) {
    if (!IsReading()) SetText(std::to_wstring(Value));
}

// Zero shows the plain text. Masking changes the displayed widths, so caret and scroll offset are
// worked out again.
void FXCustomEdit::SetPasswordChar(wchar_t Value) {
    FPassChar = Value;
    UpdateRects();
    Invalidate();
}

// A value outside the text is ignored rather than clamped. One that falls inside a surrogate pair
// moves back to the start of the pair.
void FXCustomEdit::SetPosition(int Value) {
    if (Value < 0 || Value > TextLength()) return;
    FPosition = ValidPosition(Value);
    FSelLength = 0;
    UpdateRects();
    Invalidate();
}

// Selects from FPosition to the right and limits the length to the text. With "A", a surrogate
// pair and "B" (4 units), caret 0 and Value 2, the end would split the pair; ValidPosition gives 1
// instead of 2, so the end grows to 3.
void FXCustomEdit::SetSelectionLength(int Value) {
    int end = std::clamp(FPosition + std::max(Value, 0), FPosition, TextLength());
    if (end < TextLength() && ValidPosition(end) != end) ++end; // a pair is selected whole
    FSelLength = end - FPosition;
    UpdateRects();
    Invalidate();
}

// Vertical placement is worked out in PaintBuffer alone, so no rectangles need updating, unlike
// the horizontal layout, which sets FCutPosition.
void FXCustomEdit::SetLayout(FXLayout Value) {
    FLayout = Value;
    Invalidate();
}

void FXCustomEdit::SetLayoutHorizontal(FXLayout Value) {
    FLayoutHoriz = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetTextHint(const std::wstring& Value) {
    FTextHint = Value;
    Invalidate();
}

void FXCustomEdit::SetCanUndo(bool Value) {
    FCanUndo = Value;
    if (!Value) FHistory.clear();
}

// Converts the text already present. Choosing Both later doesn't bring back the earlier letter
// case, since only the converted text is stored.
void FXCustomEdit::SetCharCase(FXCharCase Value) {
    FCharCase = Value;
    StoreText(Text());
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetNumbersOnly(bool Value) {
    FNumbersOnly = Value;
    // The result is dropped; the call is made for the EConvertError it throws when the present
    // text, empty text included, is not a whole number.
    if (Value) StrToInt64(Text());
}

void FXCustomEdit::SetEnableSelection(bool Value) {
    FEnableSelection = Value;
    if (!Value) ClearSelection();
}

void FXCustomEdit::SetAutoSize(bool Value) {
    FAutoSize = Value;
    ApplyAutoSize();
}

// The line size enters the text box height, the underline or outline and the slack left beside the
// caret when scrolling, hence the full layout update.
void FXCustomEdit::SetLineSize(int Value) {
    FLineSize = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetRoundness(int Value) {
    FRoundness = Value;
    Invalidate();
}

void FXCustomEdit::SetTextMarginX(int Value) {
    FTextMarginX = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetTextMarginY(int Value) {
    FTextMarginY = Value;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::SetDetail(FXDetailType Value) {
    FDetail = Value;
    Invalidate();
}

// Selection and editing commands.
int FXCustomEdit::SelectionStart() const noexcept { return FSelGoesLeft ? FPosition + FSelLength : FPosition; }
// This is the moving end, where the caret is drawn, while SelectionStart is the fixed anchor.
// FPosition is the left edge in both directions: with FPosition 2, FSelLength 3 and FSelGoesLeft
// set, the start is 5 and the end is 2.
int FXCustomEdit::SelectionEnd() const noexcept { return FSelGoesLeft ? FPosition : FPosition + FSelLength; }

// Cuts from the displayed text, so a masked field yields password characters. DisplayIndex
// converts both ends, because a surrogate pair shows as one mask character.
std::wstring FXCustomEdit::Selection() const {
    int from = DisplayIndex(FPosition), to = DisplayIndex(FPosition + FSelLength);
    return DisplayText().substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

bool FXCustomEdit::ExtendsBounds() { return TextPixelWidth() > platform::Width(TxtRect); }

// The caret ends up at the left edge of the former selection, as FPosition stays put.
void FXCustomEdit::ClearSelection() {
    FSelLength = 0;
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::DeleteSelection() {
    if (!HasSelection()) return;
    std::wstring text = Text();
    text.erase(static_cast<size_t>(FPosition), static_cast<size_t>(FSelLength));
    // The length goes to zero before the text is stored; otherwise the selection would cover the
    // characters that moved into the gap.
    FSelLength = 0;
    ChangeText(text);
}

void FXCustomEdit::SelectAll() {
    if (!FEnableSelection) return;
    SelectSpan(0, TextLength());
}

// Being an assignment through SetText, this can't be undone.
void FXCustomEdit::Clear() { SetText(L""); }

void FXCustomEdit::Undo() {
    if (!FCanUndo || FHistory.empty()) return;
    std::wstring previous = std::move(FHistory.back());
    FHistory.pop_back();
    // Uses StoreText rather than ChangeText, which would push the text being undone back onto the
    // history. An entry holds text only, so the caret stays where it is unless the restored text
    // is shorter.
    StoreText(previous);
    UpdateRects();
    Invalidate();
}

void FXCustomEdit::CopyToClipBoard() {
    // An empty selection copies nothing: it must not wipe what the user holds on the clipboard.
    if (FPassChar != 0 || !HasSelection()) return;
    platform::SetClipboardText(Selection(), WindowHandle());
}

void FXCustomEdit::CutToClipBoard() {
    // The test is repeated here because CopyToClipBoard returns silently when it refuses; without
    // it, a masked selection would be deleted without having been copied.
    if (FPassChar != 0 || !HasSelection()) return;
    CopyToClipBoard();
    DeleteSelection();
}

void FXCustomEdit::PasteFromClipBoard() {
    auto clip = platform::ClipboardText();
    if (!clip) return;
    std::wstring line = FirstLine(*clip);
    // Called for its exception: a line that isn't a whole number leaves here before the text or
    // the history is touched.
    if (FNumbersOnly) StrToInt64(line);
    InsertText(line);
}

// The order of the entries matters: OpenDefaultMenu creates its items from this list once and
// later matches them by index.
std::vector<FXCustomEdit::MenuCommand> FXCustomEdit::DefaultMenuCommands() const {
    const bool copyable = HasSelection() && FPassChar == 0;
    return {
        {wchar_t(0xE8C6), L"Cut", L"Ctrl+X", copyable, &FXCustomEdit::CutToClipBoard},
        {wchar_t(0xE8C8), L"Copy", L"Ctrl+C", copyable, &FXCustomEdit::CopyToClipBoard},
        {wchar_t(0xE77F), L"Paste", L"Ctrl+V", platform::ClipboardHasText(), &FXCustomEdit::PasteFromClipBoard},
        {wchar_t(0xE7A7), L"Undo", L"Ctrl+Z", FCanUndo && !FHistory.empty(), &FXCustomEdit::Undo},
        {wchar_t(0xE8B3), L"Select All", L"Ctrl+A", true, &FXCustomEdit::SelectAll},
    };
}

// Callers set caret and selection for the new text beforehand, and StoreText then limits them. The
// old text is recorded first, as it is gone after storing. The handlers see the new text but run
// before the layout is updated.
void FXCustomEdit::ChangeText(const std::wstring& NewText) {
    if (FCanUndo) FHistory.push_back(Text());
    StoreText(NewText);
    if (OnChange) OnChange(this);
    if (OnChangeValue) OnChangeValue(this);
    UpdateRects();
    Invalidate();
}

// Stores the text with the letter case applied and keeps the caret and selection inside it.
void FXCustomEdit::StoreText(const std::wstring& NewText) {
    // The base setter is named explicitly, since this class's SetText would call back into
    // StoreText and clear the history.
    platform::Control::SetText(WithCase(NewText, FCharCase));
    NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE);
    // The caret is limited before the selection, whose limit depends on it. If the text shrinks to
    // 4 units with FPosition 6 and FSelLength 3, they become 4 and 0.
    FPosition = ValidPosition(std::min(FPosition, TextLength()));
    FSelLength = std::clamp(FSelLength, 0, TextLength() - FPosition);
}

// Typed, composed or pasted text replaces the selection as one change.
void FXCustomEdit::InsertText(const std::wstring& Inserted) {
    std::wstring text = Text();
    text.replace(static_cast<size_t>(FPosition), static_cast<size_t>(FSelLength), Inserted);
    FSelLength = 0;
    // The caret moves behind the insertion before ChangeText checks it against the new length. In
    // "abcd" with FPosition 1 and FSelLength 2, inserting "XYZ" gives "aXYZd" and caret 4.
    FPosition += static_cast<int>(Inserted.size());
    ChangeText(text);
}

// Anchor stays fixed and Moving carries the caret, so SelectSpan(5, 2) gives FPosition 2,
// FSelLength 3 and FSelGoesLeft true. The positions are taken as they are; callers pass ones that
// don't split a surrogate pair.
void FXCustomEdit::SelectSpan(int Anchor, int Moving) {
    FPosition = std::min(Anchor, Moving);
    FSelLength = std::abs(Anchor - Moving);
    FSelGoesLeft = Moving < Anchor;
    UpdateRects();
    Invalidate();
}

// Unlike SetPosition, a target outside the text is clamped to it.
void FXCustomEdit::PlaceCaret(int NewPosition) {
    FPosition = ValidPosition(NewPosition);
    FSelLength = 0;
    UpdateRects();
    Invalidate();
}

// Input: keys.
void FXCustomEdit::KeyDown(WORD& Key, platform::ShiftState Shift) {
    FXWindowsControl::KeyDown(Key, Shift);
    // KeyPress receives no shift state, so it is remembered here for the character that follows.
    LastShiftState = Shift;
    const bool ctrl = (Shift & platform::ssCtrl) != 0, alt = (Shift & platform::ssAlt) != 0;
    if (FHandleUpDown && Key == VK_UP) Key = VK_LEFT;
    if (FHandleUpDown && Key == VK_DOWN) Key = VK_RIGHT;
    // Ctrl together with Alt is AltGr and must stay free for typing. The commands return without
    // clearing Key; KeyPress drops a control character that follows because Ctrl is down without
    // Alt.
    if (ctrl && !alt) {
        switch (Key) {
        case 'A': SelectAll(); return;
        case 'C': CopyToClipBoard(); return;
        case 'V': PasteFromClipBoard(); return;
        case 'X': CutToClipBoard(); return;
        case 'Z': Undo(); return;
        default: break;
        }
    }
    switch (Key) {
    case VK_BACK: Backspace(ctrl); break;
    case VK_DELETE: DeleteForward(); break;
    case VK_LEFT: MoveLeft(Shift); break;
    case VK_RIGHT: MoveRight(Shift); break;
    case VK_HOME: MoveHomeEnd(false, Shift); break;
    case VK_END: MoveHomeEnd(true, Shift); break;
    default: return;
    }
    // Marks the key as handled for the caller. Keys not listed above return earlier and keep their
    // value.
    Key = 0;
}

// Selecting the range and deleting it makes one undo step and leaves the caret at its left edge.
// With "foo bar" and the caret at 7, the word boundary is 3, so Ctrl+Backspace leaves "foo".
void FXCustomEdit::Backspace(bool Word) {
    if (HasSelection()) return DeleteSelection();
    if (FPosition == 0) return;
    int from = Word ? PrevWordBoundary(FPosition) : PrevCharStart(FPosition);
    SelectSpan(FPosition, from);
    DeleteSelection();
}

void FXCustomEdit::DeleteForward() {
    if (HasSelection()) return DeleteSelection();
    if (FPosition >= TextLength()) return;
    std::wstring text = Text();
    // The caret needs no move, since only text behind it goes. NextCharEnd removes a surrogate
    // pair whole.
    text.erase(static_cast<size_t>(FPosition), static_cast<size_t>(NextCharEnd(FPosition) - FPosition));
    ChangeText(text);
}

// With Shift only the moving end steps: anchor 5 and end 3 become SelectSpan(5, 2). Without it, a
// selection collapses to its left edge and the caret takes no further step.
void FXCustomEdit::MoveLeft(platform::ShiftState Shift) {
    if (!HasSelection()) FSelGoesLeft = true;
    const bool select = (Shift & platform::ssShift) && FEnableSelection;
    if (Shift & platform::ssCtrl) {
        int w = PrevWordBoundary(SelectionEnd());
        return select ? SelectSpan(SelectionStart(), w) : PlaceCaret(w);
    }
    if (!select) return HasSelection() ? ClearSelection() : PlaceCaret(PrevCharStart(FPosition));
    SelectSpan(SelectionStart(), PrevCharStart(SelectionEnd()));
}

void FXCustomEdit::MoveRight(platform::ShiftState Shift) {
    if (!HasSelection()) FSelGoesLeft = false;
    const bool select = (Shift & platform::ssShift) && FEnableSelection;
    if (Shift & platform::ssCtrl) {
        // One character is passed before the search, so a separator right at the caret doesn't
        // stop it. In "foo bar" the caret goes from 0 to 4 and from 3 to 7; starting the search at
        // 3 itself would stop at 4.
        int w = NextWordBoundary(NextCharEnd(SelectionEnd()));
        return select ? SelectSpan(SelectionStart(), w) : PlaceCaret(w);
    }
    // Mirrors MoveLeft: a selection collapses to its right edge.
    if (!select) return PlaceCaret(HasSelection() ? FPosition + FSelLength : NextCharEnd(FPosition));
    SelectSpan(SelectionStart(), NextCharEnd(SelectionEnd()));
}

void FXCustomEdit::MoveHomeEnd(bool ToEnd, platform::ShiftState Shift) {
    int target = ToEnd ? TextLength() : 0;
    if ((Shift & platform::ssShift) && FEnableSelection) {
        // The anchor survives a change of direction: with anchor 5 and end 8, Shift+Home selects
        // from 5 back to 0.
        SelectSpan(HasSelection() ? SelectionStart() : FPosition, target);
        return;
    }
    PlaceCaret(target);
}

// The arrows edit; Tab still moves the focus.
void FXCustomEdit::CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) {
    FXWindowsControl::CatchNavigationKey(Allowed, Key, Shift);
    // Set after the base call so that its answer can't override this one. Up and Down are claimed
    // only when KeyDown turns them into Left and Right.
    if (Key == VK_LEFT || Key == VK_RIGHT || (FHandleUpDown && (Key == VK_UP || Key == VK_DOWN))) Allowed = false;
}

// Input: characters.
void FXCustomEdit::KeyPress(wchar_t& Key) {
    FXWindowsControl::KeyPress(Key);
    const wchar_t c = Key;
    // Backspace is already done in KeyDown, and Enter and Escape have no character to insert.
    if (c == 0 || c == 8 || c == 13 || c == 27) return;
    // Ctrl or Alt alone make commands; both together are AltGr, which types characters.
    const bool ctrl = LastShiftState & platform::ssCtrl, alt = LastShiftState & platform::ssAlt;
    if (ctrl != alt) return;
    // A character outside the basic plane arrives as two calls. The first half waits in
    // FPendingHigh, so the text and the undo history never receive half a pair from typing.
    if (IsHighSurrogate(c)) {
        FPendingHigh = c;
        return;
    }
    std::wstring typed(1, c);
    if (IsLowSurrogate(c)) {
        // A second half without its first can't form a character and is dropped.
        if (!FPendingHigh) return;
        typed.insert(typed.begin(), FPendingHigh);
    }
    FPendingHigh = 0;
    if (FNumbersOnly && (c < L'0' || c > L'9')) return;
    InsertText(typed);
}

// Input: the mouse.
void FXCustomEdit::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    if (Button == platform::MouseButton::Left) {
        // Shift extends only in a field that already has the focus; otherwise the click sets a new
        // caret.
        const bool extend = (Shift & platform::ssShift) && FHasFocus && FEnableSelection;
        // Read before FSelLength is cleared, since SelectionStart depends on it.
        const int anchor = HasSelection() ? SelectionStart() : FPosition;
        FSelLength = 0;
        // -1 means that no drag is under way. It stays so for a press at or left of the text box
        // edge, and MouseMove then selects nothing.
        FDownStart = -1;
        if (X > TxtRect.left) {
            int at = PositionAtPoint(X);
            FDownStart = extend ? anchor : at;
            if (extend) SelectSpan(anchor, at);
            else PlaceCaret(at);
        } else {
            Invalidate();
        }
    }
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
}

void FXCustomEdit::MouseMove(platform::ShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseMove(Shift, X, Y);
    if (FInteraction != FXControlState::Press || FDownStart < 0 || !FEnableSelection) return;
    SelectSpan(FDownStart, PositionAtPoint(X));
}

void FXCustomEdit::DblClick() {
    FXWindowsControl::DblClick();
    SelectWordAtPosition();
}

// Double click selects the run of letters and digits around the caret (a lone other character
// when there is none), as text fields do.
void FXCustomEdit::SelectWordAtPosition() {
    // Ends the drag, or the next mouse move with the button still down would replace the word
    // selection.
    FDownStart = -1;
    if (!FEnableSelection || TextLength() == 0) return;
    // A masked field is selected whole, as a word selection would show where its words begin and
    // end.
    if (FPassChar != 0) return SelectAll();
    const std::wstring& text = Text();
    int from = FPosition, to = FPosition;
    while (from > 0 && IsWordChar(text[static_cast<size_t>(from - 1)])) --from;
    while (to < TextLength() && IsWordChar(text[static_cast<size_t>(to)])) ++to;
    // Neither neighbour is a letter or digit: in "a, b" with the caret at 2 the blank from 2 to 3
    // is taken. At the end of the text the character before the caret is used.
    if (from == to) {
        if (to < TextLength()) to = NextCharEnd(to);
        else from = PrevCharStart(from);
    }
    SelectSpan(from, to);
}

void FXCustomEdit::OpenPopupMenu(int X, int Y) {
    // A menu assigned to the control takes precedence over the built-in one.
    if (PopupMenu()) return FXWindowsControl::OpenPopupMenu(X, Y);
    OpenDefaultMenu(X, Y);
}

// The built-in menu is made on first use; its items are enabled for the state at opening.
void FXCustomEdit::OpenDefaultMenu(int X, int Y) {
    auto commands = DefaultMenuCommands();
    if (!FDefaultMenu) {
        FDefaultMenu = std::make_unique<FXPopupMenu>(nullptr);
        for (const auto& command : commands) {
            auto* item = new FXPopupItem(FDefaultMenu.get());
            item->SetText(command.Caption);
            item->SetShortcut(command.Shortcut);
            item->Image().Enabled = true;
            item->Image().IconType = FXIconType::SegoeIcon;
            item->Image().SetSelectSegoe(std::wstring(1, command.Glyph));
            // Capturing this holds because the field owns the menu. The member pointer is copied,
            // as the command list is local and gone by the time of a click.
            item->OnClick = [this, run = command.Run](FXPopupContainer*) { (this->*run)(); };
            FDefaultMenu->Items().Add(item);
        }
    }
    for (size_t i = 0; i < commands.size(); ++i)
        FDefaultMenu->Items().GetItem(static_cast<int>(i))->SetEnabled(commands[i].Enabled);
    FDefaultMenu->UpdateTheme(true);
    FDefaultMenu->PopupAtPoint(ClientToScreen(POINT{X, Y}));
}

void FXCustomEdit::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    Invalidate();
}

void FXCustomEdit::DoEnter() {
    // Set before UpdateColors, which picks the accent for the line colour while the field has the
    // focus.
    FHasFocus = true;
    FXWindowsControl::DoEnter();
    UpdateColors();
    Invalidate();
}

void FXCustomEdit::DoExit() {
    FHasFocus = false;
    FXWindowsControl::DoExit();
    // An empty field isn't a whole number, so a numbers-only field falls back to 0 when left.
    if (FNumbersOnly && Text().empty()) SetText(L"0");
    if (FClearSelOnExit && HasSelection()) FSelLength = 0;
    // A first half left over from this visit must not join a character typed after the field is
    // entered again.
    FPendingHigh = 0;
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Input: window messages of the input method.
LRESULT FXCustomEdit::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_IME_STARTCOMPOSITION:
        ImePlaceWindow();
        break;
    case WM_IME_COMPOSITION:
        // The result is consumed here. Default processing would turn it into character messages as
        // well, and the text would come in twice.
        if (LParam & GCS_RESULTSTR) {
            ImeResult();
            return 0;
        }
        break;
    default: break;
    }
    return FXWindowsControl::WndProc(Msg, WParam, LParam);
}

// The input method's finished text arrives as one string and is inserted as one change.
void FXCustomEdit::ImeResult() {
    ImeContext ime(WindowHandle());
    if (!ime.get()) return;
    // The first call asks for the size alone. It is in bytes, so 6 means 3 UTF-16 units; zero
    // means no text and negative values are errors.
    LONG bytes = ::ImmGetCompositionStringW(ime.get(), GCS_RESULTSTR, nullptr, 0);
    if (bytes <= 0) return;
    std::wstring text(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
    ::ImmGetCompositionStringW(ime.get(), GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    // Other characters are filtered out instead of raising an error as pasting does, and a result
    // without digits changes nothing.
    if (FNumbersOnly) std::erase_if(text, [](wchar_t c) { return c < L'0' || c > L'9'; });
    if (!text.empty()) InsertText(text);
}

void FXCustomEdit::ImePlaceWindow() {
    ImeContext ime(WindowHandle());
    if (!ime.get()) return;
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    // FDrawPosition is relative to the text box, so its left edge is added to place the
    // composition at the caret.
    form.ptCurrentPos = POINT{TxtRect.left + FDrawPosition, TxtRect.top};
    ::ImmSetCompositionWindow(ime.get(), &form);
}

// Layout.
void FXCustomEdit::UpdateRects() {
    DrawRect = ClientRect();
    LineRect = DrawRect;
    LineRect.top = Height() - FLineSize;
    TxtRect = platform::Inset(DrawRect, FTextMarginX, FTextMarginY);
    switch (FDetail) {
    case FXDetailType::None: TxtRect.bottom -= FLineSize; break;
    case FXDetailType::Underline: TxtRect.bottom -= 2 * FLineSize; break;
    case FXDetailType::Outline:
        TxtRect.bottom -= FLineSize;
        TxtRect = platform::Inset(TxtRect, FLineSize, FLineSize);
        break;
    }
    // The caret is first measured against the old scroll offset, which tells ScrollToX whether it
    // has left the visible part and by how much.
    UpdateCaretX();
    ScrollToX(FDrawPosition);
}

void FXCustomEdit::UpdateCaretX() { FDrawPosition = TextWidthTo(SelectionEnd()) - FCutPosition; }

// Keeps x (relative to the text area) in view. The text never scrolls past its ends, and text
// that fits is placed by LayoutHorizontal.
void FXCustomEdit::ScrollToX(int X) {
    const int width = platform::Width(TxtRect), textWidth = TextPixelWidth();
    // Scrolls just far enough plus a slack of two line sizes. With a box 100 wide, text 300 wide,
    // FLineSize 2, no offset and the caret at 120, the next line sets the offset to 24 and the
    // caret is drawn at 96.
    if (X < 0) FCutPosition += X - 2 * FLineSize;
    if (X > width) FCutPosition += X - width + 2 * FLineSize;
    // Fitting text needs no scrolling, so a zero or negative offset places it instead: 40 pixels
    // centred in 100 give -30, which painting subtracts and so starts 30 to the right.
    if (textWidth <= width) {
        switch (FLayoutHoriz) {
        case FXLayout::Beginning: FCutPosition = 0; break;
        case FXLayout::Center: FCutPosition = -((width - textWidth) / 2); break;
        case FXLayout::Ending: FCutPosition = -(width - textWidth); break;
        }
    } else {
        // The upper limit includes the slack, so the caret behind the last character stays in
        // view. Text that became shorter is pulled back here too.
        FCutPosition = std::clamp(FCutPosition, 0, textWidth - width + 2 * FLineSize);
    }
    FDrawPosition = TextWidthTo(SelectionEnd()) - FCutPosition;
}

void FXCustomEdit::ApplyAutoSize() {
    if (!FAutoSize) return;
    int h = TextPixelHeight();
    // Without a measured height the present size is kept.
    if (h <= 0) return;
    int wanted = h + FLineSize + 2 * FTextMarginX;
    // Skipped when the height already fits, so repeated font notices don't resize the control
    // again.
    if (wanted != Height()) SetHeight(wanted);
}

void FXCustomEdit::FontUpdate() {
    // The height has to be settled first, because UpdateRects builds the rectangles from the
    // client area.
    ApplyAutoSize();
    UpdateRects();
    FXWindowsControl::FontUpdate();
}

// The field's own measures follow the scale with its font.
void FXCustomEdit::ScaleChanged(float Scaling) {
    // A measure above zero never rounds away: 1 scaled by 0.4 stays 1, 2 scaled by 1.5 becomes 3,
    // and 0 stays 0.
    auto scaled = [Scaling](int v) { return std::max(v > 0 ? 1 : 0, static_cast<int>(std::lround(v * Scaling))); };
    FLineSize = scaled(FLineSize);
    FRoundness = scaled(FRoundness);
    FTextMarginX = scaled(FTextMarginX);
    FTextMarginY = scaled(FTextMarginY);
    FXWindowsControl::ScaleChanged(Scaling);
}

// Measuring: the displayed text is the text, or one password character per character.
std::wstring FXCustomEdit::DisplayText() const {
    if (FPassChar == 0) return Text();
    return std::wstring(static_cast<size_t>(DisplayIndex(TextLength())), FPassChar);
}

// Translates a text position into the displayed string. For a masked surrogate pair followed by
// "a", positions 0, 2 and 3 become 0, 1 and 2. Plain text needs no translation.
int FXCustomEdit::DisplayIndex(int Pos) const {
    if (FPassChar == 0) return Pos;
    int count = 0;
    for (int i = 0; i < Pos; i = NextCharEnd(i)) ++count;
    return count;
}

// Measures the displayed text from its start up to Pos. Caret, selection and mouse hits share this
// measure, so they agree with each other on where a character lies.
int FXCustomEdit::TextWidthTo(int Pos) {
    const int index = DisplayIndex(Pos);
    if (index <= 0) return 0;
    auto& canvas = MeasureCanvas();
    canvas.RequireFont();
    const std::wstring shown = DisplayText();
    SIZE size{};
    ::GetTextExtentPoint32W(canvas.Handle(), shown.c_str(), index, &size);
    return size.cx;
}

int FXCustomEdit::TextPixelHeight() { return LineHeightOf(MeasureCanvas(), DisplayText()); }

platform::Canvas& FXCustomEdit::MeasureCanvas() {
    auto& canvas = FMeasure.Canvas();
    // The font is copied only after its revision has changed, as measuring happens several times
    // per layout.
    if (FMeasuredRevision != FTextFont->Revision()) {
        canvas.SetFont(*FTextFont);
        FMeasuredRevision = FTextFont->Revision();
    }
    return canvas;
}

// The position under x (relative to the text area): before the character whose middle lies
// right of x, measured on the displayed text.
int FXCustomEdit::PositionAt(int X) {
    // Adding the scroll offset turns x into a distance from the start of the text.
    const int x = X + FCutPosition;
    if (x >= TextPixelWidth()) return TextLength();
    int previous = 0;
    for (int start = 0; start < TextLength();) {
        int end = NextCharEnd(start);
        int right = TextWidthTo(end);
        // With characters 10 wide, x = 14 fails the first middle at 5 but passes the second at 15,
        // giving position 1; x = 16 goes on to the next character.
        if (x <= right - (right - previous) / 2) return start;
        previous = right;
        start = end;
    }
    return TextLength();
}

int FXCustomEdit::PositionAtPoint(int X) { return PositionAt(X - TxtRect.left); }

// Word boundaries: the first position, moving one character at a time, whose passed character
// is no ASCII letter or digit.
int FXCustomEdit::PrevWordBoundary(int Pos) const {
    // Masked text counts as a single word, so the caret can't reveal where its words are
    // separated.
    if (FPassChar != 0) return 0;
    for (int i = Pos; i > 0;) {
        i = PrevCharStart(i);
        // The separator itself is the boundary, so the caret lands before it, whereas
        // NextWordBoundary lands behind it.
        if (!IsWordChar(Text()[static_cast<size_t>(i)])) return i;
    }
    return 0;
}

int FXCustomEdit::NextWordBoundary(int Pos) const {
    if (FPassChar != 0) return TextLength();
    for (int i = std::min(Pos, TextLength()); i < TextLength();) {
        wchar_t passed = Text()[static_cast<size_t>(i)];
        i = NextCharEnd(i);
        if (!IsWordChar(passed)) return i;
    }
    return TextLength();
}

// Steps over a surrogate pair as one character. A half without its partner counts as a character
// of its own, so the walk still advances.
int FXCustomEdit::PrevCharStart(int Pos) const {
    if (Pos <= 0) return 0;
    int p = Pos - 1;
    if (p > 0 && IsLowSurrogate(Text()[static_cast<size_t>(p)]) && IsHighSurrogate(Text()[static_cast<size_t>(p - 1)]))
        --p;
    return p;
}

int FXCustomEdit::NextCharEnd(int Pos) const {
    if (Pos >= TextLength()) return TextLength();
    int p = Pos + 1;
    if (p < TextLength() && IsHighSurrogate(Text()[static_cast<size_t>(Pos)]) &&
        IsLowSurrogate(Text()[static_cast<size_t>(p)]))
        ++p;
    return p;
}

// Brings a position into the text and off the middle of a surrogate pair: with a pair in units 0
// and 1, position 1 becomes 0. Carets set from outside or carried over to a new text pass through
// here.
int FXCustomEdit::ValidPosition(int Pos) const {
    Pos = std::clamp(Pos, 0, TextLength());
    if (Pos > 0 && Pos < TextLength() && IsLowSurrogate(Text()[static_cast<size_t>(Pos)]) &&
        IsHighSurrogate(Text()[static_cast<size_t>(Pos - 1)]))
        --Pos;
    return Pos;
}

// Colours.
void FXCustomEdit::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

TColor FXCustomEdit::Background() { return FDrawColors->BackGround(); }

void FXCustomEdit::UpdateColors() {
    const auto& system = *ThemeManager->SystemColor;
    const bool dark = ThemeManager->DarkTheme();
    // The system colours form the base; the branches below then replace the accent, foreground and
    // both backgrounds.
    FDrawColors->Assign(system);
    if (FCustomColors->Enabled()) {
        FDrawColors->SetAccent(FCustomColors->Accent());
        FDrawColors->SetForeGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Foreground));
        FDrawColors->SetBackGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Background));
        FDrawColors->SetBackGroundInterior(CurrentThemeColor(*FCustomColors, FXThemeColorKind::BackgroundInterior));
    } else {
        FDrawColors->SetAccent(ThemeManager->AccentColor());
        FDrawColors->SetForeGround(system.ForeGround());
        FDrawColors->SetBackGround(GetParentBackgroundColor(system.BackGround()));
        FDrawColors->SetBackGroundInterior(AdjustColorChannels(system.BackGroundInterior(), dark ? 40 : -40));
    }
    if (FCustomEditColors->Enabled()) {
        FEditColors->LoadColors(*FCustomEditColors, dark);
    } else {
        TColor none = AdjustColorChannels(system.BackGroundInterior(), 10);
        FEditColors->LoadColors(none, AdjustColorChannels(none, 10), system.BackGround());
    }
    if (FDefaultMenu) FDefaultMenu->UpdateTheme(true);
    FTextFont->OnChange = nullptr; // a colour is no reason to measure and size again
    FTextFont->SetColor(FDrawColors->ForeGround());
    // Must be set again on each pass, or later font changes would no longer resize and lay out the
    // field.
    FTextFont->OnChange = [this] { FontUpdate(); };
    FLineColor = FHasFocus ? FDrawColors->Accent() : FDrawColors->BackGroundInterior();
    // Skipped when the colour is already right. The buffering flag is put back afterwards to
    // whatever it was.
    if (Color() != FDrawColors->BackGround()) {
        auto keep = FBufferedComponent;
        FBufferedComponent = false; // the new colour is painted with the next render, not now
        SetColor(FDrawColors->BackGround());
        FBufferedComponent = keep;
    }
}

// Painting.
void FXCustomEdit::PaintBuffer() {
    auto& canvas = Buffer();
    FillBufferBackground();
    // Focus takes precedence over the pointer state, so a focused field keeps its pressed fill.
    TColor fill = FHasFocus ? FEditColors->Press() : FEditColors->GetColor(FInteraction);
    auto fillBrush = NewGPSolidBrush(ToFXColor(fill, 255));
    GPDrawRoundedRect(canvas, MakeRoundedRect(DrawRect, FRoundness), fillBrush.get(), nullptr);

    const bool outline = FDetail == FXDetailType::Outline;
    const int penWidth = outline ? FLineSize : 1;
    TColor penColor = AdjustColorChannels(outline ? FLineColor : FDrawColors->BackGround(), 15);
    // High contrast: the box's edge in the text colour, or the field vanishes into the window.
    if (ThemeManager->HighContrast()) penColor = FDrawColors->ForeGround();
    auto pen = NewGPPen(ToFXColor(penColor, 255), static_cast<float>(penWidth));
    // Inset and reduced radius keep the edge inside the fill and parallel to its corners; the
    // radius doesn't drop below 1.
    GPDrawRoundedRect(canvas, MakeRoundedRect(platform::Inset(DrawRect, penWidth, penWidth), std::max(1, FRoundness - penWidth)),
                      nullptr, pen.get());
    if (FDetail == FXDetailType::Underline) {
        auto line = NewGPSolidBrush(ToFXColor(FLineColor, 255));
        GPDrawRoundedRect(canvas, MakeRoundedRect(LineRect, FLineSize), line.get(), nullptr);
    }

    canvas.SetFont(*FTextFont);
    std::wstring shown = DisplayText();
    TColor textColor = FTextFont->Color();
    // The hint stands in for display only. Measuring elsewhere still sees empty text, so the caret
    // stays at the position of an empty field.
    if (shown.empty() && !FTextHint.empty()) {
        shown = FTextHint;
        textColor = MixColors(FTextFont->Color(), fill, 100);
    }
    // Taken after the hint may have replaced the text, so the placement fits what is really drawn.
    const int textHeight = LineHeightOf(canvas, shown);
    const int boxHeight = platform::Height(TxtRect);
    int y = TxtRect.top;
    if (FLayout == FXLayout::Center) y += (boxHeight - textHeight) / 2;
    else if (FLayout == FXLayout::Ending) y += boxHeight - textHeight;

    if (HasSelection()) {
        int from = TextWidthTo(FPosition) - FCutPosition;
        int width = TextWidthTo(FPosition + FSelLength) - TextWidthTo(FPosition);
        int top = TxtRect.top + (boxHeight - textHeight) / 2;
        RECT sel{TxtRect.left + from, top, TxtRect.left + from + width, top + textHeight};
        RECT visible;
        // A selection scrolled partly out of view has edges beyond the text box; only the overlap
        // is filled. It comes before the text, which is drawn over it.
        if (platform::Intersect(sel, TxtRect, visible)) {
            canvas.Brush().Style = platform::BrushStyle::Solid;
            canvas.Brush().Color = FDrawColors->Accent();
            canvas.FillRect(visible);
        }
    }

    HDC dc = canvas.Handle();
    // The saved state confines clipping to the text output; the caret below is drawn without it.
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, TxtRect.left, TxtRect.top, TxtRect.right, TxtRect.bottom);
    // A clear brush keeps the text background from painting over the selection.
    canvas.Brush().Style = platform::BrushStyle::Clear;
    canvas.Font().SetColor(textColor);
    canvas.TextOut(TxtRect.left - FCutPosition, y, shown);
    ::RestoreDC(dc, saved);

    // The caret inverts the pixels under it, so it shows on light and dark fills alike. It has to
    // follow the text and selection, or they would cover it.
    if (FHasFocus) {
        const int x = TxtRect.left + FDrawPosition;
        const int caretTop = (Height() - textHeight) / 2;
        ::PatBlt(dc, x - FIndicatorWidth / 2, caretTop, FIndicatorWidth, textHeight, DSTINVERT);
    }
    FXWindowsControl::PaintBuffer();
}

// What a screen reader is told.

void FXCustomEdit::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_TEXT;
    // The text is the value; the hint names the box unless the owner gave a name.
    d.Name = FTextHint;
    // A masked field reports itself as protected and leaves its value out, so the text isn't read
    // aloud.
    if (FPassChar != 0) d.State |= STATE_SYSTEM_PROTECTED;
    else d.Value = Text();
}

// A screen reader's new text counts as typed: one change the user can undo.
bool FXCustomEdit::SetAccessibleValue(const std::wstring& Value) {
    // A disabled or hidden field refuses the change, as the user couldn't type into it either.
    if (!Enabled() || !Showing()) return false;
    ChangeText(Value);
    return true;
}

} // namespace orva
