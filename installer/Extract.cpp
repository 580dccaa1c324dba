/*
 * Handles a "-extract" run from the argument to the exit status. The target folder is checked,
 * then created, and only then is the payload looked up in the package and unpacked. An unusable
 * target ends with the invalid-command-line status before anything is created, a later failure
 * with kStatusFailed, success with 0. Whether the folder existed beforehand decides what a failure
 * may remove.
 */
#include "installer/Extract.h"

#include <windows.h>

#include "base/UniqueHandle.h"
#include "installer/MainUnit.h"
#include "installer/PackageData.h"
#include "shared/ProgramCommandLine.h"
#include "shared/RunLog.h"
#include "utilities/FolderPath.h"
#include "utilities/Processes.h"
#include "utilities/SafeDelete.h"
#include "zip/ZipExtractor.h"

namespace installer {
namespace {

using tav::shared::TSaid;
using tav::texts::TText;

// The position of "-extract" among the arguments; 0 when it is not there or "-help" is.
int ExtractPosition() {
    // The scan goes on after a match, because a "-help" further along still cancels the
    // extraction. The first "-extract" counts, and an argument that is the log option's value is
    // not read as an option.
    int at = 0;
    for (int i = 1; i <= tav::ParamCount(); ++i) {
        if (tav::shared::IsLogValue(i)) continue;
        if (tav::ParamText(i) == L"-help") return 0;
        if (tav::ParamText(i) == L"-extract" && at == 0) at = i;
    }
    return at;
}

bool IsEmptyFolder(const tav::FolderPath& folder) {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW((folder.LongForm() + L"\\*").c_str(), &data);
    // Only "file not found" means empty. Any other error, such as access denied, gives false, so a
    // folder that cannot be listed is refused.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    bool empty = true;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") empty = false;
    } while (empty && FindNextFileW(find, &data));
    FindClose(find);
    return empty;
}

// Only a new or empty folder: what it then holds is exactly the package, and nothing of the
// user's can be written over, as an extraction keeps nothing aside to put back.
std::optional<TSaid> Unusable(const std::optional<tav::FolderPath>& folder, const std::wstring& given) {
    if (given.empty()) return Said(TText::ExtractNoFolder);
    if (!folder) return Said(TText::ExtractNotAbsolute, {given});
    const DWORD a = GetFileAttributesW(folder->LongForm().c_str());
    // Usually the folder does not exist yet, which is fine; if it cannot be made either,
    // CreateFolderTree reports that later.
    if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return Said(TText::ExtractIsFile, {folder->Text()});
    if (!IsEmptyFolder(*folder)) return Said(TText::ExtractNotEmpty, {folder->Text()});
    return std::nullopt;
}

struct TExtractRun {
    bool Silent = false;

    // The console hears every line; the window modes also show the outcome in a dialog.
    TProgramEnd End(int status, const std::wstring& line, const TSaid& title, const TSaid& text) const {
        ConsoleLine(line);
        if (!Silent) ShowMessageDialog(title, text, TDialogButtons::Ok);
        return TProgramEnd::EndNow(status);
    }
    // Prints the reason in English on its own line before the closing line that End prints; the
    // dialog gets the reason alone.
    TProgramEnd Failed(const TSaid& why) const {
        ConsoleLine(L"<!> Error: " + why.English);
        return End(tav::shared::kStatusFailed, L"(!) Extraction has failed", Said(TText::DialogError), why);
    }
};

// What a failed extraction wrote goes again; a folder that was there before stays.
void TakeBack(const tav::FolderPath& folder, bool existed, const tav::ZipExtractResult& result) {
    // Placed holds the folders first, then the files: with PlacedFolders 2 and five entries, 0 and
    // 1 are folders and 2 to 4 files. The two ranges are passed on separately, files first.
    const auto split = result.Placed.begin() + static_cast<std::ptrdiff_t>(result.PlacedFolders);
    tav::DeleteListedEntries(folder, {split, result.Placed.end()}, {result.Placed.begin(), split});
    // Makes the folder again in case the deletion took it along with its contents.
    if (existed) folder.CreateFolderTree();
}

} // namespace

TProgramEnd ExtractIfAsked() {
    const int at = ExtractPosition();
    if (at == 0) return TProgramEnd::GoOn();
    const TExtractRun run{.Silent = tav::shared::RunModeOf(tav::shared::ProgramArguments()) == tav::shared::TRunMode::Silent};
    // With "-extract" as the last argument there is no value to read; the empty text makes
    // Unusable answer ExtractNoFolder.
    const std::wstring given = at < tav::ParamCount() ? tav::ParamStr(at + 1) : L"";
    const auto folder = tav::FolderPath::FromOutside(given);
    if (const std::optional<TSaid> why = Unusable(folder, given)) {
        // The reason is put into the surrounding sentence once per language, so the console line
        // stays English while the dialog shows the chosen one.
        const TSaid said{tav::texts::EnglishText(TText::ExtractUnusable, {why->English}),
                         tav::texts::Text(TText::ExtractUnusable, {why->Shown})};
        ConsoleLine(L"<!> Error: " + said.English);
        return run.End(tav::shared::kStatusInvalidCommandLine, L"(!) Nothing was extracted", Said(TText::DialogError),
                       said);
    }
    // From here on `folder` holds a value, as Unusable gives a reason for every path without an
    // absolute form.
    ConsoleLine(L"(!) Extracting the package into " + folder->Text());
    // Must be read before CreateFolderTree; afterwards it would be true for a new folder too, and
    // a failure would leave that behind.
    const bool existed = folder->IsFolder();
    if (const DWORD error = folder->CreateFolderTree()) {
        tav::shared::LogError(error);
        return run.Failed(Said(TText::ExtractNotCreated, {folder->Text()}));
    }
    tav::ZipArchiveSource payload;
    if (!FindPackagePart(tav::pack::kPartProgram, payload)) {
        // Nothing has been unpacked yet, so the new folder is still empty, the only state in which
        // RemoveDirectoryW removes one.
        if (!existed) RemoveDirectoryW(folder->LongForm().c_str());
        return run.Failed(Said(TText::ExtractNoPackage));
    }
    const tav::ZipExtractResult result = tav::ExtractZipArchive(payload, *folder);
    if (!result.Success) {
        TakeBack(*folder, existed, result);
        return run.Failed(Said(TText::ExtractFailed, {result.Reason}));
    }
    return run.End(0, L"(!) The package was extracted into " + folder->Text(), Said(TText::ExtractedTitle),
                   Said(TText::ExtractedText, {folder->Text()}));
}

} // namespace installer
