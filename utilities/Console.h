#pragma once
// Writing progress lines into the console of the command interpreter that started a window
// program. Class operations only; the one piece of state is the process-wide attachment flag.
#include <string>

namespace tav {

class sysconsole {
public:
    sysconsole() = delete;
    static bool ConsoleCalled();
    static std::wstring GetParentProcessName();
    static bool Connect(bool force);
    static void Disconnect();
    static void QuickOutput(const std::wstring& text);
    static bool Connected();
};

} // namespace tav
