#pragma once
// Whether the install folder's drive holds the package, asked before anything is written.
#include <cstdint>
#include <optional>

#include "utilities/FolderPath.h"

namespace installer {

// What the install will place there at most: every payload file and the uninstaller, each
// rounded up to whole clusters, and a margin for the report, the manifest and the journal.
uint64_t BytesNeeded();
// Free bytes of the drive that holds `folder`, asked of its nearest folder that exists; none
// when the system cannot tell.
std::optional<uint64_t> FreeBytesFor(const tav::FolderPath& folder);
// False when the drive is too full: said why on the console and in the log, Failed set, nothing
// written.
bool CheckDiskSpace(const tav::FolderPath& folder);
// The window's message for it, once its install has ended (its timer stopped).
void TellDiskFull();
// The install was refused for want of disk space.
bool DiskWasFull();

} // namespace installer
