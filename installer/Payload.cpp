#include "installer/Payload.h"

#include <windows.h>

#include <algorithm>

#include "platform/UniqueHandle.h"
#include "utilities/Processes.h"
#include "zip/ZipExtractor.h"

namespace installer {

bool SaveResourceToFile(const wchar_t* name, const std::wstring& file) {
    HRSRC res = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    const auto* bytes = static_cast<const char*>(data ? LockResource(data) : nullptr);
    if (!bytes) return false;
    const DWORD size = SizeofResource(nullptr, res);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    platform::UniqueFile f(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    for (DWORD done = 0; done < size;) {
        const DWORD chunk = std::min<DWORD>(size - done, 1u << 24);
        DWORD written = 0;
        if (!WriteFile(f.get(), bytes + done, chunk, &written, nullptr) || written != chunk) return false;
        done += written;
    }
    return true;
}

bool ExtractPayload(const std::wstring& archive, const std::wstring& folder, tav::TInstallManifest& manifest,
                    std::wstring& error) {
    const tav::ZipExtractResult result = tav::ExtractZipArchive(archive, tav::ExcludeTrailingPathDelimiter(folder));
    // Recorded after a failure too: the cleanup then knows what the install placed.
    const std::wstring root = tav::IncludeTrailingPathDelimiter(folder);
    for (const auto& name : result.Placed) {
        if (tav::DirectoryExists(root + name))
            manifest.AddFolder(name);
        else
            manifest.AddFile(name);
    }
    error = result.Reason;
    return result.Success;
}

} // namespace installer
