#include <windows.h>

// Placeholder until the uninstaller lands: it says so instead of pretending to uninstall.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"The uninstaller is not available in this build.", L"Uninstall", MB_OK);
    return 1;
}
