#include <windows.h>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "shared/PhaseTimes.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tav::shared::MarkPhase(L"runtime started");
    installer::LoadAddedPackage({});
    return installer::InstallerMain();
}
