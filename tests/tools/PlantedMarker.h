#pragma once
// What the planted stand-ins leave behind: one file per start or load in C:\planted-markers
// (the folder the test looks at), naming the planted file and the program that ran it.
#include <windows.h>

#include <string>

namespace planted {

inline std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(module, path, MAX_PATH * 2);
    return std::wstring(path, n);
}

// `self` is the planted library, or null for a planted program.
inline void WriteMarker(HMODULE self) {
    const std::wstring folder = L"C:\\planted-markers";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring planted = ModulePath(self);
    std::wstring name = planted.substr(planted.find_last_of(L'\\') + 1);
    name += L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) + L".txt";
    const std::wstring text = L"planted " + planted + L" ran in " + ModulePath(nullptr) + L"\r\n";
    const HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

} // namespace planted
