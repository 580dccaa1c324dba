#pragma once
// An update replaces the earlier version: what the earlier installation listed in its manifest
// and this one does not place goes, and so does a shortcut this install does not make. All of
// it is kept aside through the rollback, so a failed or killed update puts it back.
#include <optional>
#include <string>
#include <vector>

#include "shared/InstallManifest.h"

namespace installer {

struct TEarlierInstall {
    // The earlier installation's manifest, read before this install's replaced it.
    std::optional<tav::TInstallManifest> Manifest;
    // Its folders that this install lacks: they go once it is committed, when empty.
    std::vector<std::wstring> DroppedFolders;
};

// Before the new manifest is written over it: the earlier installation's manifest in the install
// folder, when it is this application's (State().EarlierManifest). Nothing when there is none.
void RememberEarlierInstall();
// After everything of this install is placed (the manifest then lists all of it): the earlier
// version's files that this one lacks are kept aside. A manifest naming any place that is not
// plainly inside the install folder, or a link on the way, removes nothing (said on the console).
// False when the rollback could not keep a file.
bool RemoveDroppedFiles();
// An update that does not make a shortcut keeps the earlier one aside. False when it could not.
bool RemoveUnwantedShortcuts();
// Once the install is committed: the earlier version's folders that this one lacks, when empty.
void RemoveDroppedFolders();

} // namespace installer
