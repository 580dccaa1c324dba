#include "installer/MainUnit.h"

namespace installer {

// Earlier installations are looked for once the registry layer is in; until then none is found.
void DetectPreviousInstall() { PreviousInstall.Exists = false; }

} // namespace installer
