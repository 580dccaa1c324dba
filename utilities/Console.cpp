/*
 * Lets a window program write text lines to the console it was started from, or to a redirected
 * output. QuickOutput is the usual way in: it connects on first use if ConsoleCalled agrees, then
 * WriteLine picks the handle and the encoding. All calls share gConsole, which has no lock, and
 * Describe turns its contents into one line for a log.
 */
#include "utilities/Console.h"

#include <windows.h>
#include <tlhelp32.h>

#include "base/UniqueHandle.h"
#include "utilities/Processes.h"
#include "utilities/TextFunctions.h"
#include "utilities/Paths.h"

namespace tav {
namespace {

// The process-wide attachment, and what the attaching and the last failed write answered (for
// the run's log: 0 or the Windows error).
struct ConsoleState {
    // Records that connecting was done, not that it succeeded: Connect sets it whatever
    // AttachConsole answered, so later lines do not try again.
    bool Connected = false;
    bool AttachTried = false;
    DWORD AttachError = 0;
    // Holds the last failure; a later successful write does not clear it.
    DWORD WriteError = 0;
};
ConsoleState gConsole;
constexpr wchar_t kHandedOn[] = L"TAVREN_CONSOLE_HANDED_ON";

bool HandedOn() {
    wchar_t mark[2] = {};
    // On success the result is the length without the terminator, so 1 means exactly one
    // character. An unset variable gives 0, and a longer value such as "10" gives the size needed,
    // 3.
    return GetEnvironmentVariableW(kHandedOn, mark, 2) == 1 && mark[0] == L'1';
}

const wchar_t* KindOf(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return L"none";
    DWORD mode = 0;
    // Asked before the file type, because a console also counts as a character device there.
    if (GetConsoleMode(h, &mode)) return L"a console";
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK: return L"a file";
    case FILE_TYPE_PIPE: return L"a pipe";
    case FILE_TYPE_CHAR: return L"a character device";
    default: return L"unknown";
    }
}

// Where console lines go: an inherited redirection (a pipe or file given to us) when there is
// one, else the attached console's screen buffer.
HANDLE OutputHandle() {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) return h;
    static base::UniqueFile conout;
    // Opened on first need and kept for later lines; a failed open is tried again on the next
    // call.
    if (!conout)
        conout.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
    return conout.get();
}

void WriteLine(const std::wstring& text) {
    HANDLE out = OutputHandle();
    if (!out || out == INVALID_HANDLE_VALUE) return;
    std::wstring line = text + L"\r\n";
    DWORD written = 0, mode = 0;
    // Success means a real console, which takes UTF-16 directly. WriteConsoleW fails on files and
    // pipes, so those get converted bytes below.
    if (GetConsoleMode(out, &mode)) {
        if (!WriteConsoleW(out, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr))
            gConsole.WriteError = GetLastError();
        return;
    }
    // Redirected: write the console's code page, as a console program would.
    UINT cp = GetConsoleOutputCP();
    // There is no console code page without a console, so the system's OEM page stands in.
    if (cp == 0) cp = CP_OEMCP;
    // The first call only measures and the second fills. The length is passed explicitly, so no
    // terminator is written: "Hi" with its line end gives 4 bytes.
    int n = WideCharToMultiByte(cp, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(cp, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
    if (!WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) gConsole.WriteError = GetLastError();
}

} // namespace

std::wstring sysconsole::GetParentProcessName() {
    base::UniqueFile snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap) return {};
    PROCESSENTRY32W e{};
    // Process32FirstW fails unless the size is filled in first.
    e.dwSize = sizeof e;
    const DWORD self = GetCurrentProcessId();
    for (BOOL ok = Process32FirstW(snap.get(), &e); ok; ok = Process32NextW(snap.get(), &e)) {
        // The snapshot is searched for this process's own entry, since that is what holds the
        // parent's id. An empty result means the parent could not be found, opened or named.
        if (e.th32ProcessID != self) continue;
        base::UniqueKernelHandle parent(
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, e.th32ParentProcessID));
        if (!parent) return {};
        std::wstring buf(4096, L'\0');
        DWORD size = 4096;
        if (!QueryFullProcessImageNameW(parent.get(), 0, buf.data(), &size)) return {};
        // The call has replaced size with the length really written, without the terminator.
        buf.resize(size);
        return buf;
    }
    return {};
}

bool sysconsole::ConsoleCalled() {
    // Lower case first, because the comparisons below are exact. If the parent is unknown, the
    // name is empty and only the mark decides.
    std::wstring name = ExtractFileName(LowerCase(GetParentProcessName()));
    return name == L"cmd.exe" || name == L"powershell.exe" || HandedOn();
}

// A child process inherits the environment as it is at its start, so the mark has to be set before
// then.
void sysconsole::HandOn() { SetEnvironmentVariableW(kHandedOn, L"1"); }

// True only for the call that did the connecting; false means either already connected or not
// started from a console. With force the parent is not asked about.
bool sysconsole::Connect(bool force) {
    if (gConsole.Connected) return false;
    if (!force && !ConsoleCalled()) return false;
    gConsole.AttachTried = true;
    gConsole.AttachError = AttachConsole(ATTACH_PARENT_PROCESS) ? 0 : GetLastError();
    gConsole.Connected = true;
    return true;
}

void sysconsole::Disconnect() {
    // With the flag cleared, a later QuickOutput may connect again.
    gConsole.Connected = false;
    FreeConsole();
}

void sysconsole::QuickOutput(const std::wstring& text) {
    if (gConsole.Connected || Connect(false)) WriteLine(text);
}

bool sysconsole::Connected() { return gConsole.Connected; }

std::wstring sysconsole::Describe() {
    const std::wstring parent = ExtractFileName(GetParentProcessName());
    std::wstring text = L"parent " + (parent.empty() ? std::wstring(L"unknown") : parent) +
                        L"; handed on: " + (HandedOn() ? L"yes" : L"no");
    // Access denied is the answer of a process that already has a console: under Wine a window
    // program started from a console program shares its console.
    const DWORD attach = gConsole.AttachError;
    // Left out when no attempt was made; the initial error of 0 would otherwise read as
    // "attached".
    if (gConsole.AttachTried)
        text += attach == 0                     ? L"; attached"
                : attach == ERROR_ACCESS_DENIED ? L"; already had a console"
                                                : L"; attaching failed (error " + std::to_wstring(attach) + L")";
    text += std::wstring(L"; standard output: ") + KindOf(GetStdHandle(STD_OUTPUT_HANDLE));
    if (gConsole.WriteError) text += L"; a write failed (error " + std::to_wstring(gConsole.WriteError) + L")";
    return text;
}

} // namespace tav
