/*
 * Process entry: loads the added package before InstallerMain reads package data.
 */
#include <windows.h>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    installer::LoadAddedPackage({});
    return installer::InstallerMain();
}
