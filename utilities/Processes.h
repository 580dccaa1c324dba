#pragma once
// Processes, shell execution, elevation, the command line and shortcut files.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/UniqueHandle.h"

namespace tav {

struct TProcess {
    std::wstring Module;    // file name as the snapshot gives it
    std::wstring FileName;  // full path; empty when the process cannot be opened
    std::wstring Command;   // command line; empty when it cannot be read
    uint32_t PID = 0;
    uint32_t ParentPID = 0;
    uint32_t Modules = 0;
    uint32_t Threads = 0;
    int32_t Priority = 0;
    uint32_t Flags = 0;

    void CloseProcess() const;  // asks politely through "taskkill"
    void KillProcess() const;   // forced end through "taskkill /F"
    HICON GetIcon() const;      // owned by the caller; nullptr when the file is missing
};

std::vector<TProcess> GetProcesses();
void ShellRun(const std::wstring& file, bool show, const std::wstring& parameters,
              bool asAdministrator, const std::wstring& directory);
// ShellRun that hands back the started process, for a caller that waits for it and takes its
// status; empty when nothing was started, GetLastError() then telling why (ERROR_CANCELLED for a
// declined elevation prompt; ERROR_SUCCESS when a test run only logs starts).
base::UniqueKernelHandle ShellStart(const std::wstring& file, bool show, const std::wstring& parameters,
                                        bool asAdministrator, const std::wstring& directory);
// Starts a program with this process's standard handles, so that its console lines go where this
// process's go, in a process group of its own (it outlives the terminal's signals to this one);
// logged like ShellRun. Empty when nothing was started.
base::UniqueKernelHandle StartWithOwnConsole(const std::wstring& file, const std::wstring& parameters,
                                                 const std::wstring& directory);
// Waits for a started process and gives its exit status (1 when it cannot be read).
int WaitForExitStatus(HANDLE process);
bool IsAdministrator();
int ParamCount();
std::wstring ParamText(int n);
// The result of saving the link; throws std::runtime_error when the shell-link object cannot be
// created.
HRESULT CreateShortcut(const std::wstring& target, const std::wstring& linkFile,
                       const std::wstring& description, const std::wstring& arguments);

// The arguments of a command line, the program's name first: blanks separate them, double quotes
// group blanks into one and are dropped; a backslash is an ordinary character.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line);
// Argument N exactly as given (no "/" rule); empty when there is none.
std::wstring ParamStr(int n);

// Full path of the running executable.
std::wstring ExecutablePath();

// Full path of a program of the system folder ("cmd.exe", "taskkill.exe"). A bare name would be
// looked for in the starting program's folder and the working folder first, where anyone may
// have put a program of that name.
std::wstring SystemProgramPath(const std::wstring& fileName);

} // namespace tav
