/*
 * Registers the file types, link protocols and PATH entry the package asks for, and removes those
 * of the earlier version that are no longer wanted. Each registration is also written as a line of
 * text, the form in which the manifest, the rollback journal and the earlier version's list name
 * it. MakeRegistrations has to run first: RemoveOutdatedRegistrations keeps what the manifest
 * lists by then.
 */
#include "installer/Registrations.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "installer/MainUnit.h"
#include "installer/PackageConfig.h"
#include "shared/AppRegistrations.h"
#include "shared/RunLog.h"
#include "utilities/RegistrationNames.h"
#include "utilities/Utf8.h"

namespace installer {
namespace {

using tav::shared::TRegistration;
using tav::shared::TRegistrationKind;

// The description stays outside TRegistration, so it is no part of the manifest line: changing it
// alone does not make a registration count as new.
struct TWanted {
    TRegistration Registration;
    std::wstring Description;  // a file type's
};

std::wstring Hive() { return State().InstallOptions.RegistryHIVE; }

// Collects what the package asks for without touching the system; empty settings are skipped.
std::vector<TWanted> WantedRegistrations() {
    const auto& package = BuiltPackage();
    std::vector<TWanted> wanted;
    for (const auto& fileType : package.FileTypes) {
        if (fileType.empty()) continue;
        const std::wstring text = tav::Utf8ToWide(fileType);
        // ".abc|Abc file" gives the extension ".abc" and the description "Abc file". Without a
        // bar, find returns npos and npos + 1 wraps to 0, so the whole text serves as both.
        const std::wstring extension = text.substr(0, text.find(L'|'));
        wanted.push_back({{TRegistrationKind::FileType, Hive(), extension,
                           tav::ProgIdOf(State().AppOptions.AppId, extension)},
                          text.substr(text.find(L'|') + 1)});
    }
    for (const auto& protocol : package.Protocols)
        if (!protocol.empty())
            wanted.push_back({{TRegistrationKind::Protocol, Hive(), tav::Utf8ToWide(protocol), {}}, {}});
    if (!package.AddToPath.empty()) {
        std::wstring relative = tav::Utf8ToWide(package.AddToPath);
        std::replace(relative.begin(), relative.end(), L'/', L'\\');
        // "." stands for the install folder itself. When Child yields no folder for the relative
        // path, no PATH entry is asked for.
        const auto folder = relative == L"." ? std::optional(InstallFolder()) : InstallFolder().Child(relative);
        if (folder) wanted.push_back({{TRegistrationKind::PathEntry, Hive(), folder->Text(), {}}, {}});
    }
    return wanted;
}

bool Listed(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Marks the whole install as failed and returns false, so that a caller can report and leave in
// one statement.
bool Failure(const std::wstring& why) {
    State().Failed = true;
    ConsoleLine(L"<!> Error: " + why);
    tav::shared::LogError(GetLastError());
    return false;
}

} // namespace

bool MakeRegistrations() {
    const std::wstring manifest = InstallFolder().WithDelimiter() + tav::kInstallManifestName;
    const std::wstring exe = State().AppOptions.ExeLocation();
    std::vector<TRegistration> made;
    for (const auto& [r, description] : WantedRegistrations()) {
        const std::wstring line = tav::shared::RegistrationLine(r);
        // The comparison is by exact text, so a changed hive, name or folder makes it a new
        // registration.
        const bool earlier = Listed(State().EarlierRegistrations, line);
        // A protocol name belongs to whoever registered it first; this install takes no other's.
        if (r.Kind == TRegistrationKind::Protocol &&
            tav::shared::ProtocolOfAnotherApplication(r.Hive, r.Name, InstallFolder())) {
            ConsoleLine(L"(!) The link protocol " + r.Name + L" belongs to another application and is left to it");
            continue;
        }
        // An entry PATH has already is somebody's: it is neither added twice nor later removed.
        const bool inPath = r.Kind == TRegistrationKind::PathEntry &&
                            tav::shared::PathHoldsEntry(r.Hive, *tav::FolderPath::FromSystem(r.Name));
        if (inPath && !earlier) {
            ConsoleLine(L"(!) PATH holds " + r.Name + L" already and stays as it is");
            continue;
        }
        // The manifest is written before the system is changed, so that a run cut short still
        // leaves a record of what it was about to register.
        State().Manifest.Registrations.push_back(line);
        if (!tav::WriteInstallManifest(manifest, State().Manifest))
            return Failure(L"The install manifest could not be written: " + manifest);
        // Here the entry is the earlier version's own: it is listed again so that it is kept, but
        // there is nothing to make or to roll back.
        if (inPath) continue;
        // What the earlier version made stays on a rollback; a PATH entry reaching here is new either way.
        if ((!earlier || r.Kind == TRegistrationKind::PathEntry) && !State().Rollback.WillRegister(line))
            return Failure(L"The install journal could not be written");
        // Added before the attempt, so that the announcement after a refusal covers this one too,
        // in case part of it was made.
        made.push_back(r);
        if (!tav::shared::MakeRegistration(r, exe, description)) {
            tav::shared::AnnounceRegistrations(made);
            return Failure(L"Windows refused the registration " + line);
        }
        tav::shared::LogLine(L"registered: " + line);
    }
    tav::shared::AnnounceRegistrations(made);
    return true;
}

// Relies on the manifest already holding this version's lines; run earlier, it would take
// registrations still wanted for outdated ones. A failed removal is logged and the loop goes on.
void RemoveOutdatedRegistrations() {
    std::vector<TRegistration> removed;
    for (const auto& line : State().EarlierRegistrations) {
        if (Listed(State().Manifest.Registrations, line)) continue;
        // A line that cannot be parsed gives no registration and is left alone like a refused one.
        const auto r = tav::shared::ParseRegistrationLine(line);
        // The earlier manifest lay in the install folder: only what is the application's own goes.
        if (!r || !tav::shared::RefusedRegistration(*r, State().AppOptions.AppId, InstallFolder(), Hive()).empty()) {
            tav::shared::LogLine(L"an earlier registration not the application's own is left alone: " + line);
            continue;
        }
        if (tav::shared::UndoRegistration(*r, InstallFolder())) tav::shared::LogLine(L"registration removed: " + line);
        else tav::shared::LogFailure(L"the earlier registration could not be removed", line, GetLastError());
        removed.push_back(*r);
    }
    tav::shared::AnnounceRegistrations(removed);
}

} // namespace installer
