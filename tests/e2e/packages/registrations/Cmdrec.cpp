// Appends the command line it was started with, one UTF-8 line, to the file %CMDREC_FILE% names.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t file[MAX_PATH];
    if (!GetEnvironmentVariableW(L"CMDREC_FILE", file, MAX_PATH)) return 1;
    const std::wstring line = std::wstring(GetCommandLineW()) + L"\r\n";
    // A length of -1 makes the size count the terminating null, which pop_back removes below so
    // that it doesn't reach the file.
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, text.data(), size, nullptr, nullptr);
    text.pop_back();
    // Append access puts the write at the end of the file, and shared writing lets several
    // recorders have it open at once. The file is created if it doesn't exist.
    HANDLE f = CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
    return 0;
}
