#include "utilities/TestHooks.h"

#include <windows.h>

#include "base/UniqueHandle.h"

namespace tav::testhooks {
namespace {

// An unset variable and one that does not fit both read as empty. On a short buffer the call
// returns the size needed, 1024 or more here, so up to 1023 characters get through.
std::wstring Env(const wchar_t* name) {
    wchar_t buf[1024];
    DWORD n = GetEnvironmentVariableW(name, buf, 1024);
    return n > 0 && n < 1024 ? std::wstring(buf, n) : std::wstring();
}

// Appends one UTF-8 line; lines are short, so one write keeps them whole between processes.
void AppendLine(const std::wstring& file, const std::wstring& line) {
    if (file.empty()) return;
    // Append access puts each write at the file's current end, and the sharing flags let other
    // processes keep the log open meanwhile.
    base::UniqueFile f(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return;
    std::wstring text = line + L"\n";
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // counted or written.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), n,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(f.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Milliseconds from the process's creation to now, with one decimal.
std::wstring SinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // For example, 1234567 ticks give 1234 tenths, which are returned as "123.4".
    const ULONGLONG tenths = (ticks(now) - ticks(created)) / 1000;  // 100 ns units to tenths of a ms
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

// Keeps a logged text on one line.
std::wstring OneLine(std::wstring s) {
    for (auto& c : s)
        if (c == L'\r' || c == L'\n') c = L'~';
    return s;
}

} // namespace

std::optional<DialogAnswer> AnswerDialog(const std::wstring& title, const std::wstring& text,
                                         const std::wstring& buttons) {
    // Logged before the answer is looked up, so a dialog that is really shown leaves its line too.
    AppendLine(Env(L"TAV_TEST_DIALOG_LOG"), OneLine(title) + L"|" + OneLine(text) + L"|" + buttons);
    std::wstring a = Env(L"TAV_TEST_DIALOG_ANSWER");
    if (a == L"ok") return DialogAnswer::Ok;
    if (a == L"yes") return DialogAnswer::Yes;
    if (a == L"no") return DialogAnswer::No;
    return std::nullopt;
}

std::optional<bool> IsAdministratorOverride() {
    const std::wstring value = Env(L"TAV_TEST_NOT_ADMIN");
    if (value == L"1") return false;
    // The programs this one starts (an elevated restart) run as administrators.
    if (value == L"once") {
        // Started programs inherit an environment without the variable. A second call in this
        // process finds no override either.
        SetEnvironmentVariableW(L"TAV_TEST_NOT_ADMIN", nullptr);
        return false;
    }
    return std::nullopt;
}

std::optional<bool> HighContrastOverride() {
    const std::wstring value = Env(L"TAV_TEST_HIGH_CONTRAST");
    if (value == L"1") return true;
    if (value == L"0") return false;
    return std::nullopt;
}

bool InterceptShellRun(const std::wstring& verb, const std::wstring& file,
                       const std::wstring& params, const std::wstring& dir, bool show) {
    AppendLine(Env(L"TAV_TEST_SHELL_LOG"),
               verb + L"|" + file + L"|" + params + L"|" + dir + L"|" + (show ? L"shown" : L"hidden"));
    // What the elevated process started here inherits: it has the rights this one lacked.
    if (verb == L"runas" && Env(L"TAV_TEST_NOT_ADMIN") == L"1") SetEnvironmentVariableW(L"TAV_TEST_NOT_ADMIN", L"0");
    const std::wstring dryRun = Env(L"TAV_TEST_SHELL_DRYRUN");
    // Last, so that nothing above overwrites the error the caller reads.
    SetLastError(dryRun == L"declined" && verb == L"runas" ? ERROR_CANCELLED
                 : dryRun == L"refused"                    ? ERROR_ACCESS_DENIED
                                                           : ERROR_SUCCESS);
    const bool taskkill = file.size() >= 12 && _wcsicmp(file.c_str() + file.size() - 12, L"taskkill.exe") == 0;
    return dryRun == L"1" || dryRun == L"refused" || (dryRun == L"declined" && verb == L"runas") ||
           (dryRun == L"taskkill" && taskkill);
}

bool SuppressMainWindow(const std::wstring& state) {
    const std::wstring hold = Env(L"TAV_TEST_HOLD_UNTIL");
    if (Env(L"TAV_TEST_NO_WINDOW") != L"1" && hold.empty()) return false;
    // The line is written before the wait, so a test can see that the program got this far and
    // only then create the file.
    AppendLine(Env(L"TAV_TEST_DIALOG_LOG"), L"window|" + OneLine(state));
    while (!hold.empty() && GetFileAttributesW(hold.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(50);
    return true;
}

namespace {

void Hold(const std::wstring& what) {
    AppendLine(Env(L"TAV_TEST_DIALOG_LOG"), L"hold|" + what);
    const std::wstring until = Env(L"TAV_TEST_HOLD_UNTIL");
    while (until.empty() || GetFileAttributesW(until.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(100);
}

} // namespace

void HoldBeforeStep(int step) {
    if (Env(L"TAV_TEST_HOLD_BEFORE_STEP") == std::to_wstring(step)) Hold(std::to_wstring(step));
}

void HoldAt(const std::wstring& point) {
    if (Env(L"TAV_TEST_HOLD_AT") == point) Hold(point);
}

std::optional<size_t> HoldAfterFiles() {
    const std::wstring at = Env(L"TAV_TEST_HOLD_AT");
    if (at.rfind(L"files:", 0) != 0) return std::nullopt;
    try {
        return static_cast<size_t>(std::stoul(at.substr(6)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void AfterTemporaryCopy(const std::wstring& copy) {
    const std::wstring other = Env(L"TAV_TEST_REPLACE_COPY");
    // FALSE lets the copy overwrite the existing file.
    if (!other.empty()) CopyFileW(other.c_str(), copy.c_str(), FALSE);
}

std::optional<unsigned long long> FreeBytesOverride() {
    const std::wstring bytes = Env(L"TAV_TEST_FREE_BYTES");
    if (bytes.empty()) return std::nullopt;
    try {
        return std::stoull(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool FirstPaint() {
    const std::wstring file = Env(L"TAV_TEST_FIRST_PAINT");
    if (file.empty()) return false;
    AppendLine(file, SinceProcessStart());
    return true;
}

} // namespace tav::testhooks
