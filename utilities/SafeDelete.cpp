#include "utilities/SafeDelete.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <unordered_set>
#include <vector>

#include "platform/UniqueHandle.h"
#include "utilities/InstallManifest.h"
#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

namespace tav {
namespace {

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path) result = path;
    CoTaskMemFree(path);
    return result;
}

std::wstring EnvironmentFolder(const wchar_t* name) {
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetEnvironmentVariableW(name, buf, MAX_PATH * 4);
    return n > 0 && n < MAX_PATH * 4 ? std::wstring(buf, n) : std::wstring();
}

std::vector<std::wstring> ProtectedFolders() {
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
    std::vector<std::wstring> normalised;
    for (const auto& f : list)
        if (const std::wstring n = NormalisedFolder(f); !n.empty()) normalised.push_back(n);
    return normalised;
}

bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer) {
    return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                              inner[outer.size()] == L'\\');
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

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
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(fd.dwFileAttributes)) DeleteContents(path);
        RemoveEntry(path, fd.dwFileAttributes);
    } while (FindNextFileW(find.get(), &fd));
}

} // namespace

std::wstring NormalisedFolder(const std::wstring& folder) { return LowerCase(AbsolutePath(folder)); }

bool IsSystemOrOtherUsersFolder(const std::wstring& folder) {
    const std::wstring candidate = NormalisedFolder(folder);
    if (candidate.empty()) return true;
    static const std::wstring windowsKnown = NormalisedFolder(KnownFolder(FOLDERID_Windows));
    static const std::wstring windowsRoot = NormalisedFolder(EnvironmentFolder(L"SystemRoot"));
    static const std::wstring profiles = NormalisedFolder(KnownFolder(FOLDERID_UserProfiles));
    static const std::wstring own = NormalisedFolder(KnownFolder(FOLDERID_Profile));
    for (const std::wstring* w : {&windowsKnown, &windowsRoot})
        if (!w->empty() && IsSameOrInside(candidate, *w)) return true;
    return !profiles.empty() && IsSameOrInside(candidate, profiles) && (own.empty() || !IsSameOrInside(candidate, own));
}

uint32_t SystemAttributesOf(const std::wstring& path) { return GetFileAttributesW(LongPathForm(path).c_str()); }

bool LinkOnTheWay(const std::wstring& from, const std::wstring& folder, TAttributesOf attributesOf) {
    if (LowerCase(folder) != LowerCase(from) && !IsSameOrInside(LowerCase(folder), LowerCase(from))) return true;
    for (size_t end = from.size();; end = folder.find(L'\\', end + 1)) {
        const uint32_t a = attributesOf(folder.substr(0, end));
        if (a != INVALID_FILE_ATTRIBUTES && IsLink(a)) return true;
        if (end == std::wstring::npos) return false;
    }
}

bool IsProtectedFolder(const std::wstring& folder) {
    const std::wstring candidate = NormalisedFolder(folder);
    // A path with no absolute form could mean anything, the working folder included.
    if (candidate.empty() || IsRootPath(candidate)) return true;
    // The folders do not move while the program runs, and asking the shell for them costs.
    static const std::vector<std::wstring> protectedFolders = ProtectedFolders();
    for (const auto& p : protectedFolders)
        if (IsSameOrInside(p, candidate)) return true;
    return false;
}

namespace {

// What a deletion may start from: the folder's absolute form, and whether it is a usable one.
TDeleteResult CheckFolder(const std::wstring& folder, std::wstring& root, DWORD& attributes) {
    root = AbsolutePath(folder);
    if (root.empty()) return TDeleteResult::Invalid;
    attributes = GetFileAttributesW(LongPathForm(root).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? TDeleteResult::Missing
                                                                           : TDeleteResult::Invalid;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return TDeleteResult::Invalid;
    if (IsProtectedFolder(root)) return TDeleteResult::Protected;
    return TDeleteResult::Deleted;
}

} // namespace

// The check and the deletion work on the one string `root`: nothing is re-derived in between.
TDeleteResult DeleteFolderTree(const std::wstring& folder) {
    std::wstring root;
    DWORD attributes = 0;
    if (const TDeleteResult r = CheckFolder(folder, root, attributes); r != TDeleteResult::Deleted) return r;
    if (!IsLink(attributes)) DeleteContents(root);
    RemoveEntry(root, attributes);
    return TDeleteResult::Deleted;
}

TDeleteResult DeleteManifestEntries(const std::wstring& folder, const TInstallManifest& manifest,
                                    TAttributesOf attributesOf) {
    std::wstring root;
    DWORD attributes = 0;
    if (const TDeleteResult r = CheckFolder(folder, root, attributes); r != TDeleteResult::Deleted) return r;
    for (const auto* list : {&manifest.Files, &manifest.Folders})
        for (const auto& entry : *list)
            if (!IsPlainRelativePath(entry)) return TDeleteResult::Unlisted;
    // Each folder on an entry's way is asked about once, however many entries lie below it.
    std::unordered_set<std::wstring> checked;
    auto wayIsPlain = [&](const std::wstring& entry) {
        const size_t cut = entry.find_last_of(L'\\');
        const std::wstring parent = cut == std::wstring::npos ? root : root + L"\\" + entry.substr(0, cut);
        if (checked.count(LowerCase(parent))) return true;
        if (LinkOnTheWay(root, parent, attributesOf)) return false;
        checked.insert(LowerCase(parent));
        return true;
    };
    for (const auto* list : {&manifest.Files, &manifest.Folders})
        for (const auto& entry : *list)
            if (!wayIsPlain(entry)) return TDeleteResult::Linked;
    for (const auto& f : manifest.Files) {
        const std::wstring full = root + L"\\" + f;
        const DWORD a = attributesOf(full);
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) RemoveEntry(full, a);
    }
    std::vector<std::wstring> folders = manifest.Folders;
    // Deepest first, so that a parent is empty by the time its turn comes.
    std::sort(folders.begin(), folders.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
    });
    // A folder that is not empty stays, as it should: RemoveDirectory refuses it.
    for (const auto& d : folders) RemoveDirectoryW(LongPathForm(root + L"\\" + d).c_str());
    RemoveDirectoryW(LongPathForm(root).c_str());
    return TDeleteResult::Deleted;
}

} // namespace tav
