/*
 * Builds a message dialog in code, shows it modally and returns the answer. Execute first calls
 * ExecuteInherited, which creates the form, measures the font and adds prompts and footer, each
 * enlarging the form. Execute then adds the buttons and picks the default and the focus, and
 * ModalExecution scales, places and shows the result. The order matters, because later sizes are
 * derived from DialogUnits, FButtonOffset and the form's current client size. The form owns the
 * prompts, footer and buttons, so their pointers are valid only as long as it is.
 */
#include "framework/Dialogs.h"
#include "framework/TextBox.h"
#include "framework/ThemeManager.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Screen.h"
#include <algorithm>
#include <vector>

namespace orva {

using platform::MsgDlgBtn;

namespace {
// The system's window colour, which the dialog starts from until its form gives it a colour.
constexpr TColor kSystemWindowColor = static_cast<TColor>(0xFF000005);

// The dialog's form: fixed size limits, and Escape and Return for the footer's buttons.
class DialogWindow : public FXForm {
public:
    DialogWindow() : FXForm(nullptr) {}
    // A value of 0 means no limit in that direction.
    SIZE MinSize{}, MaxSize{};
    // Not owned. While the list is empty, PreTranslateMessage leaves all keys alone.
    std::vector<FXButton*> Buttons;

    // Size limits hold for every size the form is given, as for the user's dragging.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
        // The maximum is applied last and so wins if the two conflict. With a minimum width of
        // 300, a request for 0 gives 300.
        if (MinSize.cx) AWidth = std::max<int>(AWidth, MinSize.cx);
        if (MinSize.cy) AHeight = std::max<int>(AHeight, MinSize.cy);
        if (MaxSize.cx) AWidth = std::min<int>(AWidth, MaxSize.cx);
        if (MaxSize.cy) AHeight = std::min<int>(AHeight, MaxSize.cy);
        FXForm::SetBounds(ALeft, ATop, AWidth, AHeight);
    }

protected:
    void GetMinMaxInfo(MINMAXINFO& Info) override {
        FXForm::GetMinMaxInfo(Info);
        if (MinSize.cx) Info.ptMinTrackSize.x = MinSize.cx;
        if (MinSize.cy) Info.ptMinTrackSize.y = MinSize.cy;
        if (MaxSize.cx) Info.ptMaxTrackSize.x = MaxSize.cx;
        if (MaxSize.cy) Info.ptMaxTrackSize.y = MaxSize.cy;
    }
    bool PreTranslateMessage(MSG& Msg) override {
        if (Msg.message != WM_KEYDOWN || Buttons.empty()) return false;
        if (Msg.wParam == VK_ESCAPE) {
            // Escape answers Cancel; a dialog with a single button takes it as that button.
            FXButton* target = nullptr;
            for (auto* b : Buttons)
                if (b->Cancel()) target = b;
            if (!target && Buttons.size() == 1) target = Buttons.front();
            if (target) target->DispatchClick();
            // Escape is used up even if no button matches, so a dialog with several buttons and no
            // Cancel stays open.
            return true;
        }
        if (Msg.wParam == VK_RETURN) {
            // Return presses the focused button, or else the default one.
            FXButton* target = nullptr;
            for (auto* b : Buttons)
                if (b->Focused()) target = b;
            // The first default button in the list wins, and only if no button has the focus.
            // Without a target the key goes on to normal handling.
            for (auto* b : Buttons)
                if (!target && b->Default()) target = b;
            if (target) target->DispatchClick();
            return target != nullptr;
        }
        return false;
    }
};

// The footer: a surface a shade darker than the form that holds the buttons and passes theme
// changes on; it takes its tone from the form at every theme change, as panels do.
class FooterPanel : public FXWindowsControl, public FXControl {
public:
    explicit FooterPanel(platform::Component* AOwner) : FXWindowsControl(AOwner) { SetTabStop(false); }
    TColor Fill = 0;
    bool IsContainer() override { return true; }
    void UpdateTheme(bool UpdateChildren) override {
        // Prefers the themed parent's background, then the parent's plain colour, then its own
        // last tone. Fill is set before the children update, because they may ask for it through
        // Background().
        Fill = AdjustColorChannels(GetParentBackgroundColor(Parent() ? Parent()->Color() : Fill), -10);
        SetColor(Fill);
        Invalidate();
        if (!UpdateChildren) return;
        for (auto* c : Controls())
            if (auto* themed = dynamic_cast<FXControl*>(c)) themed->UpdateTheme(true);
    }
    TColor Background() override { return Fill; }

protected:
    void PaintBuffer() override {
        // ClearBuffer fills with Color(), so the colour has to match Fill first.
        SetColor(Fill);
        ClearBuffer();
        FXWindowsControl::PaintBuffer();
    }
};

// The mean of the three channels, from 0 to 255. System colours are resolved first, because their
// raw value holds no channels. For example, 0x00F0F0F0 gives 240 and 0x00202020 gives 32.
int Brightness(TColor Color) {
    const TColor c = ColorToRGB(Color);
    return ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
}

// Measures on a throwaway bitmap, so no window is needed; its 1 by 1 size doesn't matter, as
// nothing is drawn.
SIZE TextExtentIn(const platform::Font& Font, const std::wstring& Text) {
    platform::Bitmap scratch(1, 1);
    scratch.Canvas().SetFont(Font);
    return scratch.Canvas().TextExtent(Text);
}
} // namespace

