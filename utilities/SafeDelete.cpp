/*
 * Deletes folders from disk, either a whole tree or only the entries an install manifest lists.
 * Both ways first pass CheckFolder, which refuses missing, invalid and protected folders before
 * anything is touched. The tree deletion then works depth first and removes links without entering
 * them. The manifest deletion checks its whole list before removing the first file, then takes
 * files, folders and finally the root if it is empty. Folder lists from the shell and the
 * environment are gathered once and kept in statics.
 */
#include "utilities/SafeDelete.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <cwchar>
#include <unordered_set>
#include <vector>

#include "platform/UniqueHandle.h"
#include "utilities/InstallManifest.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

namespace tav {
namespace {

// Returns empty on failure. KF_FLAG_DONT_VERIFY yields the path even if the folder does not exist,
// and the buffer has to be freed whether or not the call succeeded.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path) result = path;
    CoTaskMemFree(path);
    return result;
}

// A variable that does not fit makes the call return the size it needs, which is at least the
// buffer size, so that case gives empty like a missing variable instead of a cut path.
std::wstring EnvironmentFolder(const wchar_t* name) {
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetEnvironmentVariableW(name, buf, MAX_PATH * 4);
    return n > 0 && n < MAX_PATH * 4 ? std::wstring(buf, n) : std::wstring();
}

// Asks both the shell and the environment, because a variable can point somewhere other than the
// known folder. Paths that FolderPath cannot take are dropped from the list.
std::vector<FolderPath> ProtectedFolders() {
    static const KNOWNFOLDERID* const ids[] = {
        &FOLDERID_Windows,      &FOLDERID_ProgramFiles,    &FOLDERID_ProgramFilesX86, &FOLDERID_ProgramFilesX64,
        &FOLDERID_Profile,      &FOLDERID_Desktop,         &FOLDERID_Documents,       &FOLDERID_Downloads,
        &FOLDERID_Pictures,     &FOLDERID_Music,           &FOLDERID_Videos,          &FOLDERID_StartMenu,
        &FOLDERID_Programs,     &FOLDERID_RoamingAppData,  &FOLDERID_LocalAppData,    &FOLDERID_LocalAppDataLow,
        &FOLDERID_UserProfiles, &FOLDERID_ProgramData,     &FOLDERID_Public,          &FOLDERID_ProgramFilesCommon,
        &FOLDERID_ProgramFilesCommonX86, &FOLDERID_ProgramFilesCommonX64,
    };
    std::vector<std::wstring> list;
    for (const auto* id : ids) list.push_back(KnownFolder(*id));
    for (const wchar_t* env : {L"SystemRoot", L"windir", L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432",
                               L"ProgramData", L"USERPROFILE", L"APPDATA", L"LOCALAPPDATA", L"TEMP", L"TMP",
                               L"CommonProgramFiles", L"CommonProgramFiles(x86)", L"CommonProgramW6432"})
        list.push_back(EnvironmentFolder(env));
    wchar_t temp[MAX_PATH + 1];
    if (DWORD n = GetTempPathW(MAX_PATH + 1, temp)) list.emplace_back(temp, n);
    std::vector<FolderPath> normalised;
    for (const auto& f : list)
        if (auto n = FolderPath::FromSystem(f)) normalised.push_back(*std::move(n));
    return normalised;
}

// Goes by the reparse bit alone, so junctions, symbolic links and other reparse points all count
// as links.
bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// For a link, both calls remove the link and leave its target alone. Failures are not reported;
// the entry simply stays.
void RemoveEntry(const std::wstring& path, DWORD attributes) {
    const std::wstring p = LongPathForm(path);
    // Only the read-only flag stands in the way; clearing attributes on every entry would cost
    // one more file-system call per file.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(p.c_str());
    else
        DeleteFileW(p.c_str());
}

// `folder` is absolute and not a root, so "folder\*" is the folder's own listing.
void DeleteContents(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    // No short names and larger batches: the listing is only read for names and attributes.
    platform::UniqueFind find(FindFirstFileExW(LongPathForm(folder + L"\\*").c_str(), FindExInfoBasic, &fd,
                                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    do {
        const std::wstring name = fd.cFileName;
        // Following "." would recurse into the same folder without end, and ".." would climb out
        // of it.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        // A folder must be emptied before RemoveEntry can remove it. A link is not entered, or the
        // files of its target, possibly outside the tree, would be deleted.
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(fd.dwFileAttributes)) DeleteContents(path);
        RemoveEntry(path, fd.dwFileAttributes);
    } while (FindNextFileW(find.get(), &fd));
}

} // namespace

// With C:\Users\A as the own profile, C:\Users\B\Data answers true and C:\Users\A\Data false. If
// the own profile cannot be found, everything within the profiles folder counts as someone else's.
bool IsSystemOrOtherUsersFolder(const FolderPath& folder) {
    static const auto windowsKnown = FolderPath::FromSystem(KnownFolder(FOLDERID_Windows));
    static const auto windowsRoot = FolderPath::FromSystem(EnvironmentFolder(L"SystemRoot"));
    static const auto profiles = FolderPath::FromSystem(KnownFolder(FOLDERID_UserProfiles));
    static const auto own = FolderPath::FromSystem(KnownFolder(FOLDERID_Profile));
    for (const auto* w : {&windowsKnown, &windowsRoot})
        if (*w && (*w)->Contains(folder)) return true;
    return profiles && profiles->Contains(folder) && !(own && own->Contains(folder));
}

uint32_t SystemAttributesOf(const std::wstring& path) { return GetFileAttributesW(LongPathForm(path).c_str()); }

// For C:\App and C:\App\a\b it asks about C:\App, C:\App\a and C:\App\a\b in turn. A folder
// outside `from` answers true, so callers refuse it; a part that does not exist is no link.
bool LinkOnTheWay(const FolderPath& from, const FolderPath& folder, TAttributesOf attributesOf) {
    if (!from.Contains(folder)) return true;
    const std::wstring& path = folder.Text();
    for (size_t end = from.Text().size();; end = path.find(L'\\', end + 1)) {
        const uint32_t a = attributesOf(path.substr(0, end));
        if (a != INVALID_FILE_ATTRIBUTES && IsLink(a)) return true;
        if (end == std::wstring::npos) return false;
    }
}

bool IsProtectedFolder(const FolderPath& folder) {
    if (folder.IsRoot()) return true;
    // The folders do not move while the program runs, and asking the shell for them costs.
    static const std::vector<FolderPath> protectedFolders = ProtectedFolders();
    // The test asks whether the folder holds a protected one, not the reverse: C:\Users is refused
    // because the profile would go with it, while a program's own folder below Program Files is
    // allowed.
    for (const auto& p : protectedFolders)
        if (folder.Contains(p)) return true;
    return false;
}

namespace {

// Whether a deletion may start from the folder.
TDeleteResult CheckFolder(const FolderPath& root, DWORD& attributes) {
    attributes = GetFileAttributesW(root.LongForm().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        // Only a path that is not there counts as Missing; other failures, such as denied access,
        // give Invalid.
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? TDeleteResult::Missing
                                                                           : TDeleteResult::Invalid;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return TDeleteResult::Invalid;
    if (IsProtectedFolder(root)) return TDeleteResult::Protected;
    return TDeleteResult::Deleted;
}

} // namespace

TDeleteResult DeleteFolderTree(const FolderPath& folder) {
    DWORD attributes = 0;
    if (const TDeleteResult r = CheckFolder(folder, attributes); r != TDeleteResult::Deleted) return r;
    // If the folder itself is a link, its target's contents are left alone and only the link goes.
    if (!IsLink(attributes)) DeleteContents(folder.Text());
    RemoveEntry(folder.Text(), attributes);
    return TDeleteResult::Deleted;
}

TDeleteResult DeleteManifestEntries(const FolderPath& folder, const TInstallManifest& manifest,
                                    TAttributesOf attributesOf) {
    DWORD attributes = 0;
    if (const TDeleteResult r = CheckFolder(folder, attributes); r != TDeleteResult::Deleted) return r;
    const std::wstring& root = folder.Text();
    // Both checking loops finish before the first removal, so one bad entry refuses the whole
    // manifest with nothing deleted.
    for (const auto* list : {&manifest.Files, &manifest.Folders})
        for (const auto& entry : *list)
            if (!IsPlainRelativePath(entry)) return TDeleteResult::Unlisted;
    // Each folder on an entry's way is asked about once, however many entries lie below it.
    std::unordered_set<std::wstring> checked;
    // Checks the folders leading to an entry, not the entry itself: for "bin\x.dll" that is "bin",
    // for a bare name the root folder. Keys are lower-cased because "Bin" and "bin" are the same
    // folder.
    auto wayIsPlain = [&](const std::wstring& entry) {
        const size_t cut = entry.find_last_of(L'\\');
        const auto parent = cut == std::wstring::npos ? std::optional<FolderPath>(folder) : folder.Child(entry.substr(0, cut));
        if (!parent) return false;
        const std::wstring key = LowerCase(parent->Text());
        if (checked.count(key)) return true;
        if (LinkOnTheWay(folder, *parent, attributesOf)) return false;
        checked.insert(key);
        return true;
    };
    for (const auto* list : {&manifest.Files, &manifest.Folders})
        for (const auto& entry : *list)
            if (!wayIsPlain(entry)) return TDeleteResult::Linked;
    for (const auto& f : manifest.Files) {
        const std::wstring full = root + L"\\" + f;
        const DWORD a = attributesOf(full);
        // A folder found under a listed file's name is left in place.
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) RemoveEntry(full, a);
    }
    std::vector<std::wstring> folders = manifest.Folders;
    // Deepest first, so that a parent is empty by the time its turn comes.
    std::sort(folders.begin(), folders.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
    });
    // A folder that is not empty stays, as it should: RemoveDirectory refuses it.
    for (const auto& d : folders) RemoveDirectoryW(LongPathForm(root + L"\\" + d).c_str());
    // Succeeds only when nothing unlisted remains, so files added later keep the root folder.
    RemoveDirectoryW(folder.LongForm().c_str());
    return TDeleteResult::Deleted;
}

} // namespace tav
