#pragma once
// The framework's single-line text field, drawn entirely by the framework: a rounded field with
// an accent underline or outline while focused, its own caret, selection and horizontal
// scrolling, keyboard and mouse editing, the clipboard, an undo history, a password mask, a
// numbers-only mode, forced letter case, a hint text while empty and a built-in context menu.
// Positions count UTF-16 units (0 before the first, TextLength after the last) but never fall
// inside a surrogate pair.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva {

class FXPopupMenu;

class FXCustomEdit : public FXWindowsControl, public FXControl {
public:
    bool SetAccessibleValue(const std::wstring& Value) override;
    explicit FXCustomEdit(platform::Component* AOwner);
    ~FXCustomEdit() override;

    // FXControl
    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override;

    // Stores the text, empties the history, raises OnChangeValue only.
    void SetText(const std::wstring& Value) override;
    std::int64_t Value() const;
    void SetValue(std::int64_t Value);
    wchar_t PasswordChar() const noexcept { return FPassChar; }
    void SetPasswordChar(wchar_t Value);
    int Position() const noexcept { return FPosition; }
    void SetPosition(int Value);
    int SelectionLength() const noexcept { return FSelLength; }
    void SetSelectionLength(int Value);
    FXLayout Layout() const noexcept { return FLayout; }
    void SetLayout(FXLayout Value);
    FXLayout LayoutHorizontal() const noexcept { return FLayoutHoriz; }
    void SetLayoutHorizontal(FXLayout Value);
    const std::wstring& TextHint() const noexcept { return FTextHint; }
    void SetTextHint(const std::wstring& Value);
    bool ClearSelectionOnExit() const noexcept { return FClearSelOnExit; }
    void SetClearSelectionOnExit(bool Value) noexcept { FClearSelOnExit = Value; }
    bool CanUndo() const noexcept { return FCanUndo; }
    void SetCanUndo(bool Value);
    FXCharCase CharCase() const noexcept { return FCharCase; }
    void SetCharCase(FXCharCase Value);
    bool NumbersOnly() const noexcept { return FNumbersOnly; }
    // Turning it on with a text that is no whole number throws tav::EConvertError (the flag stays).
    void SetNumbersOnly(bool Value);
    bool EnableSelection() const noexcept { return FEnableSelection; }
    void SetEnableSelection(bool Value);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool Value);
    int LineSize() const noexcept { return FLineSize; }
    void SetLineSize(int Value);
    int Roundness() const noexcept { return FRoundness; }
    void SetRoundness(int Value);
    int TextMarginX() const noexcept { return FTextMarginX; }
    void SetTextMarginX(int Value);
    int TextMarginY() const noexcept { return FTextMarginY; }
    void SetTextMarginY(int Value);
    FXDetailType Detail() const noexcept { return FDetail; }
    void SetDetail(FXDetailType Value);
    FXCompleteColorSets& CustomColors() noexcept { return *FCustomColors; }
    FXSingleColorStateSets& CustomEditColors() noexcept { return *FCustomEditColors; }
    bool HandleUpDown() const noexcept { return FHandleUpDown; }
    void SetHandleUpDown(bool Value) noexcept { FHandleUpDown = Value; }

    platform::NotifyEvent OnChange, OnChangeValue;

    // The anchored and the moving end of the selection.
    int SelectionStart() const noexcept;
    int SelectionEnd() const noexcept;
    // The selected part of the displayed text.
    std::wstring Selection() const;
    int TextLength() const noexcept { return static_cast<int>(Text().size()); }
    bool HasSelection() const noexcept { return FSelLength > 0; }
    // The displayed text is wider than the text area.
    bool ExtendsBounds();
    void ClearSelection();
    void DeleteSelection();
    void SelectAll();
    void Clear();
    void Undo();
    void CopyToClipBoard();
    void CutToClipBoard();
    // With NumbersOnly, clipboard text that is no whole number throws tav::EConvertError.
    void PasteFromClipBoard();

    // Read-outs of the layout, for the gallery and tests.
    int CutPosition() const noexcept { return FCutPosition; }
    int DrawPosition() const noexcept { return FDrawPosition; }
    RECT TextRect() const noexcept { return TxtRect; }
    int HistoryCount() const noexcept { return static_cast<int>(FHistory.size()); }
    // The position under x (client coordinates), as a click there would place the caret.
    int PositionAtPoint(int X);

    // The built-in context menu's items, as they stand right now.
    struct MenuCommand {
        wchar_t Glyph;
        const wchar_t* Caption;
        const wchar_t* Shortcut;
        bool Enabled;
        void (FXCustomEdit::*Run)();
    };
    std::vector<MenuCommand> DefaultMenuCommands() const;
    // The built-in menu, made when it first opens.
    FXPopupMenu* DefaultMenu() const noexcept { return FDefaultMenu.get(); }

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    // Construction values, then the order of the unit: setters, input, colours, painting.
    void UpdateRects();
    void UpdateColors();
    void PaintBuffer() override;
    void FontUpdate() override;
    void ScaleChanged(float Scaling) override;
    void OpenPopupMenu(int X, int Y) override;
    void CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) override;
    void InteractionStateChanged(FXControlState AState) override;

    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void KeyDown(WORD& Key, platform::ShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseMove(platform::ShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;

private:
    void ChangeText(const std::wstring& NewText);
    void StoreText(const std::wstring& NewText);
    void InsertText(const std::wstring& Inserted);
    void MoveLeft(platform::ShiftState Shift);
    void MoveRight(platform::ShiftState Shift);
    void MoveHomeEnd(bool ToEnd, platform::ShiftState Shift);
    void Backspace(bool Word);
    void DeleteForward();
    void SelectWordAtPosition();
    void SelectSpan(int Anchor, int Moving);
    void PlaceCaret(int NewPosition);
    void ImeResult();
    void ImePlaceWindow();
    void ApplyAutoSize();
    void OpenDefaultMenu(int X, int Y);

    std::wstring DisplayText() const;
    int DisplayIndex(int Pos) const;
    // Pixel offset of a position inside the displayed text, and the whole text's width.
    int TextWidthTo(int Pos);
    int TextPixelWidth() { return TextWidthTo(TextLength()); }
    int TextPixelHeight();
    // A canvas in the control's font, for measuring without a window.
    platform::Canvas& MeasureCanvas();
    int PositionAt(int X);
    void ScrollToX(int X);
    void UpdateCaretX();
    int PrevWordBoundary(int Pos) const;
    int NextWordBoundary(int Pos) const;
    int PrevCharStart(int Pos) const;
    int NextCharEnd(int Pos) const;
    int ValidPosition(int Pos) const;

    RECT DrawRect{}, LineRect{}, TxtRect{};
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXSingleColorStateSets> FCustomEditColors;
    std::unique_ptr<FXSingleColorStateSet> FEditColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    bool FHandleUpDown = true;
    int FLineSize = 2;
    bool FAutoSize = true;
    int FCutPosition = 0;
    int FPosition = 0;
    int FDrawPosition = 0;
    int FSelLength = 0;
    int FIndicatorWidth = 1;
    int FRoundness = 10;
    TColor FLineColor = 0;
    FXLayout FLayout = FXLayout::Center;
    FXLayout FLayoutHoriz = FXLayout::Beginning;
    bool FSelGoesLeft = false;
    int FDownStart = -1;
    platform::ShiftState LastShiftState = 0;
    std::vector<std::wstring> FHistory;
    std::unique_ptr<FXPopupMenu> FDefaultMenu;
    int FTextMarginX = 5;
    int FTextMarginY = 5;
    wchar_t FPassChar = 0;
    bool FCanUndo = true;
    bool FEnableSelection = true;
    FXCharCase FCharCase = FXCharCase::Both;
    bool FNumbersOnly = false;
    bool FClearSelOnExit = true;
    std::wstring FTextHint;
    FXDetailType FDetail = FXDetailType::Underline;
    // Between entering and leaving (the system's focus already moves on while the field leaves).
    bool FHasFocus = false;
    // A high surrogate typed on its own waits here for its low half.
    wchar_t FPendingHigh = 0;
    platform::Bitmap FMeasure{1, 1};
    unsigned FMeasuredRevision = 0;
};

// The published form of the edit box.
class FXEdit : public FXCustomEdit {
public:
    using FXCustomEdit::FXCustomEdit;
    std::wstring ClassName() const override { return L"FXEdit"; }
};

} // namespace orva
