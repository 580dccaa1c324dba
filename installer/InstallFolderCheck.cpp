#include "installer/InstallFolderCheck.h"

#include "installer/MainUnit.h"
#include "shared/InstallFolder.h"

namespace installer {

std::wstring RefusedInstallFolder(const tav::FolderPath& folder) {
    const tav::shared::TFolderVerdict verdict = tav::shared::JudgeInstallFolder(folder);
    if (verdict != tav::shared::TFolderVerdict::Usable)
        return folder.Text() + L" is " + tav::shared::VerdictText(verdict);
    // Two applications in one folder overwrite each other's report: neither could be removed.
    if (const std::wstring other = tav::shared::OtherApplicationIn(folder, State().AppOptions.AppId); !other.empty())
        return folder.Text() + L" holds another application's installation (" + other + L")";
    return {};
}

} // namespace installer
