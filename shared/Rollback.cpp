#include "shared/Rollback.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "base/UniqueHandle.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "shared/AppRegistrations.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

namespace installer {
namespace {

using tav::LongPathForm;

// Each action of a rollback goes into the log, a failed one with the Windows error behind it.
bool Told(bool done, const wchar_t* action, const std::wstring& place) {
    const DWORD error = done ? 0 : GetLastError();
    if (done) tav::shared::LogLine(std::wstring(L"rollback: ") + action + L": " + place);
    else tav::shared::LogFailure(std::wstring(L"rollback: ") + action, place, error);
    return done;
}
bool IsFile(const std::wstring& path) { return tav::FileExists(path); }
bool IsFolder(const std::wstring& path) { return tav::DirectoryExists(tav::ExcludeTrailingPathDelimiter(path)); }

// The folder that holds `path` (a place the installer computed: absolute already).
bool MakeFolderOf(const std::wstring& path) {
    const auto folder = tav::FolderPath::FromSystem(tav::ExtractFileDir(path));
    return folder && folder->CreateFolderTree() == ERROR_SUCCESS;
}

bool DeletePlainFile(const std::wstring& path) {
    SetFileAttributesW(LongPathForm(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(LongPathForm(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
           GetLastError() == ERROR_PATH_NOT_FOUND;
}

// A copy appears under its final name only once it is whole, so that a kept file that exists is
// always a complete one.
bool CopyWhole(const std::wstring& from, const std::wstring& to) {
    const std::wstring part = to + L".part";
    if (!CopyFileW(LongPathForm(from).c_str(), LongPathForm(part).c_str(), FALSE)) {
        DeletePlainFile(part);
        return false;
    }
    return MoveFileExW(LongPathForm(part).c_str(), LongPathForm(to).c_str(), MOVEFILE_REPLACE_EXISTING) || (DeletePlainFile(part), false);
}

// Back into place over whatever the install left there.
bool PutBack(const std::wstring& kept, const std::wstring& place) {
    if (!MakeFolderOf(place)) return false;
    SetFileAttributesW(LongPathForm(place).c_str(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExW(LongPathForm(kept).c_str(), LongPathForm(place).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    return CopyWhole(kept, place) && DeletePlainFile(kept);
}

std::wstring LinkPath(const TRollbackPlaces& places, TJournalLink kind) {
    return kind == TJournalLink::StartMenu ? places.StartMenuLink : places.DesktopLink;
}

bool ReadRecord(HKEY hive, const std::wstring& key, bool& existed, std::vector<TJournalValue>& values) {
    existed = false;
    values.clear();
    HKEY raw = nullptr;
    const LONG opened = RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &raw);
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    base::UniqueRegKey handle(raw);
    existed = true;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        LONG r = RegEnumValueW(raw, i, name, &nameLength, nullptr, &type, nullptr, &size);
        if (r == ERROR_NO_MORE_ITEMS) return true;
        if (r != ERROR_SUCCESS) return false;
        TJournalValue value{std::wstring(name, nameLength), type, std::vector<uint8_t>(size)};
        nameLength = 16384;
        r = RegEnumValueW(raw, i, name, &nameLength, nullptr, &type, value.Data.data(), &size);
        if (r != ERROR_SUCCESS) return false;
        value.Data.resize(size);
        values.push_back(std::move(value));
    }
}

bool RestoreRecord(const TInstallJournal& journal, const TRollbackPlaces& places) {
    if (!journal.RecordSaved) return true;
    const HKEY hive = tav::shared::RecordHive(journal.RecordHive);
    const std::wstring key = journal.RecordHive + L"\\" + places.RecordKey;
    tav::shared::RemoveRecord(journal.RecordHive, places.RecordKey);
    if (!journal.RecordExisted) {
        HKEY raw = nullptr;
        const LONG r = RegOpenKeyExW(hive, places.RecordKey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &raw);
        const base::UniqueRegKey left(r == ERROR_SUCCESS ? raw : nullptr);
        SetLastError(r == ERROR_SUCCESS ? ERROR_ACCESS_DENIED : 0);
        return Told(r == ERROR_FILE_NOT_FOUND, L"uninstall record removed", key);
    }
    HKEY raw = nullptr;
    const LONG created = RegCreateKeyExW(hive, places.RecordKey.c_str(), 0, nullptr, 0, tav::shared::RecordAccess,
                                         nullptr, &raw, nullptr);
    SetLastError(static_cast<DWORD>(created));
    if (created != ERROR_SUCCESS) return Told(false, L"earlier uninstall record put back", key);
    base::UniqueRegKey handle(raw);
    LONG failed = ERROR_SUCCESS;
    for (const auto& v : journal.RecordValues) {
        const LONG r = RegSetValueExW(raw, v.Name.c_str(), 0, v.Type, v.Data.data(), static_cast<DWORD>(v.Data.size()));
        if (r != ERROR_SUCCESS) failed = r;
    }
    SetLastError(static_cast<DWORD>(failed));
    return Told(failed == ERROR_SUCCESS, L"earlier uninstall record put back", key);
}

bool ReadJournal(const std::wstring& path, std::string& text) {
    base::UniqueFile f(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart > (64 << 20)) return false;
    text.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    return text.empty() || (ReadFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) && got == text.size());
}

// A folder on the way that is a link (a junction put there after the install began) would carry a
// deletion or a restore outside the install folder: such an entry is left alone.
bool ThroughLink(const std::wstring& folder, const std::wstring& relative) {
    for (size_t at = relative.find(L'\\'); at != std::wstring::npos; at = relative.find(L'\\', at + 1)) {
        const DWORD a = GetFileAttributesW(LongPathForm(folder + relative.substr(0, at)).c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    }
    return false;
}

// The files: what the install placed goes, what it kept comes back. A kept file that is not in
// the keep-aside folder was never moved (or is back already), so its place holds the earlier one.
bool RollBackFiles(const TInstallJournal& journal, const std::wstring& folder, const std::wstring& aside) {
    std::map<std::wstring, unsigned> kept;
    for (const auto& k : journal.KeptFiles) kept[k.Relative] = k.Number;
    bool ok = true;
    for (const auto& relative : journal.Placed) {
        if (ThroughLink(folder, relative)) {
            tav::shared::LogLine(L"rollback: left alone, a link lies on its way: " + folder + relative);
            ok = false;
            continue;
        }
        const auto k = kept.find(relative);
        if (k != kept.end() && !IsFile(aside + std::to_wstring(k->second))) continue;
        if (IsFile(folder + relative)) ok = Told(DeletePlainFile(folder + relative), L"removed", folder + relative) && ok;
    }
    for (const auto& k : journal.KeptFiles) {
        const std::wstring from = aside + std::to_wstring(k.Number);
        if (ThroughLink(folder, k.Relative)) {
            tav::shared::LogLine(L"rollback: left alone, a link lies on its way: " + folder + k.Relative);
            ok = false;
        } else if (IsFile(from)) {
            ok = Told(PutBack(from, folder + k.Relative), L"earlier file put back", folder + k.Relative) && ok;
        }
    }
    std::vector<std::wstring> folders = journal.NewFolders;
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& f : folders)
        if (RemoveDirectoryW(LongPathForm(folder + f).c_str())) tav::shared::LogLine(L"rollback: folder removed: " + folder + f);
    return ok;
}

bool RollBackLinks(const TInstallJournal& journal, const TRollbackPlaces& places, const std::wstring& aside) {
    bool ok = true;
    for (const auto& link : journal.Links) {
        const std::wstring path = LinkPath(places, link.Kind);
        if (path.empty()) continue;
        const std::wstring from = link.Kept < 0 ? std::wstring() : aside + std::to_wstring(link.Kept);
        if (link.Kept < 0) ok = Told(DeletePlainFile(path), L"shortcut removed", path) && ok;
        else if (IsFile(from)) ok = Told(PutBack(from, path), L"earlier shortcut put back", path) && ok;
    }
    return ok;
}

// Nothing pending: the application's state folder goes when nothing else lies in it.
// Only the application's own, in the install type's hive, or nothing is touched.
bool RegistrationsOf(const TInstallJournal& journal, const tav::FolderPath& root, const std::wstring& hive,
                     std::vector<tav::shared::TRegistration>& out, std::wstring& why) {
    for (const auto& line : journal.Registrations) {
        const auto r = tav::shared::ParseRegistrationLine(line);
        if (!r || !tav::shared::RefusedRegistration(*r, journal.AppName, root, hive).empty())
            return why = L"it names a registration that is not the application's own: " + line, false;
        out.push_back(*r);
    }
    return true;
}

bool UndoRegistrations(const std::vector<tav::shared::TRegistration>& registrations, const tav::FolderPath& root) {
    bool ok = true;
    for (const auto& r : registrations) {
        const bool undone = tav::shared::UndoRegistration(r, root);
        ok = Told(undone, L"registration taken back", tav::shared::RegistrationLine(r)) && ok;
    }
    tav::shared::AnnounceRegistrations(registrations);
    return ok;
}

void RemoveEmptyState(const TRollbackPlaces& places) {
    if (places.AsideRoot) RemoveDirectoryW(places.AsideRoot->LongForm().c_str());
    if (places.StateFolder) RemoveDirectoryW(places.StateFolder->LongForm().c_str());
}

} // namespace

bool TInstallRollback::Begin(const tav::FolderPath& folder, const std::wstring& appName, bool createdFolder,
                             const TRollbackPlaces& places) {
    FRoot.reset();
    FFolder.clear();
    FKept.clear();
    FNext = 0;
    FPlaces = places;
    FAppName = appName;
    FCreatedFolder = createdFolder;
    FJournal = JournalFile(places);
    if (FJournal.empty()) return SetLastError(ERROR_BAD_PATHNAME), false;
    // A fresh name each time: kept files of an install whose journal could not be read stay untouched.
    wchar_t stamp[64];
    swprintf(stamp, 64, L"%ls-%lu-%llx", appName.c_str(), GetCurrentProcessId(),
             static_cast<unsigned long long>(GetTickCount64()));
    const std::wstring asideName = stamp;
    FAsideFolder = places.AsideRoot ? places.AsideRoot->Child(asideName) : std::nullopt;
    if (!FAsideFolder) return SetLastError(ERROR_BAD_PATHNAME), false;
    if (FAsideFolder->CreateFolderTree() != ERROR_SUCCESS) return false;
    FAside = FAsideFolder->WithDelimiter();
    DeletePlainFile(FJournal);
    FRoot = folder;
    FFolder = folder.WithDelimiter();
    if (!Append(JournalHeaderLines(appName, folder, createdFolder, asideName))) {
        FRoot.reset();
        FFolder.clear();
        return false;
    }
    return true;
}

// A killed process loses nothing it has written; only a crash of the system can lose lines that
// are not on the disk yet. Losing a line that announces something new leaves at worst a stray
// file; losing one that announces a kept file or the saved record would lose the earlier version.
// So the journal goes to the disk only before a change that moves or overwrites what was there.
bool TInstallRollback::Append(const std::string& lines, bool toDisk) {
    base::UniqueFile f(CreateFileW(LongPathForm(FJournal).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return f && WriteFile(f.get(), lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
           written == lines.size() && (!toDisk || FlushFileBuffers(f.get()));
}

// Rename where the volume allows it; otherwise (another volume) a whole copy, then the original goes.
bool TInstallRollback::KeepFile(const std::wstring& from, bool copy, int& number) {
    number = static_cast<int>(FNext++);
    const std::wstring to = FAside + std::to_wstring(number);
    if (copy) return CopyWhole(from, to);
    if (MoveFileExW(LongPathForm(from).c_str(), LongPathForm(to).c_str(), 0)) return true;
    return CopyWhole(from, to) && DeletePlainFile(from);
}

bool TInstallRollback::WillPlace(const std::wstring& relative, bool copy) {
    if (!Active()) return true;
    if (FKept.count(relative) == 0 && IsFile(FFolder + relative)) {
        if (!Append(JournalKeptLine(FNext, relative) + JournalPlacedLine(relative), true)) return false;
        FKept.insert(relative);
        int number = 0;
        return KeepFile(FFolder + relative, copy, number);
    }
    return Append(JournalPlacedLine(relative));
}

bool TInstallRollback::WillPlace(const std::vector<std::wstring>& folders, const std::vector<std::wstring>& files) {
    if (!Active()) return true;
    std::string lines;
    std::vector<std::wstring> toKeep;
    std::unordered_set<std::wstring> keeping;
    unsigned number = FNext;
    // In a folder this install made, nothing predates it: no name needs asking about (under Wine
    // each question is a server request, thousands of them for a large payload).
    for (const auto& d : folders)
        if (FCreatedFolder || !IsFolder(FFolder + d)) lines += JournalFolderLine(d);
    for (const auto& f : files) {
        if (!FCreatedFolder && FKept.count(f) == 0 && keeping.count(f) == 0 && IsFile(FFolder + f)) {
            lines += JournalKeptLine(number++, f);
            toKeep.push_back(f);
            keeping.insert(f);
        }
        lines += JournalPlacedLine(f);
    }
    if (!Append(lines, !toKeep.empty())) return false;
    for (const auto& f : toKeep) {
        FKept.insert(f);
        int kept = 0;
        if (!KeepFile(FFolder + f, false, kept)) return false;
    }
    return true;
}

bool TInstallRollback::WillMakeLink(TJournalLink kind) {
    if (!Active()) return true;
    const std::wstring path = LinkPath(FPlaces, kind);
    if (!IsFile(path)) return Append(JournalLinkLine(kind, -1));
    if (!Append(JournalLinkLine(kind, static_cast<int>(FNext)), true)) return false;
    int number = 0;
    return KeepFile(path, false, number);
}

bool TInstallRollback::WillWriteRecord(const std::wstring& hiveName) {
    if (!Active()) return true;
    bool existed = false;
    std::vector<TJournalValue> values;
    if (!ReadRecord(tav::shared::RecordHive(hiveName), FPlaces.RecordKey, existed, values)) return false;
    return Append(JournalRecordLines(hiveName, existed, values), true);
}

bool TInstallRollback::WillRegister(const std::wstring& manifestLine) {
    return !Active() || Append(JournalRegistrationLine(manifestLine));
}

void TInstallRollback::Commit() {
    if (!Active()) return;
    DeletePlainFile(FJournal);
    // Nothing kept: the keep-aside folder is empty and this install made it, so the guarded tree
    // deletion (it asks the shell for every protected folder) has nothing to do.
    if (FAsideFolder && (FNext > 0 || !RemoveDirectoryW(FAsideFolder->LongForm().c_str())))
        tav::DeleteFolderTree(*FAsideFolder);
    RemoveEmptyState(FPlaces);
    FRoot.reset();
    FFolder.clear();
}

TRollbackResult TInstallRollback::RollBack(std::wstring& why) {
    if (!Active()) return TRollbackResult::Nothing;
    FRoot.reset();
    FFolder.clear();
    return RollBackUnfinished(FAppName, FPlaces, why);
}

std::wstring JournalFile(const TRollbackPlaces& places) {
    return places.StateFolder ? places.StateFolder->WithDelimiter() + kInstallJournalName : std::wstring();
}

TRollbackResult RollBackUnfinished(const std::wstring& appName, const TRollbackPlaces& places, std::wstring& why) {
    const std::wstring journalFile = JournalFile(places);
    if (journalFile.empty() || !IsFile(journalFile)) return TRollbackResult::Nothing;
    tav::shared::LogLine(L"rollback of the install recorded in " + journalFile);
    std::string text;
    TInstallJournal journal;
    if (!ReadJournal(journalFile, text)) return why = L"it could not be read", TRollbackResult::Refused;
    if (!ParseInstallJournal(text, journal, why)) return TRollbackResult::Refused;
    if (journal.AppName != appName) return why = L"it belongs to another application", TRollbackResult::Refused;
    if (journal.RecordSaved && journal.RecordHive != places.RecordHive)
        return why = L"it names the record of the other install type", TRollbackResult::Refused;
    const auto asideFolder = places.AsideRoot ? places.AsideRoot->Child(journal.AsideName) : std::nullopt;
    if (!asideFolder) return why = L"it names no keep-aside folder", TRollbackResult::Refused;

    const tav::FolderPath& root = *journal.InstallFolder;
    std::vector<tav::shared::TRegistration> registrations;
    if (!RegistrationsOf(journal, root, places.RecordHive, registrations, why)) return TRollbackResult::Refused;
    const std::wstring folder = root.WithDelimiter();
    tav::shared::LogLine(L"rollback: install folder: " + root.Text());
    const std::wstring aside = asideFolder->WithDelimiter();
    bool ok = UndoRegistrations(registrations, root);
    ok = RollBackFiles(journal, folder, aside) && ok;
    ok = RollBackLinks(journal, places, aside) && ok;
    ok = RestoreRecord(journal, places) && ok;
    if (!ok) return why = L"some of what it changed could not be put back", TRollbackResult::Incomplete;
    DeletePlainFile(journalFile);
    tav::DeleteFolderTree(*asideFolder);
    RemoveEmptyState(places);
    if (journal.CreatedFolder && RemoveDirectoryW(root.LongForm().c_str()))
        tav::shared::LogLine(L"rollback: install folder removed: " + folder);
    return TRollbackResult::RolledBack;
}

bool RemoveUnfinished(const TRollbackPlaces& places) {
    const std::wstring journalFile = JournalFile(places);
    bool ok = journalFile.empty() || DeletePlainFile(journalFile);
    if (places.AsideRoot) {
        const tav::TDeleteResult r = tav::DeleteFolderTree(*places.AsideRoot);
        ok = (r == tav::TDeleteResult::Deleted || r == tav::TDeleteResult::Missing) && ok;
    }
    return ok;
}

} // namespace installer
