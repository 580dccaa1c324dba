// Stands in for a library that someone put where a library of the system is looked for by name
// ("gdiplus.dll" in %TEMP%): it only records that it was loaded, and into which program.
#include <windows.h>

#include "tests/tools/PlantedMarker.h"

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) planted::WriteMarker(self);
    return TRUE;
}
