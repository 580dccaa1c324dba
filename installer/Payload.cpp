#include "installer/Payload.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "base/UniqueHandle.h"
#include "installer/PackageData.h"
#include "utilities/Processes.h"
#include "zip/FileSeam.h"
#include "zip/ZipExtractor.h"
#include "zip/ZstdFile.h"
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

// Writes the bytes the part's zstd frame holds; the packer wrote it against this program's code.
bool DecodePart(const tav::zipfs::SourceFile& in, HANDLE out) {
    const std::string program = PackageProgramBytes();
    if (program.empty()) return false;
    return tav::DecodeZstdFile(
               in,
               [out](const void* data, size_t size) {
                   DWORD done = 0;
                   return WriteFile(out, data, static_cast<DWORD>(size), &done, nullptr) && done == size;
               },
               tav::ZstdFilePrefix(program))
        .empty();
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
                    const std::wstring& manifestFile, TInstallRollback& rollback, std::wstring& error, uint64_t& bytes,
                    const tav::ZipEntryFilter& chosen) {
    // A crash halfway through still leaves a manifest that names everything this install placed.
    auto record = [&](const std::vector<std::wstring>& folders, const std::vector<std::wstring>& files) {
        if (!rollback.WillPlace(folders, files)) return false;
        manifest.AddFolders(folders);
        manifest.AddFiles(files);
        return tav::WriteInstallManifest(manifestFile, manifest);
    };
    const tav::ZipExtractResult result =
        tav::ExtractZipArchive(archive, folder, 0, record, chosen);
    error = result.Reason;
    bytes = result.Bytes;
    return result.Success;
}

} // namespace installer
