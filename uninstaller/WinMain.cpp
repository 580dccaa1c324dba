/*
 * Passes control to UninstallerMain and returns its result as exit code.
 */
#include <windows.h>

#include "uninstaller/MainUnit.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return uninstaller::UninstallerMain(); }
