/*
 * Wraps the system's rich edit control in a child window and keeps its own list of paragraphs with
 * their styles beside it. Calls that set text, styles, colours or the caret record the value first
 * and touch the control just when one exists, so they work before the window is created.
 * RecreateEdit then builds the control and replays the recorded state: format first, then the
 * paragraphs, then the caret. Positions count UTF-16 units with one CR per paragraph, so the text
 * put into the control must keep the length of the recorded text.
 */
#include "platform/RichEdit.h"
#include "platform/FontFallback.h"
#include "platform/Form.h"
#include <commctrl.h>
#include <oleacc.h>
#include <richedit.h>
#include <cstdlib>

namespace platform {

namespace {
constexpr UINT_PTR kSubclassId = 1;

// The control's library stays loaded for the rest of the process once a box needs it. Only the
// system folder is searched: the program's own folder may hold anything.
const wchar_t* EditClass() {
    static base::UniqueModule library(::LoadLibraryExW(L"Msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    // Tried just when the first library fails to load. The class name returned must belong to the
    // library that did load; if neither did, creating the window fails and the box stays without a
    // control.
    static base::UniqueModule fallback(library ? nullptr
                                         : ::LoadLibraryExW(L"Riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    return library ? MSFTEDIT_CLASS : RICHEDIT_CLASSW;
}

// CR, LF and CR LF each end one line, and a break at the very end adds no empty line: "a\r\n\r\nb"
// gives "a", "", "b", while "a\n" gives just "a".
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> out;
    std::wstring cur;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            out.push_back(cur);
            cur.clear();
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}
} // namespace

RichEdit::RichEdit(Component* owner) : WinControl(owner) {
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    SetColor(0xFFFFFF);
    // The colour set above is merely stored, as no control exists yet. Later font changes reach
    // the control through this callback.
    font_.OnChange = [this] { ApplyFormat(); };
}

RichEdit::~RichEdit() {
    MarkDestroying();
    // Destroying the control sends it messages that EditProc passes to this object, so it must go
    // while the members and the base are still alive.
    edit_.reset();
}

// Read at creation, so a recreated control keeps the read-only state, border and scroll bars. Both
// gets the vertical bar from the first test and the horizontal one from the second.
DWORD RichEdit::EditStyle() const {
    DWORD s = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_NOHIDESEL | ES_SAVESEL;
    if (readOnly_) s |= ES_READONLY;
    if (border_) s |= WS_BORDER;
    if (scrollBars_ != platform::ScrollBars::None) s |= WS_VSCROLL | ES_AUTOVSCROLL;
    if (scrollBars_ == platform::ScrollBars::Both) s |= WS_HSCROLL | ES_AUTOHSCROLL;
    return s;
}

void RichEdit::CreateWindowHandle() {
    WinControl::CreateWindowHandle();
    // The control is a child of this window, so it can be made only once the base has created the
    // handle.
    if (HandleAllocated() && !edit_) RecreateEdit();
}

// Replaces the control, since the border and scroll bars are given as creation styles. The new one
// is filled from lines_, and on failure edit_ stays null, which the other methods accept.
void RichEdit::RecreateEdit() {
    if (!HandleAllocated()) return;
    edit_.reset();
    const wchar_t* cls = EditClass();
    RECT r = ClientRect();
    HWND h = ::CreateWindowExW(0, cls, L"", EditStyle(), 0, 0, r.right, r.bottom, WindowHandle(), nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    if (!h) return;
    edit_.reset(h);
    ::SetWindowSubclass(h, &RichEdit::EditProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ::SendMessageW(h, EM_SETTEXTMODE, TM_RICHTEXT, 0);
    // The text mode above can change only while the control is empty. The format comes before the
    // paragraphs because it sets one face for all text and would overwrite the faces chosen by
    // FallBackFaces.
    ApplyFormat();
    ApplyParagraphs();
}

LRESULT CALLBACK RichEdit::EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) noexcept {
    auto* self = reinterpret_cast<RichEdit*>(data);
    switch (msg) {
    case WM_KEYDOWN:
        // Tab leaves the box as it leaves every other control of the form.
        if (wp == VK_TAB && !(::GetKeyState(VK_CONTROL) & 0x8000)) {
            if (Form* f = self->TabForm()) f->SelectNext(self, !(::GetKeyState(VK_SHIFT) & 0x8000));
            return 0;
        }
        break;
    case WM_CHAR:
        // Tab's key press also yields a character message; without this the tab would still be
        // typed into the text.
        if (wp == L'\t') return 0;
        break;
    // Claims arrows and characters but not Tab, in line with the handling above.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // The inner control holds the real focus, so entering and leaving the box are reported from
    // here.
    case WM_SETFOCUS: self->DoEnter(); break;
    case WM_KILLFOCUS: self->DoExit(); break;
    // The last message the window gets, so the subclass is taken off here and the message still
    // passed on.
    case WM_NCDESTROY: ::RemoveWindowSubclass(h, &RichEdit::EditProc, kSubclassId); break;
    default: break;
    }
    return ::DefSubclassProc(h, msg, wp, lp);
}

LRESULT RichEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Focus given to the outer window is handed to the control, whose own WM_SETFOCUS then reports
    // the entry.
    if (msg == WM_SETFOCUS && edit_) {
        ::SetFocus(edit_.get());
        return 0;
    }
    return WinControl::WndProc(msg, wp, lp);
}

void RichEdit::BoundsChanged(bool sizeChanged) {
    WinControl::BoundsChanged(sizeChanged);
    // The control sits at 0, 0 of this window and moves along with it, so a mere move needs
    // nothing.
    if (sizeChanged) FitEdit();
}

void RichEdit::FitEdit() {
    if (!edit_) return;
    RECT r = ClientRect();
    ::MoveWindow(edit_.get(), 0, 0, r.right, r.bottom, TRUE);
}

void RichEdit::ChangeScale(int multiplier, int divider) {
    WinControl::ChangeScale(multiplier, divider);
    // MulDiv keeps the sign of the height: -12 scaled by 144/96 becomes -18. A zero divider or an
    // unchanged scale leaves the font alone.
    if (divider != 0 && multiplier != divider) font_.SetHeight(::MulDiv(font_.Height(), multiplier, divider));
}

void RichEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    // Read-only can be switched by a message, so unlike the border it needs no new control.
    if (edit_) ::SendMessageW(edit_.get(), EM_SETREADONLY, v, 0);
}

void RichEdit::SetBorderVisible(bool v) {
    if (v == border_) return;
    border_ = v;
    RecreateEdit();
}

void RichEdit::SetScrollBars(platform::ScrollBars s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    RecreateEdit();
}

void RichEdit::SetTextColor(int c) {
    textColor_ = c;
    ApplyFormat();
}

void RichEdit::SetColor(int c) {
    WinControl::SetColor(c);
    if (edit_) ::SendMessageW(edit_.get(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(c));
}

// Face, size and colour for the whole text and for text still to come; the styles stay.
void RichEdit::ApplyFormat() {
    if (!edit_) return;
    ::SendMessageW(edit_.get(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(Color()));
    UINT dpi = ::GetDpiForWindow(edit_.get());
    // Zero means the call failed; 96 avoids a division by zero below.
    if (dpi == 0) dpi = 96;
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
    cf.crTextColor = static_cast<COLORREF>(textColor_);
    cf.bCharSet = DEFAULT_CHARSET;
    // The control wants twips, 1440 to the inch: a font height of -16 at 96 dpi gives 16 * 1440 /
    // 96 = 240, which is 12 points.
    cf.yHeight = static_cast<LONG>(std::abs(font_.Height()) * 1440 / static_cast<int>(dpi));
    lstrcpynW(cf.szFaceName, font_.Name().c_str(), LF_FACESIZE);
    ::SendMessageW(edit_.get(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    ::SendMessageW(edit_.get(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

void RichEdit::ApplyParagraphs() {
    if (!edit_) return;
    ::SetWindowTextW(edit_.get(), L"");
    for (size_t i = 0; i < lines_.size(); ++i) AppendToEdit(lines_[i], static_cast<int>(i));
    // Appending moves the selection, so the recorded caret is put back last.
    SetSelStart(selStart_);
}

int RichEdit::ParagraphStart(int line) const {
    // The control ends every paragraph with a single CR.
    int pos = 0;
    for (int i = 0; i < line; ++i) pos += static_cast<int>(lines_[static_cast<size_t>(i)].Text.size()) + 1;
    return pos;
}

namespace {
// Characters that no installed face may have, shown as a look-alike of the same length (so that
// positions stay those of the text); the text itself, as copied or read, keeps the character.
struct StandIn {
    char32_t Character;
    const wchar_t* Shown;
};
// U+1F882 takes two UTF-16 units, so its one-unit arrow is padded with the word joiner U+2060,
// which shows nothing.
constexpr StandIn kStandIns[] = {{0x1F882, L"\u279C\u2060"}};

// Digits, spaces and common punctuation fall below the limit too. Surrogates lie above it, so a
// pair is never split between two runs.
bool IsLatin(wchar_t c) { return c < 0x0250; }
} // namespace

std::wstring RichEdit::ShownText(const std::wstring& text) const {
    std::wstring out = text;
    for (const StandIn& s : kStandIns) {
        // The character as a surrogate pair: 0x1F882 - 0x10000 = 0xF882, which gives D83E and
        // DC82.
        const wchar_t pair[3] = {static_cast<wchar_t>(0xD800 + ((s.Character - 0x10000) >> 10)),
                                 static_cast<wchar_t>(0xDC00 + ((s.Character - 0x10000) & 0x3FF)), 0};
        if (out.find(pair) == std::wstring::npos) continue;
        // The character stays if a fallback face is found for it or the box's own face has it.
        const bool drawn = FallbackFace(font_.Name(), pair).size() > 0 || [&] {
            base::UniqueDc dc(::CreateCompatibleDC(nullptr));
            const HGDIOBJ old = ::SelectObject(dc.get(), font_.Handle());
            const bool has = FaceHasGlyphs(dc.get(), pair);
            ::SelectObject(dc.get(), old);
            return has;
        }();
        if (drawn) continue;
        // Ends because the look-alike does not contain the pair it replaces.
        for (size_t at; (at = out.find(pair)) != std::wstring::npos;) out.replace(at, 2, s.Shown);
    }
    return out;
}

// Runs in a script the face lacks take a face that has it (the control links no fonts itself
// under Wine).
void RichEdit::FallBackFaces(int start, const std::wstring& shown) {
    // Indexes in the shown text plus `start` are control positions: a run at 2 to 4 of a paragraph
    // starting at 10 selects 12 to 14. Just the face is masked in, so size, colour and style stay.
    // The selection is left on the last run changed.
    for (size_t i = 0; i < shown.size();) {
        if (IsLatin(shown[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < shown.size() && !IsLatin(shown[end])) ++end;
        const std::wstring face = FallbackFace(font_.Name(), shown.substr(i, end - i));
        if (!face.empty()) {
            CHARRANGE range{start + static_cast<LONG>(i), start + static_cast<LONG>(end)};
            ::SendMessageW(edit_.get(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            CHARFORMAT2W cf{};
            cf.cbSize = sizeof(cf);
            cf.dwMask = CFM_FACE;
            lstrcpynW(cf.szFaceName, face.c_str(), LF_FACESIZE);
            ::SendMessageW(edit_.get(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        }
        i = end;
    }
}

// Needs an existing control that already holds the paragraphs before `index`, as the insert
// position is computed from them.
void RichEdit::AppendToEdit(const Paragraph& p, int index) {
    HWND h = edit_.get();
    const int start = ParagraphStart(index);
    CHARRANGE end{start, start};
    ::SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    // Inserted text takes the format at the caret; without this reset a plain paragraph could
    // inherit the style of the one before.
    FormatRange(start, start, 0);
    const std::wstring shown = ShownText(p.Text);
    const std::wstring text = shown + L"\r";
    ::SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    if (p.Style != 0) FormatRange(start, start + static_cast<int>(p.Text.size()), p.Style);
    FallBackFaces(start, shown);
}

// Sets the style flags of a character range; an empty range sets the style of what comes next.
void RichEdit::FormatRange(int start, int end, unsigned style) {
    HWND h = edit_.get();
    CHARRANGE range{start, end};
    ::SendMessageW(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    // All four styles are in the mask, so a flag missing from `style` is switched off rather than
    // left as it was.
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    if (style & fsBold) cf.dwEffects |= CFE_BOLD;
    if (style & fsItalic) cf.dwEffects |= CFE_ITALIC;
    if (style & fsUnderline) cf.dwEffects |= CFE_UNDERLINE;
    if (style & fsStrikeOut) cf.dwEffects |= CFE_STRIKEOUT;
    ::SendMessageW(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

void RichEdit::Clear() {
    lines_.clear();
    selStart_ = 0;
    if (edit_) ::SetWindowTextW(edit_.get(), L"");
}

void RichEdit::AddLine(const std::wstring& text) {
    Paragraph p;
    // A line must stay one paragraph or later positions would shift, so breaks become spaces;
    // "a\r\nb" gets two.
    for (wchar_t c : text) p.Text += (c == L'\r' || c == L'\n') ? L' ' : c;
    lines_.push_back(p);
    if (edit_) AppendToEdit(lines_.back(), LineCount() - 1);
}

// Replaces the content with unstyled paragraphs and puts the caret at the start.
void RichEdit::SetPlainText(const std::wstring& text) {
    lines_.clear();
    for (auto& l : SplitLines(text)) lines_.push_back(Paragraph{l, 0});
    selStart_ = 0;
    ApplyParagraphs();
}

void RichEdit::SetLineStyle(int line, unsigned style) {
    // An index outside the list, negative ones included, throws std::out_of_range before anything
    // changes.
    lines_.at(static_cast<size_t>(line)).Style = style;
    if (!edit_) return;
    const int start = ParagraphStart(line);
    FormatRange(start, start + static_cast<int>(Line(line).size()), style);
    // Leaves the caret after the last paragraph with plain style, so text typed there does not
    // take the style just set.
    const int end = ParagraphStart(LineCount());
    FormatRange(end, end, 0);
}

void RichEdit::DescribeAccessible(AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_TEXT;
    d.Name = AccessibleName();
    if (readOnly_) d.State |= STATE_SYSTEM_READONLY;
    // The focus lies in the system control inside.
    if (edit_ && ::GetFocus() == edit_.get()) d.State |= STATE_SYSTEM_FOCUSED;
    if (edit_ && !readOnly_) {
        // Typed text is held by the control and not by lines_, so an editable box is read from its
        // window. The extra character is room for the terminator, which the resize drops.
        std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(edit_.get())) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(edit_.get(), text.data(), static_cast<int>(text.size()))));
        d.Value = text;
    } else {
        // The recorded text keeps the characters that the control may show as look-alikes.
        d.Value = PlainText();
    }
}

// Ends each paragraph, the last included, with CR LF. Offsets in this string therefore differ from
// control positions, which count one CR.
std::wstring RichEdit::PlainText() const {
    std::wstring out;
    for (const auto& p : lines_) out += p.Text + L"\r\n";
    return out;
}

// Remembered even without a control; ApplyParagraphs uses it once one is filled.
void RichEdit::SetSelStart(int pos) {
    selStart_ = pos;
    if (!edit_) return;
    CHARRANGE r{pos, pos};
    ::SendMessageW(edit_.get(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    ::SendMessageW(edit_.get(), EM_SCROLLCARET, 0, 0);
}

// The live start of the selection, which the user may have moved since SetSelStart; without a
// control, the recorded one.
int RichEdit::SelStart() const {
    if (!edit_) return selStart_;
    CHARRANGE r{};
    ::SendMessageW(edit_.get(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r.cpMin;
}

int RichEdit::SelLength() const {
    if (!edit_) return 0;
    CHARRANGE r{};
    ::SendMessageW(edit_.get(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r.cpMax - r.cpMin;
}

} // namespace platform