// The table is indexed by the enum's value, so its order must follow MsgDlgBtn. Kind is not
// range-checked.
const wchar_t* ButtonCaption(MsgDlgBtn Kind) {
    static const wchar_t* const captions[platform::kMsgDlgBtnCount] = {
        L"Yes", L"No", L"Ok", L"Cancel", L"Abort", L"Retry", L"Ignore", L"All", L"No to All", L"Yes to All", L"Help", L"Close"};
    return captions[static_cast<int>(Kind)];
}

// FButtonDesign is never shown itself: it has no owner and serves as the template whose looks
// AddButton copies to the real buttons.
FXDialogBox::FXDialogBox()
    : FTitleFont(std::make_unique<platform::Font>()),
      FTextFont(std::make_unique<platform::Font>()),
      FButtonDesign(std::make_unique<FXButton>(nullptr)),
      FFormColor(kSystemWindowColor) {
    FTextFont->SetName(L"Segoe UI");
    FTextFont->SetSize(11);
    FTextFont->SetColor(0);
    // The bold face is the family's bold style: no installed face is called "Segoe UI Bold".
    FTitleFont->SetName(L"Segoe UI");
    FTitleFont->SetStyle(platform::fsBold);
    FTitleFont->SetSize(14);
    FTitleFont->SetColor(0);
}

FXDialogBox::FXDialogBox(platform::Form* AParent) : FXDialogBox() { FParent = AParent; }

// Form is null after a run that freed it, and deleting null does nothing.
FXDialogBox::~FXDialogBox() { delete Form; }

