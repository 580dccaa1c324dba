#include "installer/DiskSpace.h"

#include <windows.h>

#include "installer/MainUnit.h"
#include "installer/PackageData.h"
#include "shared/RunLog.h"
#include "utilities/TestHooks.h"
#include "zip/FileSeam.h"
#include "zip/ZipDirectory.h"
#include "zip/ZstdFile.h"

namespace installer {
namespace {

// A file takes whole clusters; 4 KB is what NTFS uses on every volume of the usual sizes.
constexpr uint64_t kCluster = 4096;
// The report, the manifest, the journal and the shortcuts.
constexpr uint64_t kMargin = 1u << 20;

bool FDiskWasFull = false;
tav::shared::TSaid FWhy;

uint64_t InClusters(uint64_t bytes) { return (bytes + kCluster - 1) / kCluster * kCluster; }

uint64_t PayloadBytes() {
    tav::ZipArchiveSource part;
    tav::zipfs::SourceFile in;
    tav::ZipDirectory directory;
    // A package that cannot be read is refused later, by the step that reads it.
    if (!FindPackagePart(tav::pack::kPartProgram, part) || in.Open(part.Path, part.Offset, part.Length) != 0 ||
        !tav::ReadZipDirectory(in, directory).empty())
        return 0;
    uint64_t bytes = 0;
    for (const tav::ZipEntry& entry : directory.Entries) bytes += entry.IsFolder ? kCluster : InClusters(entry.Size);
    return bytes;
}

// The number alone: the unit is the text's, as each language writes it.
std::wstring Megabytes(uint64_t bytes) { return std::to_wstring((bytes + (1u << 20) - 1) >> 20); }

} // namespace

uint64_t BytesNeeded() {
    uint64_t bytes = PayloadBytes() + kMargin;
    tav::ZipArchiveSource uninstaller;
    tav::zipfs::SourceFile in;
    // The uninstaller rides compressed: the disk gets the bytes its frame decodes to.
    if (State().InstallOptions.EnableUninstaller && FindPackagePart(tav::pack::kPartUninstaller, uninstaller) &&
        in.Open(uninstaller.Path, uninstaller.Offset, uninstaller.Length) == 0)
        bytes += InClusters(tav::ZstdFileSize(in).value_or(uninstaller.Length));
    return bytes;
}

std::optional<uint64_t> FreeBytesFor(const tav::FolderPath& folder) {
    if (const auto faked = tav::testhooks::FreeBytesOverride()) return faked;
    std::optional<tav::FolderPath> existing = folder;
    while (existing && !existing->IsFolder()) existing = existing->Parent();
    if (!existing) return std::nullopt;
    // The bytes this user may use: a quota counts, the drive's total free space does not.
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW((existing->LongForm() + L"\\").c_str(), &available, nullptr, nullptr)) {
        tav::shared::LogFailure(L"the free disk space could not be read", existing->Text(), GetLastError());
        return std::nullopt;
    }
    return available.QuadPart;
}

bool CheckDiskSpace(const tav::FolderPath& folder) {
    const std::optional<uint64_t> free = FreeBytesFor(folder);
    if (!free) return true;
    const uint64_t needed = BytesNeeded();
    tav::shared::LogLine(L"disk space: " + std::to_wstring(needed) + L" bytes needed, " + std::to_wstring(*free) +
                         L" free");
    if (*free >= needed) return true;
    FDiskWasFull = true;
    State().Failed = true;
    FWhy = tav::shared::Said(tav::texts::TText::DiskFullText, {folder.Text(), Megabytes(needed), Megabytes(*free)});
    ConsoleLine(L"<!> Error: " + FWhy.English);
    tav::shared::LogError(ERROR_DISK_FULL);
    return false;
}

// The window's error page gives no reason, and this one the user can act on.
void TellDiskFull() {
    if (FDiskWasFull && !tav::shared::SilentRequested()) ShowMessageDialog(Said(tav::texts::TText::DiskFullTitle), FWhy, TDialogButtons::Ok);
}

bool DiskWasFull() { return FDiskWasFull; }

} // namespace installer
