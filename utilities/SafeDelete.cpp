#include "utilities/SafeDelete.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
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
        &FOLDERID_UserProfiles, &FOLDERID_ProgramData,     &FOLDERID_Public,
    };
    std::vector<std::wstring> list;
    for (const auto* id : ids) list.push_back(KnownFolder(*id));
    for (const wchar_t* env : {L"SystemRoot", L"windir", L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432",
                               L"ProgramData", L"USERPROFILE", L"APPDATA", L"LOCALAPPDATA", L"TEMP", L"TMP"})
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

bool IsProtectedFolder(const std::wstring& folder) {
    const std::wstring candidate = NormalisedFolder(folder);
    // A path with no absolute form could mean anything, the working folder included.
    if (candidate.empty() || IsRootPath(candidate)) return true;
    for (const auto& p : ProtectedFolders())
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

TDeleteResult DeleteManifestEntries(const std::wstring& folder, const TInstallManifest& manifest) {
    std::wstring root;
    DWORD attributes = 0;
    if (const TDeleteResult r = CheckFolder(folder, root, attributes); r != TDeleteResult::Deleted) return r;
    const std::wstring rootKey = LowerCase(root);
    // Only names that stay inside the folder are touched, whatever the manifest says.
    auto inside = [&](const std::wstring& rel, std::wstring& full) {
        full = AbsolutePath(root + L"\\" + rel);
        const std::wstring n = LowerCase(full);
        return !rel.empty() && n.size() > rootKey.size() + 1 && IsSameOrInside(n, rootKey);
    };
    std::wstring full;
    for (const auto& f : manifest.Files) {
        if (!inside(f, full)) continue;
        const DWORD a = GetFileAttributesW(LongPathForm(full).c_str());
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) RemoveEntry(full, a);
    }
    std::vector<std::wstring> folders = manifest.Folders;
    // Deepest first, so that a parent is empty by the time its turn comes.
    std::sort(folders.begin(), folders.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
    });
    for (const auto& d : folders)
        if (inside(d, full)) RemoveDirectoryW(LongPathForm(full).c_str());  // fails, as it should, when not empty
    RemoveDirectoryW(LongPathForm(root).c_str());
    return TDeleteResult::Deleted;
}

} // namespace tav
