#include "installer/Payload.h"

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include <zstd.h>

#include "base/UniqueHandle.h"
#include "utilities/Processes.h"
#include "zip/FileSeam.h"
#include "zip/ZipExtractor.h"
#include "utilities/Paths.h"

namespace installer {

namespace {

// Writes all of `in` to `out` as it is.
bool CopyPart(const tav::zipfs::SourceFile& in, HANDLE out) {
    std::vector<char> buffer(1u << 20);
    for (uint64_t done = 0; done < in.Size();) {
        const size_t got = in.ReadAt(done, buffer.data(), buffer.size());
        DWORD written = 0;
        if (got == 0 || !WriteFile(out, buffer.data(), static_cast<DWORD>(got), &written, nullptr) || written != got)
            return false;
        done += got;
    }
    return true;
}

// Writes what the zstd frames of `in` hold: exactly the size the first frame records, no byte
// more, and only when the part ends where the last frame does.
bool DecodePart(const tav::zipfs::SourceFile& in, HANDLE out) {
    char header[18];
    const size_t got = in.ReadAt(0, header, sizeof header);
    const unsigned long long size = ZSTD_getFrameContentSize(header, got);
    if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR) return false;
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context || ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, 23))) return false;
    std::vector<char> input(1u << 17), output(1u << 18);
    uint64_t read = 0, written = 0;
    size_t status = 1;
    ZSTD_inBuffer from{input.data(), 0, 0};
    bool outputFull = false;
    while (read < in.Size() || from.pos < from.size || status != 0) {
        if (from.pos == from.size && !outputFull) {
            const size_t n = in.ReadAt(read, input.data(), input.size());
            if (n == 0) return false;
            read += n;
            from = {input.data(), n, 0};
        }
        ZSTD_outBuffer to{output.data(), output.size(), 0};
        status = ZSTD_decompressStream(context.get(), &to, &from);
        if (ZSTD_isError(status) || to.pos > size - written) return false;
        outputFull = to.pos == to.size;
        DWORD done = 0;
        if (to.pos > 0 && (!WriteFile(out, output.data(), static_cast<DWORD>(to.pos), &done, nullptr) || done != to.pos))
            return false;
        written += to.pos;
    }
    return written == size;
}

} // namespace

bool SavePackagePart(const char* tag, const std::wstring& file) {
    tav::ZipArchiveSource part;
    tav::zipfs::SourceFile in;
    if (!FindPackagePart(tag, part) || in.Open(part.Path, part.Offset, part.Length) != 0) return false;
    const std::wstring target = tav::LongPathForm(file);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    base::UniqueFile out(
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return false;
    // The packer compresses the uninstaller; every other part is carried as it is.
    return std::string_view(tag) == tav::pack::kPartUninstaller ? DecodePart(in, out.get()) : CopyPart(in, out.get());
}

bool ExtractPayload(const tav::ZipArchiveSource& archive, const tav::FolderPath& folder, tav::TInstallManifest& manifest,
                    const std::wstring& manifestFile, TInstallRollback& rollback, std::wstring& error, uint64_t& bytes) {
    // A crash halfway through still leaves a manifest that names everything this install placed.
    auto record = [&](const std::vector<std::wstring>& folders, const std::vector<std::wstring>& files) {
        if (!rollback.WillPlace(folders, files)) return false;
        manifest.AddFolders(folders);
        manifest.AddFiles(files);
        return tav::WriteInstallManifest(manifestFile, manifest);
    };
    const tav::ZipExtractResult result =
        tav::ExtractZipArchive(archive, folder, 0, record);
    error = result.Reason;
    bytes = result.Bytes;
    return result.Success;
}

} // namespace installer
