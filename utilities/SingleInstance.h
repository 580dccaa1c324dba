#pragma once
// A named marker derived from the executable's path: one running copy per path.
#include <string>

namespace tav {

std::wstring InstanceName();
// Exposed for tests: the name for a given executable path.
std::wstring InstanceNameFor(const std::wstring& exePath);
bool AnotherInstanceRunning();

} // namespace tav
