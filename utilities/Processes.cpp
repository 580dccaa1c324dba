#include "utilities/Processes.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <stdexcept>

#include "base/ComPtr.h"
#include "base/UniqueHandle.h"
#include "utilities/Paths.h"
#include "utilities/TestHooks.h"

namespace tav {
namespace {

// The capacity counts characters. On success the call sets size to the path's length without the
// terminating null, so the resize cuts the buffer to exactly the path. A path that does not fit
// makes the call fail and gives an empty result.
std::wstring MainModulePath(HANDLE process, DWORD capacity) {
    std::wstring buf(capacity, L'\0');
    DWORD size = capacity;
    if (!QueryFullProcessImageNameW(process, 0, buf.data(), &size)) return {};
    buf.resize(size);
    return buf;
}

// Reads the command line from the process's parameter block; neither program needs it, so a
// failure anywhere simply leaves it empty.
std::wstring ReadCommandLine(HANDLE process) {
    using QueryFn = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    if (!query) return {};
    PROCESS_BASIC_INFORMATION pbi{};
    if (query(process, ProcessBasicInformation, &pbi, sizeof pbi, nullptr) != 0 || !pbi.PebBaseAddress)
        return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS params{};
    // The pointers found here are addresses in the other process's memory, so each step needs its
    // own copy: first the PEB, then the parameter block it points to, then the characters.
    if (!ReadProcessMemory(process, pbi.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &params, sizeof params, nullptr))
        return {};
    // Length counts bytes, so 26 bytes give 13 characters. Longer command lines are cut to their
    // first 4096 characters.
    size_t chars = std::min<size_t>(params.CommandLine.Length / sizeof(wchar_t), 4096);
    std::wstring cmd(chars, L'\0');
    if (chars && !ReadProcessMemory(process, params.CommandLine.Buffer, cmd.data(), chars * sizeof(wchar_t), nullptr))
        return {};
    return cmd;
}

// Returns once taskkill is started, hidden, without waiting for it, so the target may still be
// running afterwards. PID 1234 with force gives the parameters /PID "1234" /F.
void RunTaskkill(uint32_t pid, bool force) {
    std::wstring params = L"/PID \"" + std::to_wstring(pid) + L"\"" + (force ? L" /F" : L"");
    ShellRun(SystemProgramPath(L"taskkill.exe"), false, params, false, L"");
}

std::vector<std::wstring> Arguments() { return SplitCommandLine(GetCommandLineW()); }

} // namespace

// Double quotes group and are dropped; nothing escapes them. The C runtime's rules would read the
// quote after a trailing backslash ("C:\Program Files\Foo\") as a literal one and swallow the
// arguments after it; users type that backslash, and ArgumentsPassedOn writes it for a restart.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> args;
    size_t at = 0;
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (at < line.size()) {
        while (at < line.size() && blank(line[at])) ++at;
        // Without this check, trailing blanks would add an empty argument.
        if (at == line.size()) break;
        std::wstring arg;
        bool quoted = false;
        for (; at < line.size() && (quoted || !blank(line[at])); ++at) {
            if (line[at] == L'"')
                quoted = !quoted;
            else
                arg += line[at];
        }
        // An argument written as "" is kept as an empty string, so later arguments keep their
        // positions.
        args.push_back(arg);
    }
    return args;
}

void TProcess::CloseProcess() const { RunTaskkill(PID, false); }
void TProcess::KillProcess() const { RunTaskkill(PID, true); }

HICON TProcess::GetIcon() const {
    if (!FileExists(FileName)) return nullptr;
    SHFILEINFOW info{};
    // The icon is created for the caller, who has to release it with DestroyIcon.
    if (!SHGetFileInfoW(FileName.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON)) return nullptr;
    return info.hIcon;
}

std::vector<TProcess> GetProcesses() {
    std::vector<TProcess> list;
    base::UniqueFile snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap) return list;
    PROCESSENTRY32W e{};
    // Process32FirstW fails unless dwSize is set beforehand.
    e.dwSize = sizeof e;
    for (BOOL ok = Process32FirstW(snap.get(), &e); ok; ok = Process32NextW(snap.get(), &e)) {
        TProcess p;
        p.Module = e.szExeFile;
        p.PID = e.th32ProcessID;
        p.ParentPID = e.th32ParentProcessID;
        p.Modules = e.th32ModuleID;
        p.Threads = e.cntThreads;
        p.Priority = e.pcPriClassBase;
        p.Flags = e.dwFlags;
        // Opening fails for processes this one may not query. They still enter the list with the
        // snapshot's data, while FileName and Command stay empty.
        base::UniqueKernelHandle h(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, e.th32ProcessID));
        if (h) {
            p.FileName = MainModulePath(h.get(), MAX_PATH);
            p.Command = ReadCommandLine(h.get());
        }
        list.push_back(std::move(p));
    }
    return list;
}

