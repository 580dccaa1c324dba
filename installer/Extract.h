#pragma once
// "-extract <FOLDER>": the package's payload written into a folder for an administrator to look
// at, through the archive checks of an install, and nothing else: no record, no shortcuts, no
// report, no manifest, no uninstaller, no state of the installer's own.
#include "shared/ProgramEnd.h"

namespace installer {

// When "-extract" was given (and "-help" was not): extracts and asks for the end with the
// run's status; otherwise carries on. Before the earlier installation is looked for: an
// extraction has nothing to do with it.
[[nodiscard]] tav::shared::TProgramEnd ExtractIfAsked();

} // namespace installer
