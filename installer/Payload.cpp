#include "installer/Payload.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/UniqueHandle.h"
#include "utilities/Processes.h"
#include "zip/ZipExtractor.h"
#include "utilities/Paths.h"

namespace installer {

bool SavePackagePart(const char* tag, const std::wstring& file) {
    tav::ZipArchiveSource resource;
    if (!FindPackagePart(tag, resource)) return false;
    const auto size = static_cast<DWORD>(resource.Length);
    base::UniqueFile in(CreateFileW(resource.Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(resource.Offset);
    if (!in || !SetFilePointerEx(in.get(), at, nullptr, FILE_BEGIN)) return false;
    const std::wstring target = tav::LongPathForm(file);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    base::UniqueFile out(
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return false;
    std::vector<char> buffer(1u << 20);
    for (DWORD done = 0; done < size;) {
        const DWORD chunk = std::min<DWORD>(size - done, static_cast<DWORD>(buffer.size()));
        DWORD got = 0, written = 0;
        if (!ReadFile(in.get(), buffer.data(), chunk, &got, nullptr) || got != chunk) return false;
        if (!WriteFile(out.get(), buffer.data(), chunk, &written, nullptr) || written != chunk) return false;
        done += chunk;
    }
    return true;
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
