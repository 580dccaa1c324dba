#pragma once
// The installer's one question about a folder it is given: may this application live there?
// Asked where a folder enters (command line, settings page, the earlier record) and once more
// before step 1 writes anything.
#include <string>

#include "utilities/FolderPath.h"

namespace installer {

// Why the folder cannot hold this installation, for the log; empty when it can. A folder the
// uninstaller would refuse, or one that holds another application's report or manifest.
std::wstring RefusedInstallFolder(const tav::FolderPath& folder);

} // namespace installer
