// Where the programs' libraries come from. The installer runs from a downloads folder and the
// uninstaller from a copy in %TEMP%: any program of the user can drop a "gdiplus.dll" there, and
// Windows looks in the program's own folder first for every library that is not one of its
// known system libraries. So, before the runtime starts (its static constructors already draw
// on the system), the search is narrowed to the system folder; the libraries that are not known
// system libraries are delay-loaded (the build's delay-import libraries, cmake/DelayLoad.cmake),
// so that none of them is in the import table the loader resolves before this runs, and each
// such load asks the system folder by name. The programs link this unit directly and enter here
// (tav_gui_program, cmake/Package.cmake).
#include <windows.h>

#include <delayimp.h>

extern "C" int WinMainCRTStartup();

namespace {

FARPROC WINAPI LoadFromSystemFolder(unsigned notice, PDelayLoadInfo info) {
    if (notice != dliNotePreLoadLibrary) return nullptr;
    return reinterpret_cast<FARPROC>(::LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

} // namespace

extern "C" {

PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;

int TavProgramEntry() {
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return WinMainCRTStartup();
}

} // extern "C"