void ShellRun(const std::wstring& file, bool show, const std::wstring& parameters,
              bool asAdministrator, const std::wstring& directory) {
    // Dropping the returned handle does not end the started program.
    ShellStart(file, show, parameters, asAdministrator, directory);
}

base::UniqueKernelHandle ShellStart(const std::wstring& file, bool show, const std::wstring& parameters,
                                        bool asAdministrator, const std::wstring& directory) {
    const wchar_t* verb = asAdministrator ? L"runas" : L"open";
    if (testhooks::InterceptShellRun(verb, file, parameters, directory, show)) return {};
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOCLOSEPROCESS makes the call fill hProcess, which must then be closed.
    // SEE_MASK_NOASYNC makes it finish its work before returning, which matters when the calling
    // thread has no message loop or ends soon after.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = verb;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = show ? SW_SHOWNORMAL : SW_HIDE;
    if (!ShellExecuteExW(&info)) return {};
    // hProcess can be null although the call succeeded, for instance when a document opens in a
    // program that is already running.
    return base::UniqueKernelHandle(info.hProcess);
}

base::UniqueKernelHandle StartWithOwnConsole(const std::wstring& file, const std::wstring& parameters,
                                                 const std::wstring& directory) {
    if (testhooks::InterceptShellRun(L"open", file, parameters, directory, true)) return {};
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The child receives these handles only if they are inheritable; the flag stays set on them
    // afterwards. A process without a console may have null or invalid ones, which are skipped.
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    // CreateProcessW may write into the command line, so it gets a modifiable buffer. The quoted
    // file comes first because programs expect their own name as the first argument.
    std::wstring commandLine = L"\"" + file + L"\" " + parameters;
    PROCESS_INFORMATION pi{};
    // A process group of its own: the program outlives this one, and a terminal that closes when
    // this one ends (Ctrl+C, a closed window, a hang-up) must not end it halfway.
    if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &si, &pi))
        return {};
    // The thread handle is not used but has to be closed; closing it does not stop the thread.
    const base::UniqueKernelHandle thread(pi.hThread);
    return base::UniqueKernelHandle(pi.hProcess);
}

// Blocks without a time limit. Exit codes above 0x7FFFFFFF come out negative: 0xC0000005 becomes
// -1073741819.
int WaitForExitStatus(HANDLE process) {
    DWORD code = 1;
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) return 1;
    return static_cast<int>(code);
}

bool IsAdministrator() {
    if (auto forced = testhooks::IsAdministratorOverride()) return *forced;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                                  0, 0, 0, &admins))
        return false;
    BOOL member = FALSE;
    // A null token means the caller's own. Only an enabled group counts, so an administrator
    // running without elevation under UAC gets false.
    if (!CheckTokenMembership(nullptr, admins, &member)) member = FALSE;
    FreeSid(admins);
    return member != FALSE;
}

int ParamCount() { return static_cast<int>(Arguments().size()) - 1; }

std::wstring ParamText(int n) {
    auto args = Arguments();
    if (n < 0 || n >= static_cast<int>(args.size())) return {};
    // Index 0 gives the full path of the executable, not the name typed on the command line. A
    // leading slash becomes a dash, so /s and -s look the same to callers.
    std::wstring t = n == 0 ? ExecutablePath() : args[static_cast<size_t>(n)];
    if (!t.empty() && t[0] == L'/') t[0] = L'-';
    return t;
}

HRESULT CreateShortcut(const std::wstring& target, const std::wstring& linkFile,
                       const std::wstring& description, const std::wstring& arguments) {
    const base::ComScope com;
    base::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())))
        throw std::runtime_error("The shell-link object could not be created");
    link->SetArguments(arguments.c_str());
    link->SetDescription(description.c_str());
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(ExtractFileDir(target).c_str());
    base::ComPtr<IPersistFile> file;
    const HRESULT asFile = link->QueryInterface(IID_IPersistFile, file.put());
    if (FAILED(asFile)) return asFile;
    return file->Save(linkFile.c_str(), FALSE);
}

std::wstring ExecutablePath() {
    // Windows paths have at most 32767 characters, so this buffer also holds the terminating null.
    std::wstring buf(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    buf.resize(n);
    return buf;
}

std::wstring SystemProgramPath(const std::wstring& fileName) {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, and the folder was not filled in.
    if (n == 0 || n >= MAX_PATH) return {};
    return IncludeTrailingPathDelimiter(std::wstring(folder, n)) + fileName;
}

std::wstring ParamStr(int n) {
    auto args = Arguments();
    if (n < 0 || n >= static_cast<int>(args.size())) return {};
    return n == 0 ? ExecutablePath() : args[static_cast<size_t>(n)];
}

} // namespace tav
