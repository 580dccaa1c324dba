#pragma once
// What an unfinished install has changed, written ahead of each change so that a rollback (by
// this run after a failure, or by the next install or uninstall after the process was killed)
// undoes exactly that. A UTF-8 text file in the installer's own state folder for the application
// (InstallState.h), never in the install folder; lines are only ever appended, so a line cut
// short by a crash is the only damage a crash can do, and it is ignored.
//
// Nothing in it is trusted all the same: the install folder it names must be an absolute,
// normalised path that is no protected folder, every other path is relative to that folder and
// must be a plain relative name, the keep-aside folder is one name below the installer's own
// rollback folder, and the shortcut and record places are not named at all (the installer knows them).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utilities/FolderPath.h"

namespace installer {

inline constexpr wchar_t kInstallJournalName[] = L"InstallJournal.txt";

enum class TJournalLink : uint8_t { StartMenu, Desktop };

struct TJournalValue {
    std::wstring Name;
    uint32_t Type = 0;
    std::vector<uint8_t> Data;
};

struct TInstallJournal {
    std::wstring AppName;
    std::optional<tav::FolderPath> InstallFolder;
    bool CreatedFolder = false;  // the install folder did not exist before
    std::wstring AsideName;      // the keep-aside folder's name below the rollback folder
    struct Kept {
        unsigned Number;         // the kept file's name in the keep-aside folder
        std::wstring Relative;   // where it belongs
    };
    std::vector<Kept> KeptFiles;
    std::vector<std::wstring> Placed;      // files the install writes (new or replacing kept ones)
    std::vector<std::wstring> NewFolders;  // folders the install creates
    struct Link {
        TJournalLink Kind;
        int Kept;                // the earlier shortcut's number in the keep-aside folder, or -1
    };
    std::vector<Link> Links;
    // The uninstall record as it was before the install wrote it.
    bool RecordSaved = false;
    bool RecordExisted = false;
    std::wstring RecordHive;
    std::vector<TJournalValue> RecordValues;
    // What the install registers with Windows, as its manifest lines (shared/AppRegistrations.h).
    std::vector<std::wstring> Registrations;
};

// One line each (with its line end), appended before the change it announces.
std::string JournalHeaderLines(const std::wstring& appName, const tav::FolderPath& installFolder, bool createdFolder,
                               const std::wstring& asideName);
std::string JournalKeptLine(unsigned number, const std::wstring& relative);
std::string JournalPlacedLine(const std::wstring& relative);
std::string JournalFolderLine(const std::wstring& relative);
std::string JournalLinkLine(TJournalLink kind, int kept);
std::string JournalRegistrationLine(const std::wstring& manifestLine);
// The values first, then the line that says the saved record is complete.
std::string JournalRecordLines(const std::wstring& hive, bool existed, const std::vector<TJournalValue>& values);

// False, with the reason, when the text is not a journal or names anything it must not.
bool ParseInstallJournal(const std::string& text, TInstallJournal& journal, std::wstring& why);

} // namespace installer
