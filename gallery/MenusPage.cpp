#include "gallery/MenusPage.h"
#include "framework/BlurMaterial.h"
#include "framework/Button.h"
#include "framework/Drawing.h"
#include "framework/ThemeManager.h"
#include "gallery/Samples.h"

namespace gallery {

using namespace orva;

namespace {
template <typename T, typename... Args>
T* Place(platform::WinControl* parent, RECT bounds, Args&&... args) {
    auto* c = new T(parent->ParentForm() ? static_cast<platform::Component*>(parent->ParentForm()) : parent,
                    std::forward<Args>(args)...);
    c->SetBoundsRect(bounds);
    c->SetParent(parent);
    return c;
}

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
} // namespace

MenusPage::MenusPage(bool dark, Show show) : FXForm(nullptr) {
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
    SetCaption(L"Framework gallery");
    SetPosition(platform::FormPosition::ScreenCenter);
    SetBounds(0, 0, 900, 620);
    BuildHeader();
    BuildGlass(24, 130);
    BuildMenu(24, 390);
    BuildDialogs(470, 390);
    UpdateTheme(true);
    FStartTimer = std::make_unique<platform::Timer>(700);
    FStartTimer->OnTimer = [this, show] {
        FStartTimer->SetEnabled(false);
        CaptureBehindGlass();
        if (show == Show::Menu) ShowMenuWithSubmenu();
        else if (show == Show::Dialog) ShowQuestion();
    };
}

void MenusPage::BuildHeader() {
    const int top = GetTitlebarHeight();
    Place<gallery::Caption>(this, RECT{24, top + 12, 600, top + 52}, L"Glass, menus and dialogs", -26, true);
    Place<gallery::Caption>(this, RECT{24, top + 52, 640, top + 76},
                            L"Right-click the menu card, or use the drop-down button. The menu works by keyboard too.", -13);
    auto* dark = Place<Pill>(this, RECT{640, top + 18, 860, top + 54}, L"Dark theme", wchar_t(0xE734));
    dark->Toggle = true;
    dark->Checked = ThemeManager->DarkTheme();
    dark->OnPressed = [](Pill& p) {
        ThemeManager->SetDarkThemeMode(p.Checked ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
    };
}

void MenusPage::BuildGlass(int x, int y) {
    auto* card = Place<Card>(this, RECT{x, y, x + 852, y + 240});
    card->SetHint(L"Blur materials crop one shared capture of the desktop at their own screen position");
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        CardTitle(self, c, inner, L"Blur material",
                  L"Screenshot (blurred, tinted), wallpaper (plain where the desktop has none), none, "
                  L"and a screenshot without tint, over a pattern on this card.");
        // Something to blur: stripes and discs where the glass samples lie.
        for (int i = 0; i < 4; ++i) {
            const int left = 24 + i * 204;
            auto accent = NewGPSolidBrush(ToFXColor(self.AccentColor(), 255));
            auto fore = NewGPSolidBrush(ToFXColor(self.Fore(), 255));
            GPDrawRoundedRect(c, MakeRoundedRect(RECT{left + 20, 94, left + 100, 174}, 80), accent.get(), nullptr);
            GPDrawRectangle(c, RECT{left + 90, 120, left + 170, 136}, fore.get(), nullptr);
            GPDrawRectangle(c, RECT{left + 10, 180, left + 150, 190}, accent.get(), nullptr);
        }
    };
    struct Sample { FXBlurVersion version; bool tint; const wchar_t* label; };
    const Sample samples[] = {{FXBlurVersion::Screenshot, true, L"Screenshot"},
                              {FXBlurVersion::WallpaperBlurred, true, L"Wallpaper"},
                              {FXBlurVersion::None, true, L"None"},
                              {FXBlurVersion::Screenshot, false, L"No tint"}};
    int left = 24;
    for (const Sample& s : samples) {
        // On the card: a windowless control paints on its parent's surface, under windowed siblings.
        auto* glass = new FXBlurMaterial(this);
        glass->SetBounds(left, 84, 180, 120);
        glass->SetVersion(s.version);
        glass->SetEnableTinting(s.tint);
        glass->SetRefreshMode(FXGlassRefreshMode::Manual);
        glass->SetParent(card);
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
    Repaint();
    for (auto* c : Controls()) c->Repaint();
    FGlasses.front()->RebuildImage();
    for (auto* g : FGlasses) g->SetVisible(true);
}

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
    FMenu = new FXPopupMenu(this);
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
    FSortBy->GetMenuItem(0)->SetChecked(true);
    AddItem(*FMenu, L"-");
    AddItem(*FMenu, L"Properties")->SetIsDefault(true);

    auto* card = Place<Card>(this, RECT{x, y, x + 430, y + 200});
    card->SetHint(L"Right-click for the context menu");
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        CardTitle(self, c, inner, L"Popup menu",
                  L"Right-click this card. Arrows move, Return runs, Right opens a submenu, Escape closes.");
    };
    card->SetPopupMenu(FMenu);
    FMenuCard = card;
    auto* button = Place<FXButton>(this, RECT{x + 24, y + 124, x + 184, y + 164});
    button->SetText(L"Options");
    button->SetButtonKind(FXButtonKind::Dropdown);
    button->SetDropDown(FMenu);
}

void MenusPage::BuildDialogs(int x, int y) {
    auto* card = Place<Card>(this, RECT{x, y, x + 406, y + 200});
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        CardTitle(self, c, inner, L"Message dialog", L"Modal, over the dimmed page.");
    };
}

void MenusPage::ShowMenuWithSubmenu() {
    const POINT at = FMenuCard->ClientToScreen(POINT{250, 40});
    FMenu->PopupAtPoint(at);
    // Down to "Sort by" and open it, as the keyboard would.
    while (FMenu->HoverOver() < FSortBy->MenuIndex()) FMenu->WindowKeyDown(VK_DOWN);
    FMenu->WindowKeyDown(VK_RIGHT);
    FSortBy->WindowKeyDown(VK_DOWN);
}

void MenusPage::ShowQuestion() {}

} // namespace gallery
