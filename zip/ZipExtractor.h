#pragma once
// Extracts a ZIP archive (stored, Deflate and zstd entries, ZIP64) into an existing folder.
//
// Nothing is ever written outside the destination: before any write the whole directory is
// read and every name checked; an absolute path, a drive or UNC prefix, a ".." component,
// a name with ':' (drive or alternate data stream), a device name or a folder on the way that
// is a link fails the extraction. Encrypted entries, links, methods other than stored,
// Deflate and zstd, zstd frames that ask for more than a 2 MB window, split archives, size or
// CRC mismatches and truncation fail it too.
//
// Entries are spread over worker threads; each streams its data through fixed buffers, so
// memory does not grow with the size of the payload. Existing files are replaced, read-only
// ones included. When an entry name occurs twice, the later entry wins.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

struct ZipExtractResult {
    bool Success = false;
    std::wstring Reason;  // what went wrong, for people; empty on success
    // What was placed, relative to the destination, with the platform's separators: every
    // folder (parents before children, including folders that already existed), then every
    // file in archive order. After a failure: what may have been written so far, for cleanup.
    std::vector<std::wstring> Placed;
    size_t PlacedFolders = 0;  // how many of Placed, from the front, are folders
    uint64_t Bytes = 0;        // the files' sizes together, from the archive's directory
};

// Told, once the whole directory has been checked and before anything is written, what the
// extraction is about to place (the folders, then the files, in Placed's form); answering false
// stops it before any write. Lets a caller record what it places before it is there.
using ZipBeforeWrite =
    std::function<bool(const std::vector<std::wstring>& folders, const std::vector<std::wstring>& files)>;
// Asked for each entry (in Placed's form) whether to extract it; an entry it declines is neither
// written nor placed nor counted, and neither are the folders only it needed. Empty: every entry.
using ZipEntryFilter = std::function<bool(const std::wstring& name)>;

// An archive file, or an archive carried inside another file: `Length` bytes from `Offset`
// (an installer's payload read where it lies in the executable, with no copy).
struct ZipArchiveSource {
    std::wstring Path;
    uint64_t Offset = 0;
    uint64_t Length = UINT64_MAX;
};

// `workers`: threads to spread the entries over; 0 means one per processor core.
// Never throws; on failure, files already extracted stay in the destination.
ZipExtractResult ExtractZipArchive(const std::wstring& archive, const std::wstring& destination,
                                   unsigned workers = 0, const ZipBeforeWrite& beforeWrite = {},
                                   const ZipEntryFilter& filter = {}) noexcept;
ZipExtractResult ExtractZipArchive(const ZipArchiveSource& archive, const std::wstring& destination,
                                   unsigned workers = 0, const ZipBeforeWrite& beforeWrite = {},
                                   const ZipEntryFilter& filter = {}) noexcept;
#ifdef _WIN32
class FolderPath;
// Into a destination normalised where it came in: taken as it is, not worked out again.
ZipExtractResult ExtractZipArchive(const ZipArchiveSource& archive, const FolderPath& destination,
                                   unsigned workers = 0, const ZipBeforeWrite& beforeWrite = {},
                                   const ZipEntryFilter& filter = {}) noexcept;
#endif

} // namespace tav
