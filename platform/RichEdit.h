#pragma once
// A rich-text box over the system's rich-edit control: paragraphs of text with a per-paragraph
// font style, one text colour, the background colour, optional border and scroll bars. The
// paragraphs are kept here too, so that the box can be filled before its window exists.
#include "platform/Font.h"
#include "platform/WinControl.h"
#include <string>
#include <vector>

namespace platform {

enum class ScrollBars { None, Vertical, Both };

class RichEdit : public WinControl {
public:
    explicit RichEdit(Component* owner);
    ~RichEdit() override;

    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool v);
    bool BorderVisible() const noexcept { return border_; }
    void SetBorderVisible(bool v);
    platform::ScrollBars ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(platform::ScrollBars s);
    platform::Font& Font() noexcept { return font_; }
    int TextColor() const noexcept { return textColor_; }
    void SetTextColor(int c);
    void SetColor(int c) override;

    void Clear();
    // Appends a paragraph in regular style.
    void AddLine(const std::wstring& text);
    // Replaces everything with the text's lines (CR LF, LF or CR separated).
    void SetPlainText(const std::wstring& text);
    int LineCount() const noexcept { return static_cast<int>(lines_.size()); }
    const std::wstring& Line(int i) const { return lines_.at(static_cast<size_t>(i)).Text; }
    // Selects the whole paragraph and gives it the style (font style flags); text typed or added
    // afterwards starts regular again.
    void SetLineStyle(int line, unsigned style);
    unsigned LineStyle(int line) const { return lines_.at(static_cast<size_t>(line)).Style; }
    // Every paragraph followed by CR LF, without formatting.
    std::wstring PlainText() const;
    // Puts the caret at a character position with nothing selected, and scrolls it into view.
    void SetSelStart(int pos);
    int SelStart() const;
    int SelLength() const;

    // The system control, nullptr before the window exists.
    HWND EditHandle() const noexcept { return edit_.get(); }

protected:
    void CreateWindowHandle() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Editable text (read-only when so set) whose value is the whole text; the owner names it.
    void DescribeAccessible(AccessibleDescription& d) const override;
    void BoundsChanged(bool sizeChanged) override;
    void ChangeScale(int multiplier, int divider) override;

private:
    struct Paragraph {
        std::wstring Text;
        unsigned Style = 0;
    };
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR) noexcept;
    DWORD EditStyle() const;
    void RecreateEdit();
    void ApplyFormat();
    void ApplyParagraphs();
    void AppendToEdit(const Paragraph& p, int index);
    std::wstring ShownText(const std::wstring& text) const;
    void FallBackFaces(int start, const std::wstring& shown);
    void FormatRange(int start, int end, unsigned style);
    int ParagraphStart(int line) const;
    void FitEdit();

    std::vector<Paragraph> lines_;
    platform::Font font_;
    base::UniqueWindow edit_;
    bool readOnly_ = false;
    bool border_ = true;
    platform::ScrollBars scrollBars_ = platform::ScrollBars::None;
    int textColor_ = 0;
    int selStart_ = 0;
};

} // namespace platform
