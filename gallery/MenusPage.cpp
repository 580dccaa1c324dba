// Gallery pages of the glass, the popup menu and the message dialog: "menus" shows blur
// materials in every version over a pattern, a context menu (right-click the card, or the
// drop-down button) and dialog buttons; "menus-open" also opens the menu with its submenu and
// "dialog-open" a Yes/No dialog over the dimmed page (for screenshots).
#include "framework/BlurMaterial.h"
#include "framework/Button.h"
#include "framework/Dialogs.h"
#include "framework/Drawing.h"
#include "framework/PopupMenu.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"
#include "gallery/Samples.h"
#include "platform/Timer.h"
#include <memory>
#include <vector>

namespace gallery {

using namespace orva;

namespace {

// What the page opens by itself once the start timer has fired.
enum class Open { Nothing, Menu, Dialog };

// Draws the heading that the cards on this page share: a bold title in the top 22 pixels and a
// wrapped note from 24 to 60 below the inner edge. It runs inside a Content callback, and leaves
// the canvas with a clear brush and the small regular font.
void CardTitle(Card& self, platform::Canvas& c, RECT inner, const std::wstring& title, const std::wstring& note) {
    c.Brush().Style = platform::BrushStyle::Clear;
    c.Font().SetName(ThemeManager->FormFont());
    c.Font().SetHeight(-14);
    c.Font().SetStyle(platform::fsBold);
    c.Font().SetColor(self.Fore());
    DrawTextRect(c, RECT{inner.left, inner.top, inner.right, inner.top + 22}, title, {FXTextFlag::VerticalCenter});
    c.Font().SetStyle(0);
    c.Font().SetHeight(-12);
    DrawTextRect(c, RECT{inner.left, inner.top + 24, inner.right, inner.top + 60}, note, {FXTextFlag::WordWrap});
}

// What the page keeps while it lives (owned by the form, freed with it).
class MenusPage : public platform::Component {
public:
    MenusPage(FXForm& form, int top, Open open) : platform::Component(&form), FForm(form) {
        BuildGlass(24, top);
        BuildMenu(24, top + 220);
        BuildDialogs(470, top + 220);
        // The capture needs the window on the screen, which it is not yet while the page is being
        // built, so the rest waits 700 ms.
        FStart = std::make_unique<platform::Timer>(700);
        FStart->OnTimer = [this, open] {
            // Makes the timer fire once. This has to come before Ask, whose modal dialog handles
            // messages while it is open and would otherwise let the timer tick again.
            FStart->SetEnabled(false);
            // Taken before the menu or dialog opens, so that neither gets into the picture behind
            // the glass.
            CaptureBehindGlass();
            if (open == Open::Menu) ShowMenuWithSubmenu();
            else if (open == Open::Dialog) Ask({platform::MsgDlgBtn::Yes, platform::MsgDlgBtn::No});
        };
    }

private:
    void BuildGlass(int x, int y);
    void BuildMenu(int x, int y);
    void BuildDialogs(int x, int y);
    FXPopupItem* AddItem(FXPopupContainer& parent, const std::wstring& text, wchar_t glyph = 0);
    void CaptureBehindGlass();
    void ShowMenuWithSubmenu();
    void Ask(platform::MsgDlgButtons buttons);

