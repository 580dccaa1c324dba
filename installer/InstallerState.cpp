#include "installer/InstallerState.h"

#include "installer/MainUnit.h"

namespace installer {

TInstallerState& State() {
    static TInstallerState state;
    return state;
}

void ResetState() { State() = TInstallerState{}; }

const tav::FolderPath& InstallFolder() { return State().InstallOptions.InstallPath->Folder; }

void ChooseDefaultInstallFolder() {
    TInstallOptions& options = State().InstallOptions;
    if (options.InstallPath) return;
    options.InstallPath =
        options.InstallPick == TInstallPick::AllUser ? options.InstallPathAll : options.InstallPathUser;
}

bool CloseMainWindow() {
    TInstallView* view = State().View;
    if (!view || !view->IsVisible()) return false;
    view->CloseFromInstaller();
    return true;
}

} // namespace installer
