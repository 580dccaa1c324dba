#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/UniqueHandle.h"
#include "uninstaller/MainUnit.h"
#include "shared/PhaseTimes.h"
#include "shared/RunLog.h"
#include "utilities/Console.h"
#include "utilities/FolderPath.h"
#include "utilities/LongPath.h"
#include "utilities/Paths.h"
#include "utilities/Processes.h"
#include "utilities/TestHooks.h"
#include "utilities/TextFunctions.h"

// The uninstaller started from the install folder cannot delete that folder while it runs, so it
// continues from a copy in the temporary folder. In silent mode the process the user started
// waits for the copy's result and ends with it; the copy then waits for that process to end and
// removes its executable and the folder.

namespace uninstaller {
namespace {

std::wstring TemporaryCopyPath() { return tav::ExpandEnvironment(L"%TEMP%\\") + L"uninstaller_temp.exe"; }

bool SameBytes(HANDLE a, HANDLE b) {
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!GetFileSizeEx(a, &sizeA) || !GetFileSizeEx(b, &sizeB) || sizeA.QuadPart != sizeB.QuadPart) return false;
    std::vector<char> bytesA(1 << 16), bytesB(1 << 16);
    for (;;) {
        DWORD gotA = 0, gotB = 0;
        if (!ReadFile(a, bytesA.data(), static_cast<DWORD>(bytesA.size()), &gotA, nullptr) ||
            !ReadFile(b, bytesB.data(), static_cast<DWORD>(bytesB.size()), &gotB, nullptr) || gotA != gotB ||
            std::memcmp(bytesA.data(), bytesB.data(), gotA) != 0)
            return false;
        if (gotA == 0) return true;
    }
}

// The temporary folder is the user's: between the copy and its start another program there could
// put its own file under the copy's name, and an elevated uninstall would run that with full
// rights. The copy is held open, shared for reading only (while held it can be neither written,
// moved nor replaced), and started only when it holds this executable's bytes.
base::UniqueFile HoldVerifiedCopy(const std::wstring& copy) {
    base::UniqueFile held(CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    const base::UniqueFile self(CreateFileW(tav::LongPathForm(tav::ExecutablePath()).c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!held || !self || !SameBytes(held.get(), self.get())) return {};
    return held;
}

// The results a copy hands to the launcher that waits for it, each an event named after the
// launcher's process id; a status not listed arrives as a failure.
struct TResultEvent {
    int Status;
    const wchar_t* Suffix;
};
constexpr TResultEvent kResults[] = {
    {0, L".Succeeded"},
    {tav::shared::kStatusFailed, L".Failed"},
    {tav::shared::kStatusAnotherInstallRunning, L".AnotherRunning"},
    {tav::shared::kStatusApplicationInUse, L".InUse"},
};

std::wstring ResultEventName(DWORD launcher, int status) {
    const wchar_t* suffix = L".Failed";
    for (const TResultEvent& result : kResults)
        if (result.Status == status) suffix = result.Suffix;
    return L"Local\\TavrenUninstaller." + std::to_wstring(launcher) + suffix;
}

// The processes this one descends from, nearest first: the copy's launcher may be its parent, or,
// after an elevated restart, its grandparent. Only the snapshot's own entries: the full process
// list also opens every process to read its path and command line, which costs a server round
// trip or more per process under Wine.
std::vector<DWORD> AncestorIds() {
    std::unordered_map<DWORD, DWORD> parentOf;
    const base::UniqueFile snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap) return {};
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32FirstW(snap.get(), &e); ok; ok = Process32NextW(snap.get(), &e))
        parentOf[e.th32ProcessID] = e.th32ParentProcessID;
    std::vector<DWORD> chain;
    for (DWORD id = GetCurrentProcessId(); chain.size() < 3;) {
        const auto it = parentOf.find(id);
        if (it == parentOf.end() || it->second == 0 || it->second == GetCurrentProcessId()) break;
        id = it->second;
        chain.push_back(id);
    }
    return chain;
}

// The nearest ancestor that waits for this copy's result (it made the result events), or 0.
DWORD WaitingLauncher() {
    for (const DWORD id : AncestorIds()) {
        const base::UniqueKernelHandle event(OpenEventW(SYNCHRONIZE, FALSE, ResultEventName(id, 0).c_str()));
        if (event) return id;
    }
    return 0;
}

// Starts the copy and waits for its result: the event it sets before its last clean-up, or its end.
int RunCopyAndWait(const std::wstring& copy, const std::wstring& params, const std::wstring& folder) {
    std::vector<base::UniqueKernelHandle> events;
    std::vector<HANDLE> waits;
    for (const TResultEvent& result : kResults) {
        events.emplace_back(CreateEventW(nullptr, TRUE, FALSE, ResultEventName(GetCurrentProcessId(), result.Status).c_str()));
        waits.push_back(events.back().get());
    }
    if (tav::sysconsole::ConsoleCalled()) tav::sysconsole::HandOn();
    const base::UniqueKernelHandle child = tav::StartWithOwnConsole(copy, params, folder);
    if (!child) {
        const DWORD error = GetLastError();
        if (error == ERROR_SUCCESS) return 0;  // a test run that only logs starts
        // Nothing was uninstalled: a caller that reads the status must not take this for success.
        tav::shared::LogFailure(L"the uninstaller's copy could not be started", copy, error);
        (void)EndWithError(tav::shared::Said(tav::texts::TText::UCopyNotStarted, {copy}));
        return tav::shared::kStatusFailed;
    }
    tav::shared::MarkPhase(L"copy started");
    waits.push_back(child.get());
    const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
    if (woken - WAIT_OBJECT_0 < std::size(kResults)) return kResults[woken - WAIT_OBJECT_0].Status;
    return tav::WaitForExitStatus(child.get());
}

} // namespace

