// The framework gallery. "-dark" or "-light" chooses the theme it starts in (default: the system's);
// "-page NAME" opens one of the other pages instead of the main one.
#include "gallery/GalleryForm.h"
#include "gallery/Pages.h"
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
    orva::FXForm* form = nullptr;
    if (auto at = args.find(L"-page "); at != std::wstring::npos) {
        std::wstring name = args.substr(at + 6);
        name = name.substr(0, name.find(L' '));
        form = gallery::CreatePage(name, dark);
    }
    if (!form) form = new gallery::GalleryForm(dark);
    // The pages are laid out at 96 pixels per inch; on a denser screen they grow to its scale.
    form->ScaleToWindowDpi();
    app.SetMainForm(form);
    app.Run();
    delete form;
    return 0;
}
