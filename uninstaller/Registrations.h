#pragma once
// The file types, link protocols and PATH entry the manifest lists (shared/AppRegistrations.h).
#include <string>

namespace uninstaller {

// Empty when every registration the manifest lists is the application's own (or there is no
// manifest to read: the steps say so); otherwise the refused line. Checked with the report.
std::wstring RefusedRegistrations();
// Takes back what the manifest lists; false, with the failure said, when something stays.
bool RemoveRegistrations();

} // namespace uninstaller