void FXDialogBox::ExecuteInherited() {
    auto* form = new DialogWindow;
    Form = form;
    // Set before the first sizing, because the form starts with a client width of 0 and the
    // minimum has to hold it open.
    form->MinSize.cx = 300;
    form->SetPosition(platform::FormPosition::ScreenCenter);
    form->SetBorderStyle(platform::BorderStyle::Sizeable);
    form->SetBorderIcons(0);
    form->SetCaption(L"");
    FFormColor = form->Color();

    // White text on dark forms, black on light ones: a brightness of 32 gives white and 240 gives
    // black. This replaces any text colour set before.
    const TColor textColor = Brightness(FFormColor) < 156 ? 0x00FFFFFF : 0;
    FTextFont->SetColor(textColor);
    FTitleFont->SetColor(textColor);
    form->Font().Assign(*FTextFont);
    form->Canvas().SetFont(*FTextFont);

    const SIZE letters = TextExtentIn(*FTextFont, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width and the line height, used as layout units. If the 52 letters
    // measure 364 by 15, the units are 7 and 15.
    DialogUnits = POINT{letters.cx / 52, letters.cy};
    FTitlebarHeight = form->GetTitlebarHeight();
    form->SetClientSize(0, FTitlebarHeight);
    if (PromptCreation) CreatePrompts();
    if (HasButtons) CreateFooter();
}

void FXDialogBox::CreatePrompts() {
    // Up to 80 characters the text may take its full length on one line; beyond that it wraps at
    // about 65 average characters.
    const int n = FText.size() > 80 ? 65 : static_cast<int>(FText.size());
    MainPrompt = new FXTextBox(Form);
    MainPrompt->SetLayoutVertical(FXLayout::Beginning);
    MainPrompt->Font().Assign(*FTitleFont);
    MainPrompt->SetCaption(FTitle);
    MainPrompt->SetBounds(3 * DialogUnits.x, 2 * DialogUnits.y, MainPrompt->Width(), MainPrompt->Height());
    MainPrompt->SetParent(Form);

    Prompt = new FXTextBox(Form);
    Prompt->SetLayoutVertical(FXLayout::Beginning);
    Prompt->Font().Assign(*FTextFont);
    Prompt->SetWordWrap(true);
    // Without a title, the text takes the title's place instead of leaving a gap.
    const int top = FTitle.empty() ? MainPrompt->Top() : MainPrompt->Top() + 2 * DialogUnits.y + FTitlebarHeight;
    // As wide as the text on one line, at most n average characters, at least the title's width.
    const int oneLine = TextExtentIn(*FTextFont, FText).cx + Prompt->PaddingFill().PadWidth();
    const int width = std::max<int>(std::min<int>(oneLine, n * DialogUnits.x), MainPrompt->Width());
    Prompt->SetBounds(MainPrompt->Left(), top, width, Prompt->Height());
    Prompt->SetCaption(FText);
    Prompt->SetParent(Form);
    // Sets the width again after the caption and parent, so the form below is sized from the
    // chosen width whatever those steps did to it.
    Prompt->SetWidth(width);

    Form->SetClientSize(2 * Prompt->Left() + Prompt->Width(),
                        Form->Height() + Prompt->Top() + Prompt->Height() - FTitlebarHeight);
}

void FXDialogBox::CreateFooter() {
    // The cast drops the fraction: a template height of 35 gives 31.5 and so 31. With a line
    // height of 15 the offset is 7 and the footer 31 + 14 = 45 high, while the client area grows
    // by 31 only.
    FButtonHeight = static_cast<int>(0.9 * FButtonDesign->Height());
    FButtonOffset = DialogUnits.y / 2;
    Form->SetClientHeight(Form->ClientHeight() + FButtonHeight);
    auto* footer = new FooterPanel(Form);
    // Gives the footer its tone before any theme update has run; UpdateTheme works it out anew
    // from the parent.
    footer->Fill = AdjustColorChannels(FFormColor, -10);
    ButtonFooter = footer;
    ButtonFooter->SetAnchors(platform::akLeft | platform::akBottom);
    const int height = FButtonHeight + 2 * FButtonOffset;
    ButtonFooter->SetBounds(0, Form->ClientHeight() - height, Form->ClientWidth(), height);
    ButtonFooter->SetParent(Form);
    ButtonFooter->SetVisible(true);
}

// Has to run after the defaults are chosen, since AddButton has given the buttons the template's
// kind.
void FXDialogBox::HighlightDefaultButton() {
    if (!ButtonFooter) return;
    for (auto* c : ButtonFooter->Controls())
        if (auto* b = dynamic_cast<FXButton*>(c); b && b->Default()) b->SetButtonKind(FXButtonKind::Accent);
}

int FXDialogBox::ModalExecution(bool FreeForm) {
    // The layout above is in 96-dpi pixels; a denser screen scales the whole dialog.
    const int footerHeight = ButtonFooter ? ButtonFooter->Height() : 0;
    Form->ScaleToWindowDpi();
    if (ButtonFooter && footerHeight) {
        // Scaling moves bottom-anchored controls twice (as scaled, then as the client grew):
        // the footer goes back to the bottom, its buttons back to the footer's right.
        const double scale = Form->ClientHeight() ? static_cast<double>(ButtonFooter->Height()) / footerHeight : 1.0;
        ButtonFooter->SetBounds(0, Form->ClientHeight() - ButtonFooter->Height(), Form->ClientWidth(), ButtonFooter->Height());
        // The first button goes furthest right and the others follow to its left. With a client
        // width of 750, an offset of 7 and a scale of 1.5, right starts at 750 - 31 = 719; a
        // button 135 wide begins at 584, and the next one ends at 574.
        int right = Form->ClientWidth() - static_cast<int>(3 * FButtonOffset * scale);
        for (auto it = ButtonFooter->Controls().begin(); it != ButtonFooter->Controls().end(); ++it) {
            platform::Control* b = *it;
            b->SetBounds(right - b->Width(), (ButtonFooter->Height() - b->Height()) / 2, b->Width(), b->Height());
            right -= b->Width() + static_cast<int>(FButtonOffset * scale);
        }
    }
    // Fixes the size by making both limits equal. This must follow the scaling, which the limits
    // would otherwise block.
    if (auto* form = dynamic_cast<DialogWindow*>(Form)) form->MinSize = form->MaxSize = SIZE{Form->Width(), Form->Height()};
    if (!FScreenCenter) {
        // Switches off the automatic centring set in ExecuteInherited, so that the position worked
        // out here is kept. It centres over the parent, else over a visible main form, else in the
        // work area at the cursor.
        Form->SetPosition(platform::FormPosition::Designed);
        RECT over{};
        auto* app = platform::Application::Current();
        auto* mainForm = app ? dynamic_cast<platform::Form*>(app->MainForm()) : nullptr;
        if (FParent) over = FParent->BoundsRect();
        else if (mainForm && mainForm->Visible()) over = mainForm->BoundsRect();
        else over = platform::WorkAreaAt(platform::CursorPos());
        const int cx = (over.left + over.right) / 2, cy = (over.top + over.bottom) / 2;
        Form->SetBounds(cx - Form->Width() / 2, cy - Form->Height() / 2, Form->Width(), Form->Height());
    }
    // The cast gives null for a missing parent or one of another form class, and the dimming is
    // then skipped.
    auto* dimmed = dynamic_cast<FXForm*>(FParent);
    if (dimmed) dimmed->SetSmokeEffect(true);
    // Runs when layout, scaling and position are done, just before the call that blocks until the
    // dialog closes.
    if (OnShowing) OnShowing(*this);
    const int result = Form->ShowModal();
    if (dimmed) dimmed->SetSmokeEffect(false);
    // The result is already saved. Clearing the pointers keeps the destructor from deleting the
    // form twice, and the others would dangle since the form owned them.
    if (FreeForm) {
        delete Form;
        Form = nullptr;
        MainPrompt = Prompt = nullptr;
        ButtonFooter = nullptr;
    }
    return result;
}

FXButton* FXDialog::AddButton(MsgDlgBtn Kind, int& X) {
    auto* b = new FXButton(Form);
    b->SetAnimation(false);
    b->SetAnchors(platform::akRight | platform::akBottom);
    const std::wstring caption = ButtonCaption(Kind);
    // Leaves 50 pixels beside the caption, but no button is narrower than 90: a caption of 30
    // gives 90, one of 70 gives 120.
    const int width = std::max<int>(90, TextExtentIn(FButtonDesign->Font(), caption).cx + 50);
    b->SetBounds(X - width - FButtonOffset, (FButtonHeight - FButtonOffset) / 2, width, FButtonHeight);
    b->SetModalResult(platform::ModalResultOf(Kind));
    b->SetText(caption);
    b->CustomColors().Assign(FButtonDesign->CustomColors());
    b->CustomButtonColors().Assign(FButtonDesign->CustomButtonColors());
    b->Font().Assign(FButtonDesign->Font());
    b->SetWordWrap(FButtonDesign->WordWrap());
    b->SetImageLayout(FButtonDesign->ImageLayout());
    b->SetLayoutHorizontal(FButtonDesign->LayoutHorizontal());
    b->SetLayoutVertical(FButtonDesign->LayoutVertical());
    b->SetButtonKind(FButtonDesign->ButtonKind());
    b->SetRoundness(FButtonDesign->Roundness());
    b->SetParent(ButtonFooter);
    // X ends up as the left edge of the button just placed, so the next one goes to its left.
    X -= width + FButtonOffset;
    return b;
}

int FXDialog::Execute() {
    ExecuteInherited();
    // Valid because ExecuteInherited has just created the form as a DialogWindow.
    auto* form = static_cast<DialogWindow*>(Form);
    form->MinSize.cy = Form->ClientHeight();
    Form->SetClientWidth(Form->ClientWidth() + FButtonOffset);
    if (ButtonFooter) {
        ButtonFooter->SetBounds(0, Form->ClientHeight() - ButtonFooter->Height(), Form->ClientWidth(), ButtonFooter->Height());
        // Two offsets here and one more in AddButton put the first button three offsets from the
        // right, the same gap ModalExecution uses.
        int x = Form->Width() - 2 * FButtonOffset;
        FXButton* byKind[platform::kMsgDlgBtnCount] = {};
        for (int k = 0; k < platform::kMsgDlgBtnCount; ++k) {
            const auto kind = static_cast<MsgDlgBtn>(k);
            if (FButtons.Has(kind)) byKind[k] = AddButton(kind, x);
        }
        // A negative x means the last button starts beyond the left edge. With x at -40 and an
        // offset of 7, the form grows by 47, and the right-anchored buttons follow once the footer
        // is widened.
        if (x < 0) Form->SetClientWidth(Form->ClientWidth() - x + FButtonOffset);
        ButtonFooter->SetWidth(Form->ClientWidth());
        auto at = [&](MsgDlgBtn kind) { return byKind[static_cast<int>(kind)]; };
        if (at(MsgDlgBtn::Cancel)) at(MsgDlgBtn::Cancel)->SetCancel(true);
        FXButton* first = nullptr;
        for (auto* b : byKind)
            if (b && !first) first = b;
        // OK is preferred to Yes as the suggested answer; the second choice is All, then Yes to
        // All, then the first button present. With only Cancel and Retry there is no answer, so
        // Cancel, the first in enum order, becomes the default and gets the focus.
        FXButton* answer = at(MsgDlgBtn::OK) ? at(MsgDlgBtn::OK) : at(MsgDlgBtn::Yes);
        if (answer) answer->SetDefault(true);
        FXButton* second = at(MsgDlgBtn::All) ? at(MsgDlgBtn::All) : at(MsgDlgBtn::YesToAll) ? at(MsgDlgBtn::YesToAll) : first;
        if (second) second->SetDefault(true);
        for (auto* b : byKind)
            if (b) form->Buttons.push_back(b);
        // The keyboard starts on the answer the dialog suggests.
        if (FXButton* focus = answer ? answer : second) Form->SetActiveControl(focus);
    }
    HighlightDefaultButton();
    // True frees the form after closing, so a later Execute builds a new one.
    return ModalExecution(true);
}

} // namespace orva
