#pragma once
// Writing progress lines into the console of the command interpreter that started a window
// program. Class operations only; the one piece of state is the process-wide attachment flag.
#include <string>

namespace tav {

class sysconsole {
public:
    sysconsole() = delete;
    // The parent is a command interpreter, or a process of these programs that was started
    // from one handed its console on (see HandOn).
    static bool ConsoleCalled();
    // Marks this process's environment before it starts a program that is to write into the same
    // console (the uninstaller's copy, an elevated restart): that program then counts as started
    // from a console.
    static void HandOn();
    static std::wstring GetParentProcessName();
    static bool Connect(bool force);
    static void Disconnect();
    static void QuickOutput(const std::wstring& text);
    static bool Connected();
    // The decision and what came of it (parent, hand-on mark, attachment, output, write errors),
    // for the run's log.
    static std::wstring Describe();
};

} // namespace tav