    FXForm& FForm;
    FXPopupMenu* FMenu = nullptr;
    FXPopupItem* FSortBy = nullptr;
    platform::Control* FMenuCard = nullptr;
    // Borrowed pointers, owned by the form. BuildGlass fills the list; the card's painting and
    // CaptureBehindGlass read it later.
    std::vector<FXBlurMaterial*> FGlasses;
    // Its callback uses this object, so it is a member and goes away together with it.
    std::unique_ptr<platform::Timer> FStart;
};

void MenusPage::BuildGlass(int x, int y) {
    auto* card = Place<Card>(FForm, FForm, RECT{x, y, x + 852, y + 200});
    card->SetHint(L"Blur materials crop one shared capture of the desktop at their own screen position");
    // Captures this and not a copy of the list, because FGlasses is still empty here. By the time
    // the card paints, the samples created below have been added.
    card->Content = [this](Card& self, platform::Canvas& c, RECT inner) {
        CardTitle(self, c, inner, L"Blur material",
                  L"Screenshot (blurred, tinted), wallpaper (plain where the desktop has none), none, "
                  L"and a screenshot without tint, over a pattern on this card.");
        // Something to blur: a disc and bars where each glass sample lies.
        auto accent = NewGPSolidBrush(ToFXColor(self.AccentColor(), 255));
        auto fore = NewGPSolidBrush(ToFXColor(self.Fore(), 255));
        for (auto* g : FGlasses) {
            // The samples are children of the card, so their bounds are already in the coordinates
            // of the card's canvas.
            const RECT b = g->BoundsRect();
            const int w = b.right - b.left, h = b.bottom - b.top;
            // For a sample of 180 x 100 this is a square from 18, 10 to 88, 80 with a roundness of
            // 70, its full side, which makes it a disc.
            GPDrawRoundedRect(c, MakeRoundedRect(RECT{b.left + w / 10, b.top + h / 10, b.left + w / 10 + h * 7 / 10, b.top + h * 8 / 10}, h * 7 / 10),
                              accent.get(), nullptr);
            GPDrawRectangle(c, RECT{b.left + w / 2, b.top + h / 3, b.right - w / 12, b.top + h / 3 + h / 7}, fore.get(), nullptr);
            GPDrawRectangle(c, RECT{b.left, b.bottom - h / 8, b.right - w / 6, b.bottom}, accent.get(), nullptr);
        }
    };
    struct Sample { FXBlurVersion version; bool tint; const wchar_t* label; };
    const Sample samples[] = {{FXBlurVersion::Screenshot, true, L"Screenshot"},
                              {FXBlurVersion::WallpaperBlurred, true, L"Wallpaper"},
                              {FXBlurVersion::None, true, L"None"},
                              {FXBlurVersion::Screenshot, false, L"No tint"}};
    // Samples are 180 wide and 24 apart, so the fourth ends at 816 in a card of 852.
    int left = 24;
    for (const Sample& s : samples) {
        // On the card: a windowless control paints on its parent's surface, under windowed siblings.
        auto* glass = new FXBlurMaterial(&FForm);
        glass->SetBounds(left, 70, 180, 100);
        glass->SetVersion(s.version);
        glass->SetEnableTinting(s.tint);
        // With manual refresh the page decides when the picture is taken, and can hide the samples
        // first.
        glass->SetRefreshMode(FXGlassRefreshMode::Manual);
        glass->SetParent(card);
        // The handler outlives the local samples array, so it takes its own copy of the label. It
        // draws into the control's own buffer, where 0, 0 is the corner of the glass and not of
        // the card.
        glass->OnPaintBuffer = [label = std::wstring(s.label)](platform::Control* sender) {
            auto* g = static_cast<FXBlurMaterial*>(sender);
            auto& c = g->Buffer();
            c.Brush().Style = platform::BrushStyle::Clear;
            c.Font().SetName(ThemeManager->FormFont());
            c.Font().SetHeight(-13);
            c.Font().SetStyle(platform::fsBold);
            c.Font().SetColor(ThemeManager->SystemColor->ForeGround());
            DrawTextRect(c, RECT{0, 0, g->Width(), g->Height()}, label, {FXTextFlag::Center, FXTextFlag::VerticalCenter});
        };
        FGlasses.push_back(glass);
        left += 204;
    }
}

void MenusPage::CaptureBehindGlass() {
    // The glass shows what lies behind it on screen: take the picture with the samples hidden.
    for (auto* g : FGlasses) g->SetVisible(false);
    // The capture reads the screen, so the form and its direct children are repainted at once;
    // otherwise the old image of the samples could still be there to be captured.
    FForm.Repaint();
    for (auto* c : FForm.Controls()) c->Repaint();
    // One rebuild is enough because the samples share a capture. front() needs a list that is not
    // empty, which BuildGlass ensures by adding four samples before the timer can fire.
    FGlasses.front()->RebuildImage();
    for (auto* g : FGlasses) g->SetVisible(true);
}

// The parent may be the menu itself or another item, which is how the submenu of "Sort by" is
// made; it also owns the new item. A glyph of 0 leaves the item without an image.
FXPopupItem* MenusPage::AddItem(FXPopupContainer& parent, const std::wstring& text, wchar_t glyph) {
    auto* item = new FXPopupItem(&parent);
    item->SetText(text);
    if (glyph) {
        item->Image().Enabled = true;
        item->Image().SetSelectSegoe(std::wstring(1, glyph));
    }
    parent.Items().Add(item);
    return item;
}

void MenusPage::BuildMenu(int x, int y) {
    FMenu = new FXPopupMenu(&FForm);
    AddItem(*FMenu, L"Cut", 0xE8C6)->SetShortcut(L"Ctrl+X");
    AddItem(*FMenu, L"Copy", 0xE16F)->SetShortcut(L"Ctrl+C");
    auto* paste = AddItem(*FMenu, L"Paste", 0xE77F);
    paste->SetShortcut(L"Ctrl+V");
    paste->SetEnabled(false);
    AddItem(*FMenu, L"-");
    auto* hidden = AddItem(*FMenu, L"Show hidden files");
    hidden->SetAutoCheck(true);
    hidden->SetChecked(true);
    FSortBy = AddItem(*FMenu, L"Sort by");
    for (const wchar_t* name : {L"Name", L"Date modified", L"Size"}) {
        auto* sort = AddItem(*FSortBy, name);
        sort->SetRadioItem(true);
        sort->SetAutoCheck(true);
    }
    // Marks "Name" as the initial choice; it has to follow the loop, since item 0 does not exist
    // before.
    FSortBy->GetMenuItem(0)->SetChecked(true);
    AddItem(*FMenu, L"-");
    AddItem(*FMenu, L"Properties")->SetIsDefault(true);

    auto* card = Place<Card>(FForm, FForm, RECT{x, y, x + 430, y + 200});
    card->SetHint(L"Right-click for the context menu");
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        CardTitle(self, c, inner, L"Popup menu",
                  L"Right-click this card. Arrows move, Return runs, Right opens a submenu, Escape closes.");
    };
    // The card and the drop-down button below share one menu, so a check or radio choice made
    // through one shows in the other as well.
    card->SetPopupMenu(FMenu);
    FMenuCard = card;
    // The button is a sibling of the card, not its child, so its position is in form coordinates;
    // made after the card, it lies over the card's lower left part.
    auto* button = Place<FXButton>(FForm, FForm, RECT{x + 24, y + 124, x + 184, y + 164});
    button->SetText(L"Options");
    button->SetButtonKind(FXButtonKind::Dropdown);
    button->SetDropDown(FMenu);
}

void MenusPage::BuildDialogs(int x, int y) {
    auto* card = Place<Card>(FForm, FForm, RECT{x, y, x + 406, y + 200});
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        CardTitle(self, c, inner, L"Message dialog", L"Modal, over the dimmed page. Return, Escape and Tab work.");
    };
    struct Choice { const wchar_t* caption; platform::MsgDlgButtons buttons; };
    const Choice choices[] = {{L"Ok", {platform::MsgDlgBtn::OK}},
                              {L"Yes / No", {platform::MsgDlgBtn::Yes, platform::MsgDlgBtn::No}},
                              {L"Many", {platform::MsgDlgBtn::OK, platform::MsgDlgBtn::Cancel, platform::MsgDlgBtn::Retry,
                                         platform::MsgDlgBtn::Help}}};
    int left = x + 24;
    for (const Choice& choice : choices) {
        auto* button = Place<FXButton>(FForm, FForm, RECT{left, y + 124, left + 110, y + 164});
        button->SetText(choice.caption);
        // Copies the button set, because the choices array is gone by the time the button is
        // clicked.
        button->OnClick = [this, buttons = choice.buttons](platform::Control*) { Ask(buttons); };
        left += 122;
    }
}

