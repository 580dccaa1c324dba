#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "uninstaller/MainUnit.h"
#include "uninstaller/Registrations.h"
#include "uninstaller/ReportCheck.h"
#include "uninstaller/RunningApplication.h"
#include "shared/ApplicationLock.h"
#include "shared/PhaseTimes.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"
#include "utilities/TestHooks.h"
#include "shared/ShortcutOwner.h"
#include "utilities/TextFunctions.h"

namespace uninstaller {
namespace {

// The folder is looked up only for a shortcut the installation made. The common folders are
// named only by an all-users report (the report check refuses them otherwise).
void DeleteShortcut(bool wanted, tav::shared::TShortcutFolder folder) {
    if (!wanted) return;
    const std::wstring link =
        tav::shared::ShortcutPath(folder, State().AppOptions.AppName, State().AppOptions.SharedShortcuts);
    if (!tav::FileExists(link)) return;
    // A shortcut of the same name may be another application's by now (one of the same short name).
    if (State().AppOptions.Folders.Install &&
        tav::shared::ShortcutOfAnotherApplication(link, *State().AppOptions.Folders.Install)) {
        tav::shared::LogLine(L"shortcut kept, it starts another application: " + link);
        return;
    }
    if (DeleteFileW(link.c_str())) tav::shared::LogLine(L"shortcut removed: " + link);
    else tav::shared::LogFailure(L"the shortcut could not be removed", link, GetLastError());
}

// Only the first failure of an uninstall is told: the later ones follow from it.
void Fail(const tav::shared::TSaid& why) {
    if (State().Failed) return;
    State().Failed = true;
    State().Failure = why.English;
    State().FailureShown = why.Shown;
    ConsoleLine(L"<!> Error: " + why.English);
}

using tav::shared::Said;
using tav::texts::TText;

// The steps that use it run only once the check has found the folder usable.
const tav::FolderPath& InstallFolder() { return *State().AppOptions.Folders.Install; }

std::wstring ManifestPath() { return InstallFolder().WithDelimiter() + tav::kInstallManifestName; }

// What a later run needs, the list of programs to start it and the uninstaller to know what to
// remove, in the order it goes: as long as the uninstaller is there, so are the report and the
// manifest, and a run killed at any point can be finished by the next.
const wchar_t* const kLastToGo[] = {tav::shared::UninstallerName, tav::kInstallManifestName, tav::InstallReportName};

// Manifest entries name files as the installer wrote them; Windows ignores the letter case.
bool SameEntry(const std::wstring& entry, const wchar_t* name) { return tav::LowerCase(entry) == tav::LowerCase(name); }

bool GoesLast(const std::wstring& entry) {
    return std::any_of(std::begin(kLastToGo), std::end(kLastToGo), [&](const wchar_t* name) { return SameEntry(entry, name); });
}

// Read once per manifest: the last files go after it is gone.
bool ReadManifest() {
    auto& state = State();
    if (state.Manifest && state.ManifestReadFrom == ManifestPath()) return true;
    state.Manifest.reset();
    state.ManifestReadFrom = ManifestPath();
    tav::TInstallManifest manifest;
    if (tav::ReadInstallManifest(state.ManifestReadFrom, manifest) && manifest.AppName == state.AppOptions.Id())
        state.Manifest = manifest;
    tav::shared::MarkPhase(L"manifest read");
    if (!State().Manifest)
        Fail(Said(TText::UFailManifestUnread, {ManifestPath()}));
    return State().Manifest.has_value();
}

bool Removed(tav::TDeleteResult result) {
    switch (result) {
    case tav::TDeleteResult::Deleted:
    case tav::TDeleteResult::Missing: return true;
    case tav::TDeleteResult::Linked:
        Fail(Said(TText::UFailLinkInFolder, {State().AppOptions.InstallPath}));
        return false;
    case tav::TDeleteResult::Unlisted:
        Fail(Said(TText::UFailManifestOutside, {ManifestPath()}));
        return false;
    default: Fail(Said(TText::UFailFolderUnusable, {State().AppOptions.InstallPath})); return false;
    }
}

std::vector<std::wstring> InstalledFiles() {
    std::vector<std::wstring> files;
    for (const auto& f : State().Manifest->Files)
        if (!GoesLast(f)) files.push_back(f);
    return files;
}

// An earlier uninstall that was killed leaves part of the files; so does a user who deleted some.
void SayWhatIsGoneAlready(const std::vector<std::wstring>& files) {
    size_t gone = 0;
    for (const auto& f : files)
        if (!tav::FileExists(InstallFolder().WithDelimiter() + f)) ++gone;
    if (gone == 0) return;
    tav::shared::LogLine(std::to_wstring(gone) + L" of the " + std::to_wstring(files.size()) +
                         L" installed files were gone already");
    ConsoleLine(L"(!) Part of the installation was removed before (by an uninstall that did not finish, or by "
                L"hand): the rest is removed now");
}

// Everything the manifest lists but what goes last, and the folders that became empty.
bool DeleteInstalledFiles(const std::vector<std::wstring>& files) {
    return Removed(tav::DeleteListedEntries(InstallFolder(), files, State().Manifest->Folders));
}

// Only what the installation placed goes, whoever made the folder: the manifest says what that
// is. Without it nothing of the folder is deleted; the folder itself goes when it is empty.
bool DeleteInstallFolder() {
    if (!InstallFolder().IsFolder()) {
        if (tav::DeleteFolderTree(InstallFolder()) == tav::TDeleteResult::Missing) return true;
        Fail(Said(TText::UFailFolderUnusable, {State().AppOptions.InstallPath}));
        return false;
    }
    if (!ReadManifest()) return false;
    const std::vector<std::wstring> files = InstalledFiles();
    SayWhatIsGoneAlready(files);
    // A test may hold the uninstall after the first files, to end it there as a crash would.
    if (const auto n = tav::testhooks::HoldAfterFiles(); n && *n < files.size()) {
        if (!Removed(tav::DeleteListedEntries(InstallFolder(), {files.begin(), files.begin() + *n}, {}))) return false;
        tav::testhooks::HoldAt(L"files:" + std::to_wstring(*n));
    }
    if (!DeleteInstalledFiles(files)) return false;
    tav::shared::LogLine(L"the manifest's entries removed from the install folder: " + State().AppOptions.InstallPath +
                         L" (the uninstaller, the report and the manifest go last)");
    return true;
}

// The uninstaller, the manifest and the report, in that order, then the folders that are empty
// and the install folder itself.
bool RemoveLastFiles() {
    if (!State().AppOptions.Folders.Install || !InstallFolder().IsFolder()) return true;
    if (!ReadManifest()) return false;
    for (const wchar_t* name : kLastToGo) {
        const auto listed = std::find_if(State().Manifest->Files.begin(), State().Manifest->Files.end(),
                                         [name](const std::wstring& f) { return SameEntry(f, name); });
        if (listed == State().Manifest->Files.end()) continue;
        const std::wstring file = InstallFolder().WithDelimiter() + *listed;
        if (!Removed(tav::DeleteListedEntries(InstallFolder(), {*listed}, {}))) return false;
        if (tav::FileExists(file)) {
            Fail(Said(TText::UFailLastFile, {file}));
            return false;
        }
    }
    if (!Removed(tav::DeleteListedEntries(InstallFolder(), {}, State().Manifest->Folders))) return false;
    tav::shared::LogLine(L"the uninstaller, the report and the manifest removed: " + State().AppOptions.InstallPath);
    return true;
}

// The publisher's folder goes once nothing is left in it, when it held this installation's folder
// or its data folder (a link in its place is left alone): an uninstall leaves no empty folder of
// the publisher behind.
void RemoveEmptyPublisherFolder(bool dataFolderRemoved) {
    const auto& folders = State().AppOptions.Folders;
    const auto publisher = folders.Data ? folders.Data->Parent() : std::nullopt;
    if (!publisher) return;
    const auto installParent = folders.Install ? folders.Install->Parent() : std::nullopt;
    if (!dataFolderRemoved && !(installParent && *installParent == *publisher)) return;
    const std::wstring path = publisher->LongForm();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    if (RemoveDirectoryW(path.c_str())) tav::shared::LogLine(L"the publisher's folder, empty now, removed: " + publisher->Text());
}

// After the record: the files a later run would need go last. A launcher in the install folder
// that waits for the result runs from Uninstall.exe; they go once it has ended.
bool StepRemoveRecords() {
    if (State().AppOptions.Folders.Install && !RemoveRegistrations()) {
        Fail(Said(TText::UFailRegistrations));
        return false;
    }
    RemoveRegistryRecord();
    if (tav::shared::RecordExists(State().AppOptions.RegistryHIVE, State().AppOptions.RegistryRecord)) {
        Fail(Said(TText::UFailRecord, {State().AppOptions.RegistryHIVE + L"\\" + State().AppOptions.RegistryRecord}));
        return false;
    }
    tav::testhooks::HoldAt(L"record");
    if (LauncherWaits()) return true;
    if (!RemoveLastFiles()) return false;
    RemoveEmptyPublisherFolder(State().DataFolderRemoved);
    return true;
}

// The data folder goes whole, but never through a link on its way down from the maker's folder.
bool DeleteDataFolder() {
    const tav::FolderPath& folder = *State().AppOptions.Folders.Data;
    const std::wstring& data = folder.Text();
    if (!folder.IsFolder()) return true;
    // Another application's installation (a package whose short name is another's full name) is
    // not this one's data: it stays, and the uninstall of this one still succeeds.
    if (const std::wstring installation = InstallationAtDataFolder(folder, State().AppOptions.Folders.Install);
        !installation.empty()) {
        ConsoleLine(L"(!) The data folder was kept, because it is or holds or lies in " + installation + L": " + data);
        tav::shared::LogLine(L"the data folder kept: it is or holds or lies in " + installation + L": " + data);
        return true;
    }
    const auto maker = folder.Parent();
    if (!maker || tav::LinkOnTheWay(*maker, folder)) {
        Fail(Said(TText::UFailDataLink, {data}));
        return false;
    }
    const tav::TDeleteResult r = tav::DeleteFolderTree(folder);
    if (r == tav::TDeleteResult::Deleted) {
        tav::shared::LogLine(L"the data folder removed: " + data);
        State().DataFolderRemoved = true;
    }
    if (r == tav::TDeleteResult::Deleted || r == tav::TDeleteResult::Missing) return true;
    Fail(Said(TText::UFailDataUnusable, {data}));
    return false;
}

// The whole report is checked once, before the first step removes anything; a report that fails
// removes nothing at all, shortcuts and record included.
bool ReportAccepted() {
    if (!State().AppOptions.Checked) {
        State().AppOptions.Checked = true;
        State().AppOptions.Refused = RefusedReportValue(State().AppOptions, State().AppOptions.Folders);
        if (!State().AppOptions.Refused.empty())
            Fail(Said(TText::UFailReportRefused, {State().AppOptions.Refused}));
        // The manifest names what goes besides files: a line that is not the application's own refuses it all.
        else if (State().AppOptions.Folders.Install && !(State().AppOptions.Refused = RefusedRegistrations()).empty())
            Fail(Said(TText::UFailManifestRefused, {State().AppOptions.Refused}));
    }
    return State().AppOptions.Refused.empty();
}

bool StepDeleteFolders() {
    if (State().AppOptions.Folders.Install && !DeleteInstallFolder()) return false;
    return !State().AppOptions.RemoveProgramData || !State().AppOptions.Folders.Data || DeleteDataFolder();
}

} // namespace

// Subkeys first, deepest first; a record the system refuses to delete simply stays.
void RemoveRegistryRecord() {
    const std::wstring key = State().AppOptions.RegistryHIVE + L"\\" + State().AppOptions.RegistryRecord;
    if (tav::shared::RemoveRecord(State().AppOptions.RegistryHIVE, State().AppOptions.RegistryRecord))
        tav::shared::LogLine(L"uninstall record removed: " + key);
    else if (!State().AppOptions.RegistryRecord.empty())
        tav::shared::LogLine(L"uninstall record not removed (missing, or refused by the system): " + key);
}

bool BeginUninstall() {
    if (!ReportAccepted()) return false;
    if (tav::shared::ApplicationLock().Take(State().AppOptions.Id()) != tav::shared::TLockResult::Busy) return true;
    State().LockHeldElsewhere = true;
    Fail(Said(TText::AnotherInstallRunningText, {State().AppOptions.AppName}));
    return false;
}

bool AnotherInstallRunning() { return State().LockHeldElsewhere; }

bool EndRunningApplication() {
    const std::optional<tav::TProcess> survivor = EndEveryInstance();
    if (!survivor) return true;
    State().ApplicationInUse = true;
    Fail(Said(TText::UFailStillRunning,
              {State().AppOptions.AppName, survivor->Module, std::to_wstring(survivor->PID)}));
    return false;
}

bool RunStep(int step) {
    static const wchar_t* const names[] = {L"Prepare", L"Delete Files", L"Remove Records"};
    if (step < 1 || step > 3) return true;
    return tav::shared::RunLoggedStep(step, names[step - 1], [step] {
        if (!BeginUninstall()) return false;
        tav::testhooks::HoldBeforeStep(step);
        switch (step) {
        case 1:
            RollBackUnfinishedInstall();
            DeleteShortcut(State().AppOptions.CreateStartMenu, tav::shared::TShortcutFolder::StartMenuPrograms);
            DeleteShortcut(State().AppOptions.CreateDesktop, tav::shared::TShortcutFolder::Desktop);
            return true;
        case 2: return StepDeleteFolders();
        default: return StepRemoveRecords();
        }
    });
}

void RemoveInstallFolderRest() {
    if (!State().AppOptions.Folders.Install || !ReportAccepted() || !InstallFolder().IsFolder() || !ReadManifest())
        return;
    if (!DeleteInstalledFiles(InstalledFiles()) || !RemoveLastFiles()) return;
    // The command interpreter that started the launcher may stay in the folder a moment longer
    // than the launcher: the folder, empty by now, goes once it has left. Nobody waits for this.
    const std::wstring folder = InstallFolder().LongForm();
    for (int i = 0; i < 20 && InstallFolder().IsFolder(); ++i) {
        Sleep(250);
        RemoveDirectoryW(folder.c_str());
    }
    RemoveEmptyPublisherFolder(State().DataFolderRemoved);
}

const std::wstring& FailureReason() { return State().Failure; }

const std::wstring& FailureShown() { return State().FailureShown; }

void UninstallTickTimer() {
    if (State().View) State().View->SetProgress(static_cast<int>(std::nearbyint(State().StepCounter / 3.0 * 100)));
    ++State().StepCounter;
    // After a failed step the record stays: the Fail page asks the user to retry, and the list
    // of programs is where a retry starts.
    if (State().StepCounter > 3 || State().Failed) {
        Finish();
        return;
    }
    RunStep(State().StepCounter);
}

void Finish() {
    tav::shared::LogLine(State().Failed ? L"the uninstall failed" : L"the uninstall succeeded");
    if (State().View) State().View->StopTimer();
    if (State().View && State().View->IsVisible()) State().View->ShowResultPage(State().Failed);
    // The timer that calls this belongs to the window, so there is one to close.
    if (State().CloseAfterFinish && State().View) State().View->Close();
}

TProgramEnd CloseApp() {
    if (State().AutoDelete) tav::shared::ScheduleSelfDeletion();
    if (!State().View || !State().View->IsVisible()) return TProgramEnd::EndNow(State().Failed ? 1 : 0);
    State().View->Close();
    return TProgramEnd::GoOn();
}

} // namespace uninstaller
