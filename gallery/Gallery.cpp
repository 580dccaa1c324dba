// The framework gallery. "-dark" or "-light" chooses the theme it starts in (default: the system's);
// "-page NAME" shows one of the registered pages instead of the overview.
#include "gallery/GalleryForm.h"
#include "framework/ThemeManager.h"
#include "platform/Application.h"
#include <windows.h>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) {
    std::wstring args = cmdLine ? cmdLine : L"";
    bool dark = args.find(L"-dark") != std::wstring::npos ? true
                : args.find(L"-light") != std::wstring::npos ? false
                                                             : orva::ThemeManager->DarkTheme();
    std::wstring page;
    if (auto at = args.find(L"-page "); at != std::wstring::npos) {
        page = args.substr(at + 6);
        page = page.substr(0, page.find(L' '));
    }
    platform::Application app;
    auto* form = new gallery::GalleryForm(dark, page);
    // Laid out at 96 pixels per inch; the window may be on a screen with more.
    form->ScaleToWindowDpi();
    app.SetMainForm(form);
    app.Run();
    delete form;
    return 0;
}
