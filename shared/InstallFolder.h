#pragma once
// Which folders an installation may live in. The installer refuses what its uninstaller would
// refuse to remove, so both programs ask this one rule; and one folder holds one application.
#include <optional>
#include <string>
#include <vector>

#include "utilities/FolderPath.h"
#include "utilities/SafeDelete.h"

namespace tav::shared {

enum class TFolderVerdict {
    Usable,
    Stream,             // a colon after the drive: a stream of a file, not a folder
    Protected,          // a system or user folder, or one that holds one (IsProtectedFolder)
    SystemOrOtherUser,  // in the Windows folder or in another user's profile
    Link,               // the folder itself is a junction or symbolic link
};

TFolderVerdict JudgeInstallFolder(const FolderPath& folder, TAttributesOf attributesOf = SystemAttributesOf);
inline bool MayHoldInstallation(const FolderPath& folder, TAttributesOf attributesOf = SystemAttributesOf) {
    return JudgeInstallFolder(folder, attributesOf) == TFolderVerdict::Usable;
}
// For the log: why the folder was refused.
std::wstring VerdictText(TFolderVerdict verdict);

// The application whose install report or manifest lies in `folder` when it is not `appName` (its identity)
// (names compared as Windows compares them): its name, or a description when the file names none
// that can be read. Empty when the folder holds neither file or only `appName`'s.
std::wstring OtherApplicationIn(const FolderPath& folder, const std::wstring& appName);

// The InstallLocation of an uninstall record (hive name and key path as the report gives them), in
// the record's own view; none when there is no such record, an empty one when it has no location.
std::optional<std::wstring> RecordInstallLocation(const std::wstring& hiveName, const std::wstring& keyPath);
// A string value of that record the same way.
std::optional<std::wstring> RecordText(const std::wstring& hiveName, const std::wstring& keyPath, const wchar_t* value);

struct TRecordFolder {
    std::wstring Record;  // hive, view and key, for the log and the console
    FolderPath Folder;
};
// The install folder of every uninstall record of either hive, in both registry views, that
// names one with an absolute form.
std::vector<TRecordFolder> InstallFoldersOfRecords();

} // namespace tav::shared
