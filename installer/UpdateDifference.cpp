#include "installer/UpdateDifference.h"

#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "installer/MainUnit.h"
#include "shared/RunLog.h"
#include "shared/ShortcutOwner.h"
#include "shared/UninstallRecord.h"
#include "utilities/FolderPath.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"
#include "utilities/TextFunctions.h"

namespace installer {
namespace {

bool AllUsers() { return State().InstallOptions.InstallPick == TInstallPick::AllUser; }

// Windows ignores the letter case: "Readme.txt" of the earlier version is "README.txt" of this one.
std::unordered_set<std::wstring> LowerCased(const std::vector<std::wstring>& names) {
    std::unordered_set<std::wstring> set;
    for (const auto& n : names) set.insert(tav::LowerCase(n));
    return set;
}

// The manifest lies in a folder the user can write, so it is held to what the uninstaller holds
// it to: every entry a plain name inside the folder, and no link on the way to any of them.
bool Confined(const tav::FolderPath& root, const tav::TInstallManifest& earlier, std::wstring& why) {
    std::unordered_set<std::wstring> checked;
    auto plainWay = [&](const std::optional<tav::FolderPath>& way) {
        if (!way) return false;
        const std::wstring key = tav::LowerCase(way->Text());
        if (checked.count(key)) return true;
        if (tav::LinkOnTheWay(root, *way)) return false;
        checked.insert(key);
        return true;
    };
    for (const auto* list : {&earlier.Files, &earlier.Folders})
        for (const auto& entry : *list)
            if (!tav::IsPlainRelativePath(entry)) return why = L"it names a place outside the install folder: " + entry, false;
    for (const auto& f : earlier.Files) {
        const size_t cut = f.find_last_of(L'\\');
        if (!plainWay(cut == std::wstring::npos ? std::optional(root) : root.Child(f.substr(0, cut))))
            return why = L"a folder on the way to one of its files is a link: " + f, false;
    }
    for (const auto& d : earlier.Folders)
        if (!plainWay(root.Child(d))) return why = L"one of its folders is a link or lies behind one: " + d, false;
    return true;
}

} // namespace

void RememberEarlierInstall() {
    State().Earlier = {};
    tav::TInstallManifest earlier;
    const std::wstring file = InstallFolder().WithDelimiter() + tav::kInstallManifestName;
    if (tav::ReadInstallManifest(file, earlier) && earlier.AppName == State().AppOptions.AppId)
        State().Earlier.Manifest = std::move(earlier);
}

bool RemoveDroppedFiles() {
    auto& earlier = State().Earlier;
    if (!earlier.Manifest) return true;
    const tav::FolderPath& root = InstallFolder();
    std::wstring why;
    if (!Confined(root, *earlier.Manifest, why)) {
        ConsoleLine(L"(!) Nothing of the earlier version was removed, as its install manifest cannot be trusted: " + why);
        return true;
    }
    const auto placedFiles = LowerCased(State().Manifest.Files);
    for (const auto& f : earlier.Manifest->Files) {
        if (placedFiles.count(tav::LowerCase(f)) || !tav::FileExists(root.WithDelimiter() + f)) continue;
        if (!State().Rollback.WillPlace(f)) return false;
        tav::shared::LogLine(L"removed with the earlier version: " + root.WithDelimiter() + f);
    }
    const auto placedFolders = LowerCased(State().Manifest.Folders);
    for (const auto& d : earlier.Manifest->Folders)
        if (!placedFolders.count(tav::LowerCase(d))) earlier.DroppedFolders.push_back(d);
    return true;
}

// Only the shortcut's own place is looked at, computed as the uninstaller computes it.
bool RemoveUnwantedShortcuts() {
    if (!State().Earlier.Manifest && !State().PreviousInstall.Exists) return true;
    using tav::shared::TShortcutFolder;
    const struct { bool Wanted; TShortcutFolder Folder; TJournalLink Kind; } links[] = {
        {State().InstallOptions.CreateStartMenu, TShortcutFolder::StartMenuPrograms, TJournalLink::StartMenu},
        {State().InstallOptions.CreateDesktop, TShortcutFolder::Desktop, TJournalLink::Desktop},
    };
    for (const auto& l : links) {
        const std::wstring link = tav::shared::ShortcutPath(l.Folder, State().AppOptions.AppName, AllUsers());
        if (l.Wanted || !tav::FileExists(link)) continue;
        // Another application of the same short name may own that place.
        if (tav::shared::ShortcutOfAnotherApplication(link, InstallFolder())) continue;
        if (!State().Rollback.WillMakeLink(l.Kind)) return false;
        tav::shared::LogLine(L"shortcut of the earlier version removed: " + link);
    }
    return true;
}

void RemoveDroppedFolders() {
    std::vector<std::wstring> folders = std::move(State().Earlier.DroppedFolders);
    State().Earlier.DroppedFolders.clear();
    if (folders.empty()) return;
    const tav::FolderPath& root = InstallFolder();
    // Deepest first, so that a parent is empty by the time its turn comes; one the user put
    // something into stays, as RemoveDirectory refuses it.
    std::sort(folders.begin(), folders.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::count(a.begin(), a.end(), L'\\') > std::count(b.begin(), b.end(), L'\\');
    });
    for (const auto& d : folders) {
        const auto folder = root.Child(d);
        if (!folder || tav::LinkOnTheWay(root, *folder)) continue;
        if (RemoveDirectoryW(folder->LongForm().c_str()))
            tav::shared::LogLine(L"folder of the earlier version removed: " + folder->Text());
    }
}

} // namespace installer
