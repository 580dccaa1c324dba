/*
 * Appends one tab-separated line per mark to the file an environment variable names, opening and
 * closing it in each call, so no handle or buffer is held between marks. StartPhaseTimes comes
 * first, since it stores the program name that later lines carry; a mark made before it shows "?".
 * Without TAV_STEP_PROFILE both functions are empty, so callers need no condition of their own.
 */
#include "shared/PhaseTimes.h"

#ifdef TAV_STEP_PROFILE
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/UniqueHandle.h"

namespace tav::shared {
namespace {

const wchar_t* gProgram = L"?";

ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// One short line in one write, so that lines of processes writing at once stay whole.
void Append(const wchar_t* phase, const FILETIME& when) {
    wchar_t file[MAX_PATH];
    // 0 means unset or empty, MAX_PATH or more that the path did not fit; both drop the mark
    // silently.
    const DWORD n = GetEnvironmentVariableW(L"TAV_STEP_PROFILE_FILE", file, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    // 100 ns units since 1601 to milliseconds since 1970.
    const double ms = static_cast<double>(Ticks(when) - 116444736000000000ULL) / 10000.0;
    wchar_t text[512];
    std::swprintf(text, 512, L"%ls\t%lu\t%ls\t%.3f\n", gProgram, GetCurrentProcessId(), phase, ms);
    const std::wstring wide = text;
    const std::string line(wide.begin(), wide.end());  // phases and program names are ASCII
    const base::UniqueFile out(CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (out) WriteFile(out.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace

void StartPhaseTimes(const wchar_t* program) {
    // Only the pointer is kept, so the string must outlive every later mark, as a literal does.
    gProgram = program;
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) Append(L"process created", created);
}

void MarkPhase(const wchar_t* phase) {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    Append(phase, now);
}

} // namespace tav::shared
#else
namespace tav::shared {
void StartPhaseTimes(const wchar_t*) {}
void MarkPhase(const wchar_t*) {}
} // namespace tav::shared
#endif
