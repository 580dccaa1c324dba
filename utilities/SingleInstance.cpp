#include "utilities/SingleInstance.h"

#include <windows.h>

#include "utilities/Processes.h"
#include "utilities/TextFunctions.h"

namespace tav {

std::wstring InstanceNameFor(const std::wstring& exePath) {
    std::wstring name = ReplaceAll(exePath, L".", L"_", false);
    name = ReplaceAll(name, L"\\", L"_", false);
    name = ReplaceAll(name, L":", L"", false);
    if (name.size() > 100) name = name.substr(name.size() - 100);
    return name;
}

std::wstring InstanceName() {
    static const std::wstring name = InstanceNameFor(ExecutablePath());
    return name;
}

bool AnotherInstanceRunning() {
    // The handle is never closed: the marker must live as long as this process.
    HANDLE marker = CreateSemaphoreW(nullptr, 0, 1, InstanceName().c_str());
    return marker != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace tav
