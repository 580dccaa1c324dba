#include <windows.h>

#include "installer/MainUnit.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return installer::InstallerMain(); }
