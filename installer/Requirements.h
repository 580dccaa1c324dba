#pragma once
// What the package asks of the machine (MIN_WINDOWS), checked before anything is written.
#include <cstdint>

#include "shared/ProgramEnd.h"

namespace installer {

struct TWindowsVersion {
    uint32_t Major = 0, Minor = 0, Build = 0;
};

// The version Windows really runs (compatibility shims make GetVersionEx lie).
TWindowsVersion RunningWindows();
// Goes on when the machine meets the package's requirements; otherwise says why (a console line
// in silent mode, else a dialog) and ends with kStatusSystemNotSupported.
tav::shared::TProgramEnd CheckRequirements();

} // namespace installer
