#pragma once
// A silent uninstall has nobody to press Terminate All: it ends the running application itself.
#include <optional>
#include <vector>

#include "utilities/Processes.h"

namespace uninstaller {

// Every running instance of the installed application, in snapshot order: a process whose
// executable file name is exactly that of ExeLocation (none when that file is missing).
std::vector<tav::TProcess> RunningInstances();
// Ends every running instance of the application as Terminate All ends one, and waits for them
// (bounded); an instance still running afterwards, if any.
std::optional<tav::TProcess> EndEveryInstance();

} // namespace uninstaller
