/*
 * Appends time-stamped lines to the file named on the command line and carries that file on to
 * further processes. StartRunLog has to come first: it sets the path in gLog, and until then
 * Logging() is false and LogLine drops its text. The failure and step helpers only build a line
 * and hand it to LogLine, which writes through Append. The first write that fails goes to
 * ReportUnwritable, whose flag in gLog silences the rest of the run and makes ArgumentsPassedOn
 * leave the option out.
 */
#include "shared/RunLog.h"

#include <windows.h>

#include <cwchar>

#include "base/UniqueHandle.h"
#include "shared/MessageDialog.h"
#include "shared/PhaseTimes.h"
#include "shared/ProgramCommandLine.h"
#include "shared/ProgramConsole.h"
#include "utilities/Console.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"
#include "utilities/Utf8.h"

namespace tav::shared {
namespace {

struct TRunLog {
    std::wstring Path;     // absolute; empty when no usable log was asked for
    bool Broken = false;   // a write failed: nothing more is tried
};
TRunLog gLog;

// Each break becomes one blank, so a CR LF pair leaves two: "a\r\nb" turns into "a  b". Without
// this, one event could spread over lines that carry no stamp.
std::wstring OneLine(std::wstring text) {
    for (auto& c : text)
        if (c == L'\r' || c == L'\n') c = L' ';
    return text;
}

std::wstring Quoted(const std::wstring& arg) {
    return arg.find(L' ') == std::wstring::npos ? arg : L"\"" + arg + L"\"";
}

// On the console that started the program, else in a dialog; a silent run without a console
// has nowhere to say it. Only at start-up does a dialog come up: later, in the window, a modal
// dialog would let the install's timer run the next step inside the one still running.
void ReportUnwritable(const std::wstring& file, const std::wstring& why, bool startingUp) {
    // Set before anything is shown, so that a line logged while the message is up is dropped
    // instead of failing and being reported again.
    gLog.Broken = true;
    const std::wstring text = L"The log file cannot be written: " + file + L" (" + why + L")";
    if (sysconsole::ConsoleCalled())
        sysconsole::QuickOutput(L"<!> Error: " + text);
    else if (startingUp && !SilentRequested())
        ShowMessageDialog(Said(texts::TText::DialogError), {text, texts::Text(texts::TText::LogUnwritableText, {file, why})},
                          TDialogButtons::Ok);
}

// 0, or the Windows error that kept the line out of the file.
DWORD Append(const std::wstring& text) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    // The date and time take 23 characters and a ten-digit process id with its brackets and blanks
    // 14 more, so 64 leaves room.
    wchar_t stamp[64];
    std::swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds, GetCurrentProcessId());
    // The line end is added after OneLine has run; inside its argument it would be turned into
    // blanks.
    const std::string line = WideToUtf8(stamp + OneLine(text) + L"\r\n");
    // One write per line to a handle opened for appending: lines of two processes never mix.
    const base::UniqueFile file(CreateFileW(LongPathForm(gLog.Path).c_str(), FILE_APPEND_DATA,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    DWORD written = 0;
    // The error is read before `file` goes out of scope, so closing the handle cannot change it.
    if (!WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) return GetLastError();
    // A short write counts as success for WriteFile and leaves no error code, so one is supplied
    // here.
    return written == line.size() ? 0 : ERROR_WRITE_FAULT;
}

// The position of the first "-log" that is an option and not itself the value of an earlier one.
// Arguments count from 1, which leaves 0 free to mean none.
int LogOption() {
    const int count = ParamCount();
    for (int i = 1; i <= count; ++i)
        if (ParamText(i) == L"-log" && !IsLogValue(i)) return i;
    return 0;
}

} // namespace

void StartRunLog(const std::wstring& program) {
    const int at = LogOption();
    if (at == 0) return;
    const std::wstring given = ParamStr(at + 1);
    gLog.Path = NormalisePath(given);
    // The path stays empty in this case, which alone keeps Logging() false for the rest of the
    // run.
    if (gLog.Path.empty()) {
        ReportUnwritable(given.empty() ? L"(none given)" : given, L"not an absolute path", true);
        return;
    }
    if (const DWORD error = Append(program + L", started as: " + GetCommandLineW()))
        ReportUnwritable(gLog.Path, ErrorText(error), true);
}

bool Logging() { return !gLog.Path.empty() && !gLog.Broken; }

void LogLine(const std::wstring& text) {
    if (!Logging()) return;
    if (const DWORD error = Append(text)) ReportUnwritable(gLog.Path, ErrorText(error), false);
}

// An empty place and a zero error are left out with their punctuation. With "copy", "C:\x" and 5,
// an English system gives "failed: copy: C:\x (Windows error 5: Access is denied.)".
void LogFailure(const std::wstring& what, const std::wstring& place, unsigned long error) {
    std::wstring line = L"failed: " + what;
    if (!place.empty()) line += L": " + place;
    if (error != 0) line += L" (Windows error " + std::to_wstring(error) + L": " + ErrorText(error) + L")";
    LogLine(line);
}

void LogError(unsigned long error) {
    if (error != 0) LogLine(L"Windows error " + std::to_wstring(error) + L": " + ErrorText(error));
}

std::wstring ErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    // The system allocates the text, hence the LocalFree below. Inserts are ignored because some
    // messages hold placeholders such as %1 and no arguments are passed for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : L"unknown error";
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return OneLine(text);
}

// The step runs exactly once whether or not a log is kept. If it throws, the closing mark and the
// result line are both skipped.
bool RunLoggedStep(int number, const wchar_t* name, const std::function<bool()>& step) {
    const std::wstring label = L"step " + std::to_wstring(number);
    MarkPhase((label + L" begun").c_str());
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const bool done = step();
    QueryPerformanceCounter(&end);
    MarkPhase(label.c_str());
    wchar_t ms[32];
    // Ticks times 1000 over ticks per second: 25000 ticks at 10000000 per second make 2.5 ms.
    std::swprintf(ms, 32, L"%.1f ms", static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                                           static_cast<double>(frequency.QuadPart));
    LogLine(label + L" " + name + (done ? L": done in " : L": failed after ") + ms);
    return done;
}

std::wstring ArgumentsPassedOn() {
    std::wstring out;
    const int count = ParamCount();
    for (int i = 1; i <= count; ++i) {
        std::wstring arg = ParamText(i);
        if (arg == L"-log" && !IsLogValue(i)) {
            // Steps over the value before the check, so that option and value are replaced or
            // dropped together; a value left behind would reach the new process as an argument of
            // its own. With C:\work as the current folder, "-silent -log a.txt" becomes "-silent
            // -log C:\work\a.txt".
            ++i;
            if (!Logging()) continue;
            arg = L"-log " + Quoted(gLog.Path);
        } else {
            arg = Quoted(arg);
        }
        if (!out.empty()) out += L" ";
        out += arg;
    }
    return out;
}

// Arguments count from 1 here and from 0 in the list. The lower bound is tested first because 0 -
// 1 would turn into a huge size_t.
bool IsLogValue(int i) { return i >= 1 && IsLogValueAt(ProgramArguments(), static_cast<size_t>(i - 1)); }

} // namespace tav::shared
