#pragma once
// The file types, link protocols and PATH entry the package asks for (AppRegistrations.h): made
// in step 4, each listed in the manifest and the journal before it is made.
namespace installer {

// False, with the failure said and `Failed` set, when one could not be made.
bool MakeRegistrations();
// After a successful update: what the earlier version registered and this one does not goes.
void RemoveOutdatedRegistrations();

} // namespace installer
