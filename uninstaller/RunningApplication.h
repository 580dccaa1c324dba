#pragma once
// A silent uninstall has nobody to press Terminate All: it ends the running application itself.
#include <optional>

#include "utilities/Processes.h"

namespace uninstaller {

// Ends every running instance of the installed application as Terminate All ends one, and waits
// for them (bounded); an instance still running afterwards, if any.
std::optional<tav::TProcess> EndEveryInstance();

} // namespace uninstaller
