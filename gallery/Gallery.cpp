// The framework gallery. "-dark" or "-light" chooses the theme it starts in (default: the system's);
// "-menus" (with "-menu-open" or "-dialog-open") starts on the page of glass, menus and dialogs.
#include "gallery/GalleryForm.h"
#include "gallery/MenusPage.h"
#include "framework/ThemeManager.h"
#include "platform/Application.h"
#include <windows.h>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) {
    std::wstring args = cmdLine ? cmdLine : L"";
    bool dark = args.find(L"-dark") != std::wstring::npos ? true
                : args.find(L"-light") != std::wstring::npos ? false
                                                             : orva::ThemeManager->DarkTheme();
    platform::Application app;
    platform::Form* form;
    if (args.find(L"-menus") != std::wstring::npos) {
        auto show = args.find(L"-menu-open") != std::wstring::npos     ? gallery::MenusPage::Show::Menu
                    : args.find(L"-dialog-open") != std::wstring::npos ? gallery::MenusPage::Show::Dialog
                                                                       : gallery::MenusPage::Show::Nothing;
        form = new gallery::MenusPage(dark, show);
    } else {
        form = new gallery::GalleryForm(dark);
    }
    app.SetMainForm(form);
    app.Run();
    delete form;
    return 0;
}
