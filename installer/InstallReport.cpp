#include "installer/MainUnit.h"

namespace installer {

// Replaced by the report writer.
bool WriteInstallReport(const std::wstring&) { return false; }

} // namespace installer
