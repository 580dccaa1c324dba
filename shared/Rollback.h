#pragma once
// Keeps what an install replaces, so that a failed or killed install leaves the machine as it
// was: before a file, a shortcut or the uninstall record is overwritten, the earlier one is put
// aside (files by rename where the volume allows, so no copy) and the journal says so; a rollback
// puts it back and removes what the install added; a finished install deletes what was kept.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "shared/InstallJournal.h"
#include "utilities/FolderPath.h"

namespace installer {

// Where the rollback may act outside the install folder: computed by the installer, never read
// from the journal.
struct TRollbackPlaces {
    std::optional<tav::FolderPath> AsideRoot;  // the installer's own folder of keep-aside folders
    std::wstring StartMenuLink;
    std::wstring DesktopLink;
    std::wstring RecordKey;       // the uninstall record's key below its hive
    std::optional<tav::FolderPath> StateFolder;  // where the journal lies (InstallState.h)
    std::wstring RecordHive;      // the install type's hive: the only one a journal may name
};

enum class TRollbackResult {
    Nothing,      // no journal in the state folder
    RolledBack,   // everything is as it was
    Incomplete,   // something could not be put back: the journal and the kept files stay for another try
    Refused,      // the journal could not be read or names what it must not: nothing was touched
};

class TInstallRollback {
public:
    // Starts an empty journal for an install into `folder` in places.StateFolder and a new
    // keep-aside folder below places.AsideRoot.
    bool Begin(const tav::FolderPath& folder, const std::wstring& appName, bool createdFolder, const TRollbackPlaces& places);
    bool Active() const { return FRoot.has_value(); }

    // Before `relative` (below the folder) is written: an existing file is kept aside, moved, or
    // copied when the install rewrites it in place; the file is journalled as placed.
    bool WillPlace(const std::wstring& relative, bool copy = false);
    // The same for what an extraction is about to place; folders that do not exist yet are journalled.
    bool WillPlace(const std::vector<std::wstring>& folders, const std::vector<std::wstring>& files);
    bool WillMakeLink(TJournalLink kind);
    bool WillWriteRecord(const std::wstring& hiveName);
    // Before a registration that was not there is made (its manifest line, AppRegistrations.h).
    bool WillRegister(const std::wstring& manifestLine);

    // The install is complete: the kept files and the journal go.
    void Commit();
    // Puts everything back (see RollBackUnfinished).
    TRollbackResult RollBack(std::wstring& why);

private:
    bool Append(const std::string& lines, bool toDisk = false);
    bool KeepFile(const std::wstring& from, bool copy, int& number);
    std::optional<tav::FolderPath> FRoot;   // the install folder, while a journal is kept
    std::optional<tav::FolderPath> FAsideFolder;
    std::wstring FFolder;    // FRoot with a trailing delimiter
    std::wstring FJournal;   // the journal's file
    std::wstring FAside;     // FAsideFolder with a trailing delimiter
    std::wstring FAppName;
    bool FCreatedFolder = false;
    TRollbackPlaces FPlaces;
    unsigned FNext = 0;
    std::unordered_set<std::wstring> FKept;  // names already moved aside
};

// Rolls back the unfinished install of the application whose journal lies in places.StateFolder,
// if there is one: a killed run's as well as this run's. `why` tells why it was refused or is
// incomplete. A journal in an install folder is never looked at: anybody who can write that
// folder could have put it there.
TRollbackResult RollBackUnfinished(const std::wstring& appName, const TRollbackPlaces& places, std::wstring& why);
// The journal and everything kept aside for the application go, whatever they hold (an
// uninstall after a rollback that could not finish: nothing of the application is to come back).
bool RemoveUnfinished(const TRollbackPlaces& places);
// The journal's file in places.StateFolder; empty without one.
std::wstring JournalFile(const TRollbackPlaces& places);

} // namespace installer
