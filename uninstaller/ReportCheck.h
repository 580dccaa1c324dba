#pragma once
// The one check of a whole install report before the uninstall removes anything. A report lies
// in a folder its user may be able to write while the uninstaller runs elevated, so every value
// that names something to remove must name what this application's installer made, and nothing
// else.
#include <optional>
#include <string>

#include "utilities/FolderPath.h"
#include "shared/InstallReport.h"

namespace uninstaller {

// The report's folders in the one form every check and deletion uses; none for a folder the
// report leaves empty or names with no absolute form.
struct TReportFolders {
    std::optional<tav::FolderPath> Install;
    std::optional<tav::FolderPath> Data;
};
// Where the report enters: its folders normalised, once.
TReportFolders FoldersOf(const tav::TInstallReport& report);

// Empty when the report, as written, may be acted on; otherwise the first refused value as
// "key=value", for the console line and the Fail page. `folders` are the report's (FoldersOf).
std::wstring RefusedReportValue(const tav::TInstallReport& report, const TReportFolders& folders);

// The installation whose folder the data folder is, holds or lies in: this one's own (`install`)
// or any named by an uninstall record of either hive, in either view. Its description, for the
// console line; empty when there is none and the data folder may go.
std::wstring InstallationAtDataFolder(const tav::FolderPath& data, const std::optional<tav::FolderPath>& install);

} // namespace uninstaller
