#include "uninstaller/RunningApplication.h"

#include "shared/RunningApplication.h"
#include "uninstaller/MainUnit.h"
#include "utilities/Paths.h"

namespace uninstaller {
namespace {

// The executable file name the instances run under: ExeLocation's; none when that file is
// missing (an installation without it has nothing left to run).
std::wstring ApplicationExeName() {
    if (!tav::FileExists(State().AppOptions.ExeLocation)) return {};
    return tav::ExtractFileName(State().AppOptions.ExeLocation);
}

} // namespace

bool AppRunning() { return tav::shared::FindRunningInstance(ApplicationExeName(), State().FoundProcess); }

void Navigation_TerminateClick() { State().FoundProcess.KillProcess(); }

std::optional<tav::TProcess> EndEveryInstance() { return tav::shared::EndEveryInstance(ApplicationExeName()); }

} // namespace uninstaller