bool RunningAsTemporaryCopy() {
    const auto running = tav::FolderPath::FromSystem(tav::ExecutablePath());
    const auto copy = tav::FolderPath::FromSystem(TemporaryCopyPath());
    return running && copy && *running == *copy;
}

TProgramEnd RelaunchFromTemp() {
    if (!InInstallFolder(tav::ExecutablePath())) return TProgramEnd::GoOn();
    const std::wstring copy = TemporaryCopyPath();
    const std::wstring temp = tav::ExtractFileDir(copy) + L"\\";
    if (tav::FileExists(copy)) DeleteFileW(copy.c_str());
    if (!CopyFileW(tav::LongPathForm(tav::ExecutablePath()).c_str(), copy.c_str(), TRUE)) {
        tav::shared::LogFailure(L"the uninstaller could not copy itself", copy, GetLastError());
        (void)EndWithError(tav::shared::Said(tav::texts::TText::UCopyNotMade, {copy}));
        return TProgramEnd::EndNow(1);
    }
    tav::testhooks::AfterTemporaryCopy(copy);
    const base::UniqueFile held = HoldVerifiedCopy(copy);
    if (!held) {
        tav::shared::LogFailure(L"the uninstaller's copy was changed before it could start", copy, 0);
        DeleteFileW(copy.c_str());
        (void)EndWithError(tav::shared::Said(tav::texts::TText::UCopyChanged, {copy}));
        return TProgramEnd::EndNow(1);
    }
    tav::shared::MarkPhase(L"copied to temp");
    const std::wstring params = L"-ad -r \"" + State().ReportPath + L"\" " + tav::shared::ArgumentsPassedOn();
    tav::shared::LogLine(L"continuing from a copy: " + copy + L" " + params);
    if (tav::shared::SilentRequested()) return TProgramEnd::EndNow(RunCopyAndWait(copy, params, temp));
    tav::ShellRun(copy, true, params, false, temp);
    Sleep(500);
    return TProgramEnd::EndNow();
}

bool LauncherWaits() { return WaitingLauncher() != 0; }

bool HandResultToLauncher(int status) {
    const DWORD launcher = WaitingLauncher();
    if (!launcher) return false;
    const base::UniqueKernelHandle event(
        OpenEventW(EVENT_MODIFY_STATE, FALSE, ResultEventName(launcher, status).c_str()));
    return event && SetEvent(event.get());
}

// The copy could run before a process that started it has ended, and that process's executable
// in the install folder would then survive the uninstall. After an elevated restart the process
// from the install folder is the grandparent, so the whole chain is looked at.
void WaitForLauncherInInstallFolder() {
    for (const DWORD id : AncestorIds()) {
        base::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        if (!process) continue;
        wchar_t path[MAX_PATH * 4];
        DWORD size = MAX_PATH * 4;
        if (QueryFullProcessImageNameW(process.get(), 0, path, &size) &&
            InInstallFolder(std::wstring(path, size)))
            WaitForSingleObject(process.get(), 10000);
    }
}

} // namespace uninstaller
