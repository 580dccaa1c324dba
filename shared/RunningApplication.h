#pragma once
// The running instances of the application: the installer's processes page and both programs'
// Terminate find them, the silent uninstall ends them all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "utilities/Processes.h"

namespace tav::shared {

// Every running process of the executable file `exeName` (a name without folder), in snapshot
// order: the snapshot's module name equals it exactly, letter case included. None for an empty name.
std::vector<TProcess> RunningInstances(const std::wstring& exeName);
// The first of them into `found` (untouched when none runs); whether there was one.
bool FindRunningInstance(const std::wstring& exeName, TProcess& found);
// Ends every running instance as Terminate ends one and waits for them, ten seconds at most all
// together; an instance still running afterwards, if any.
std::optional<TProcess> EndEveryInstance(const std::wstring& exeName);
// The same for the instances `which` picks.
std::optional<TProcess> EndEveryInstance(const std::wstring& exeName, const std::function<bool(const TProcess&)>& which);

} // namespace tav::shared
