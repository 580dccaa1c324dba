#include "uninstaller/Registrations.h"

#include <windows.h>

#include <vector>

#include "uninstaller/MainUnit.h"
#include "shared/AppRegistrations.h"
#include "shared/InstallManifest.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"

namespace uninstaller {
namespace {

using tav::shared::TRegistration;

// The report's hive as the record removal reads it: an unknown name is the current user's.
std::wstring Hive() {
    return tav::shared::RecordHive(State().AppOptions.RegistryHIVE) == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE"
                                                                                           : L"HKEY_CURRENT_USER";
}

// The manifest's lines, or none when there is no readable manifest of this application.
std::vector<std::wstring> ListedLines() {
    const auto& folder = State().AppOptions.Folders.Install;
    tav::TInstallManifest manifest;
    if (!folder || !tav::ReadInstallManifest(folder->WithDelimiter() + tav::kInstallManifestName, manifest) ||
        manifest.AppName != State().AppOptions.Id())
        return {};
    return manifest.Registrations;
}

} // namespace

std::wstring RefusedRegistrations() {
    for (const auto& line : ListedLines()) {
        const auto r = tav::shared::ParseRegistrationLine(line);
        if (!r) return line;
        if (std::wstring refused = tav::shared::RefusedRegistration(*r, State().AppOptions.Id(),
                                                                    *State().AppOptions.Folders.Install, Hive());
            !refused.empty())
            return refused;
    }
    return {};
}

bool RemoveRegistrations() {
    std::vector<TRegistration> removed;
    bool ok = true;
    for (const auto& line : ListedLines()) {
        const auto r = tav::shared::ParseRegistrationLine(line);
        if (!r) continue;  // refused with the report already
        const tav::FolderPath& folder = *State().AppOptions.Folders.Install;
        if (r->Kind == tav::shared::TRegistrationKind::Protocol &&
            tav::shared::ProtocolOfAnotherApplication(r->Hive, r->Name, folder)) {
            ConsoleLine(L"(!) The link protocol " + r->Name + L" starts another application by now and is kept");
            continue;
        }
        if (tav::shared::UndoRegistration(*r, folder)) {
            tav::shared::LogLine(L"registration removed: " + line);
            removed.push_back(*r);
            continue;
        }
        tav::shared::LogFailure(L"the registration could not be removed", line, GetLastError());
        ok = false;
    }
    tav::shared::AnnounceRegistrations(removed);
    return ok;
}

} // namespace uninstaller
