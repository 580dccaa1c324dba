#include "installer/Payload.h"

#include <windows.h>

#include <vector>

#include "base/UniqueHandle.h"
#include "utilities/Processes.h"
#include "zip/FileSeam.h"
#include "zip/ZipExtractor.h"
#include "utilities/Paths.h"

namespace installer {

bool SavePackagePart(const char* tag, const std::wstring& file) {
    tav::ZipArchiveSource part;
    tav::zipfs::SourceFile in;
    if (!FindPackagePart(tag, part) || in.Open(part.Path, part.Offset, part.Length) != 0) return false;
    const std::wstring target = tav::LongPathForm(file);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    base::UniqueFile out(
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return false;
    std::vector<char> buffer(1u << 20);
    for (uint64_t done = 0; done < in.Size();) {
        const size_t got = in.ReadAt(done, buffer.data(), buffer.size());
        DWORD written = 0;
        if (got == 0 || !WriteFile(out.get(), buffer.data(), static_cast<DWORD>(got), &written, nullptr) ||
            written != got)
            return false;
        done += got;
    }
    return true;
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
