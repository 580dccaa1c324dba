// The framework gallery. "-dark" or "-light" chooses the theme it starts in (default: the system's).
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
    platform::Application app;
    auto* form = new gallery::GalleryForm(dark);
    app.SetMainForm(form);
    app.Run();
    delete form;
    return 0;
}
