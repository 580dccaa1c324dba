#include "uninstaller/RunningApplication.h"

#include <windows.h>

#include "base/UniqueHandle.h"
#include "shared/RunLog.h"
#include "uninstaller/MainUnit.h"
#include "utilities/Paths.h"

namespace uninstaller {
namespace {

// How long the ended instances are waited for, all together.
constexpr ULONGLONG kEndWait = 10000;

} // namespace

std::vector<tav::TProcess> RunningInstances() {
    std::vector<tav::TProcess> found;
    if (!tav::FileExists(State().AppOptions.ExeLocation)) return found;
    const std::wstring name = tav::ExtractFileName(State().AppOptions.ExeLocation);
    if (name.empty()) return found;
    for (auto& p : tav::GetProcesses())
        if (p.Module == name) found.push_back(std::move(p));
    return found;
}

std::optional<tav::TProcess> EndEveryInstance() {
    const std::vector<tav::TProcess> running = RunningInstances();
    if (running.empty()) return std::nullopt;
    std::vector<base::UniqueKernelHandle> ends;
    for (const auto& p : running) {
        // Opened before the kill: an id that was ended may come back as another process's.
        ends.emplace_back(OpenProcess(SYNCHRONIZE, FALSE, p.PID));
        tav::shared::LogLine(L"ending the running application: " + p.Module + L", process " + std::to_wstring(p.PID));
        p.KillProcess();
    }
    const ULONGLONG deadline = GetTickCount64() + kEndWait;
    for (const auto& end : ends) {
        const ULONGLONG now = GetTickCount64();
        if (end) WaitForSingleObject(end.get(), now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    }
    const std::vector<tav::TProcess> left = RunningInstances();
    if (left.empty()) return std::nullopt;
    return left.front();
}

} // namespace uninstaller
