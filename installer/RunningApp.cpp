#include "installer/RunningApp.h"

#include "installer/MainUnit.h"
#include "shared/RunLog.h"
#include "shared/RunningApplication.h"

namespace installer {
namespace {

bool FApplicationWasInUse = false;

} // namespace

bool EndApplicationInInstallFolder() {
    const TInstallerState& state = State();
    if (!state.InstallOptions.CanBeRun || !state.InstallOptions.InstallPath) return true;
    const tav::FolderPath folder = state.InstallOptions.InstallPath->Folder;
    // An instance of that name elsewhere holds none of the files replaced here; one whose path
    // cannot be read cannot be ended by this user either.
    const auto inFolder = [&folder](const tav::TProcess& p) {
        const auto path = p.FileName.empty() ? std::nullopt : tav::FolderPath::FromSystem(p.FileName);
        return path && folder.Contains(*path);
    };
    const std::optional<tav::TProcess> survivor = tav::shared::EndEveryInstance(state.AppOptions.ExeOfPath, inFolder);
    if (!survivor) return true;
    FApplicationWasInUse = true;
    State().Failed = true;
    ConsoleLine(L"<!> Error: The application " + state.AppOptions.AppName + L" is running from " + folder.Text() +
                L" (" + survivor->Module + L", process " + std::to_wstring(survivor->PID) +
                L") and could not be ended, so nothing was installed");
    return false;
}

bool ApplicationWasInUse() { return FApplicationWasInUse; }

} // namespace installer