// Works by sending keys to the open menu, so it relies on PopupAtPoint returning while the menu is
// still shown.
void MenusPage::ShowMenuWithSubmenu() {
    const POINT at = FMenuCard->ClientToScreen(POINT{250, 40});
    FMenu->PopupAtPoint(at);
    // Down to "Sort by" and into it, as the keyboard would.
    while (FMenu->HoverOver() < FSortBy->MenuIndex()) FMenu->WindowKeyDown(VK_DOWN);
    FMenu->WindowKeyDown(VK_RIGHT);
    // Sent to the item and not to the menu, because "Sort by" is the container of the submenu that
    // is now open; this moves the highlight into it.
    FSortBy->WindowKeyDown(VK_DOWN);
}

// The dialog lives on the stack and Execute is modal, so it is destroyed once the user has
// answered. The answer is not used: the question is sample text, and no files are touched.
void MenusPage::Ask(platform::MsgDlgButtons buttons) {
    FXDialog dialog;
    dialog.SetTitle(L"Delete temporary files?");
    dialog.SetText(L"The installer created temporary files while it worked. Deleting them frees the space "
                   L"they take; the application that was installed stays as it is.");
    dialog.SetButtons(buttons);
    dialog.SetParentForm(&FForm);
    dialog.Execute();
}

// The three pages differ just in what opens after the start. The pointer from new is dropped on
// purpose: the page passes the form to its base class as owner, and is freed with it.
PageRegistration menus(L"menus", [](FXForm& form, int top) { new MenusPage(form, top, Open::Nothing); });
PageRegistration menusOpen(L"menus-open", [](FXForm& form, int top) { new MenusPage(form, top, Open::Menu); });
PageRegistration dialogOpen(L"dialog-open", [](FXForm& form, int top) { new MenusPage(form, top, Open::Dialog); });

} // namespace

} // namespace gallery
