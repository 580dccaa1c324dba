#include "installer/MainUnit.h"
#include "shared/InstallReport.h"
#include "utilities/Paths.h"

#include <system_error>

namespace installer {

bool WriteInstallReport(const tav::FolderPath& folder) {
    tav::TInstallReport r;
    r.InstallerVersion = State().InstallerVersion;
    r.ReportVersion = State().ReportVersion;
    r.AppName = State().AppOptions.AppName;
    r.AppId = State().AppOptions.AppId;
    r.PublisherFolder = State().AppOptions.PublisherFolder;
    r.InstallPath = InstallPathText();
    r.AppDataPath = State().AppOptions.AppDataPath;
    r.ExeLocation = State().AppOptions.ExeLocation();
    r.CreateStartMenu = State().InstallOptions.CreateStartMenu;
    r.CreateDesktop = State().InstallOptions.CreateDesktop;
    r.SharedShortcuts = State().InstallOptions.InstallPick == TInstallPick::AllUser;
    r.Options = {State().InstallOptions.Option1, State().InstallOptions.Option2, State().InstallOptions.Option3};
    r.Extensions = {State().InstallOptions.Extension1, State().InstallOptions.Extension2,
                    State().InstallOptions.Extension3};
    r.HasEULA = State().InstallOptions.HasEULA;
    r.UserInstall = State().InstallOptions.InstallPick == TInstallPick::User;
    r.RegistryRecord = State().InstallOptions.RegistryRecord;
    r.RegistryHIVE = State().InstallOptions.RegistryHIVE;
    try {
        tav::WriteInstallReportFile(folder.WithDelimiter() + tav::InstallReportName, r);
    } catch (const std::system_error& e) {
        SetLastError(static_cast<DWORD>(e.code().value()));
        return false;
    }
    return true;
}

} // namespace installer
