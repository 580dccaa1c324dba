#pragma once
// The one check of a whole install report before the uninstall removes anything. A report lies
// in a folder its user may be able to write while the uninstaller runs elevated, so every value
// that names something to remove must name what this application's installer made, and nothing
// else.
#include <string>

#include "utilities/InstallReport.h"

namespace uninstaller {

// Empty when the report, as written, may be acted on; otherwise the first refused value as
// "key=value", for the console line and the Fail page.
std::wstring RefusedReportValue(const tav::TInstallReport& report);

} // namespace uninstaller
