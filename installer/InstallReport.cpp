/*
 * Gathers the installer's global options into one report and writes it to the given folder under
 * the name tav::InstallReportName.
 */
#include "installer/MainUnit.h"
#include "utilities/InstallReport.h"
#include "utilities/Paths.h"

#include <system_error>

namespace installer {

bool WriteInstallReport(const tav::FolderPath& folder) {
    tav::TInstallReport r;
    r.InstallerVersion = InstallerVersion;
    r.ReportVersion = ReportVersion;
    r.AppName = AppOptions.AppName;
    r.InstallPath = InstallPathText();
    r.AppDataPath = AppOptions.AppDataPath;
    r.ExeLocation = AppOptions.ExeLocation();
    r.CreateStartMenu = InstallOptions.CreateStartMenu;
    r.CreateDesktop = InstallOptions.CreateDesktop;
    r.Options = {InstallOptions.Option1, InstallOptions.Option2, InstallOptions.Option3};
    r.Extensions = {InstallOptions.Extension1, InstallOptions.Extension2, InstallOptions.Extension3};
    r.HasEULA = InstallOptions.HasEULA;
    r.UserInstall = InstallOptions.InstallPick == TInstallPick::User;
    r.RegistryRecord = InstallOptions.RegistryRecord;
    r.RegistryHIVE = InstallOptions.RegistryHIVE;
    try {
        tav::WriteInstallReportFile(folder.WithDelimiter() + tav::InstallReportName, r);
    } catch (const std::system_error& e) {
        // Turns the exception into the Windows way of reporting: the caller gets false and can
        // read the code with GetLastError. Nothing may run between this call and the return that
        // could overwrite it. Exceptions of other types pass through to the caller.
        SetLastError(static_cast<DWORD>(e.code().value()));
        return false;
    }
    return true;
}

} // namespace installer
