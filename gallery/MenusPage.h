#pragma once
// The gallery's page of glass, menus and dialogs: blur materials in every version, a context
// menu with icons, checks, radio items, shortcuts and a submenu (right-click a card, or the
// drop-down button), and message dialogs over the dimmed page.
// "-menus" starts the gallery on this page; "-menu-open" also opens the menu with its submenu
// and "-dialog-open" a Yes/No dialog (for screenshots).
#include "framework/Forms.h"
#include "framework/PopupMenu.h"
#include "platform/Timer.h"
#include <memory>
#include <vector>

namespace orva {
class FXBlurMaterial;
}

namespace gallery {

class MenusPage : public orva::FXForm {
public:
    enum class Show { Nothing, Menu, Dialog };
    MenusPage(bool dark, Show show);

private:
    void BuildHeader();
    void BuildGlass(int x, int y);
    void BuildMenu(int x, int y);
    void BuildDialogs(int x, int y);
    orva::FXPopupItem* AddItem(orva::FXPopupContainer& parent, const std::wstring& text, wchar_t glyph = 0);
    void ShowMenuWithSubmenu();
    void ShowQuestion();
    void CaptureBehindGlass();

    orva::FXPopupMenu* FMenu = nullptr;
    orva::FXPopupItem* FSortBy = nullptr;
    platform::Control* FMenuCard = nullptr;
    std::unique_ptr<platform::Timer> FStartTimer;
    std::vector<orva::FXBlurMaterial*> FGlasses;
};

} // namespace gallery
