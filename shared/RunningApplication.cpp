/*
 * Finds processes by module name and ends them as a batch. EndEveryInstance kills all the chosen
 * ones before it waits for the first, then takes a second snapshot; its answer rests on that
 * snapshot, not on how the kills or waits went.
 */
#include "shared/RunningApplication.h"

#include <windows.h>

#include "base/UniqueHandle.h"
#include "shared/RunLog.h"

namespace tav::shared {
namespace {

// How long the ended instances are waited for, all together.
constexpr ULONGLONG kEndWait = 10000;

} // namespace

std::vector<TProcess> RunningInstances(const std::wstring& exeName) {
    std::vector<TProcess> found;
    if (exeName.empty()) return found;
    for (auto& p : GetProcesses())
        if (p.Module == exeName) found.push_back(std::move(p));
    return found;
}

bool FindRunningInstance(const std::wstring& exeName, TProcess& found) {
    std::vector<TProcess> running = RunningInstances(exeName);
    if (running.empty()) return false;
    found = std::move(running.front());
    return true;
}

std::optional<TProcess> EndEveryInstance(const std::wstring& exeName) {
    return EndEveryInstance(exeName, [](const TProcess&) { return true; });
}

// `which` is asked about both snapshots, so it must judge a process the same way each time.
std::optional<TProcess> EndEveryInstance(const std::wstring& exeName, const std::function<bool(const TProcess&)>& which) {
    std::vector<TProcess> running = RunningInstances(exeName);
    std::erase_if(running, [&which](const TProcess& p) { return !which(p); });
    if (running.empty()) return std::nullopt;
    std::vector<base::UniqueKernelHandle> ends;
    for (const auto& p : running) {
        // Opened before the kill: an id that was ended may come back as another process's.
        ends.emplace_back(OpenProcess(SYNCHRONIZE, FALSE, p.PID));
        LogLine(L"ending the running application: " + p.Module + L", process " + std::to_wstring(p.PID));
        p.KillProcess();
    }
    const ULONGLONG deadline = GetTickCount64() + kEndWait;
    for (const auto& end : ends) {
        const ULONGLONG now = GetTickCount64();
        // All waits share one deadline: if the first instance takes 7 of the 10 seconds, the
        // others have 3 left. Past the deadline the wait is 0, since the unsigned subtraction
        // would wrap round. An instance that could not be opened is not waited for.
        if (end) WaitForSingleObject(end.get(), now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    }
    std::vector<TProcess> left = RunningInstances(exeName);
    std::erase_if(left, [&which](const TProcess& p) { return !which(p); });
    if (left.empty()) return std::nullopt;
    return left.front();
}

} // namespace tav::shared
