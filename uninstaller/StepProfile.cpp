/*
 * Turns a system time into one line of text and appends it to the file the environment names,
 * opened and closed again for each mark.
 */
#include "uninstaller/StepProfile.h"

#ifdef TAV_STEP_PROFILE
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/UniqueHandle.h"

namespace uninstaller {
namespace {

ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

void Append(const wchar_t* phase, const FILETIME& when) {
    wchar_t file[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"TAV_STEP_PROFILE_FILE", file, MAX_PATH);
    // 0 means unset or empty, MAX_PATH or more a path too long for the buffer: no mark then.
    if (n == 0 || n >= MAX_PATH) return;
    // 100 ns units since 1601 to milliseconds since 1970.
    const double ms = static_cast<double>(Ticks(when) - 116444736000000000ULL) / 10000.0;
    char text[64];
    std::snprintf(text, sizeof text, "\t%lu\t", GetCurrentProcessId());
    std::string line = std::string("uninstall") + text;
    // Keeps only the low byte, so phase names must be ASCII.
    for (const wchar_t* c = phase; *c; ++c) line += static_cast<char>(*c);
    std::snprintf(text, sizeof text, "\t%.3f\n", ms);
    line += text;
    // Append-only access puts each write at the file's current end, even when both processes have
    // it open.
    const platform::UniqueFile out(
        CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (out) WriteFile(out.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace

void ProfileMark(const wchar_t* phase) {
    FILETIME now;
    // Taken before the file work, whose cost would otherwise shift the mark.
    GetSystemTimePreciseAsFileTime(&now);
    Append(phase, now);
}

void ProfileProcessCreated() {
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) Append(L"process created", created);
}

} // namespace uninstaller
#endif
