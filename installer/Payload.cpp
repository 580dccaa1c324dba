#include "installer/Payload.h"

#include "installer/PackageData.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/UniqueHandle.h"
#include "utilities/Processes.h"
#include "zip/ZipExtractor.h"
#include "utilities/Paths.h"

namespace installer {

namespace {

// File offset of an address inside this executable's image, through its section table.
bool ImageFileOffset(const void* address, DWORD& offset) {
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto rva = static_cast<DWORD>(static_cast<const BYTE*>(address) - base);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData) {
            offset = rva - section->VirtualAddress + section->PointerToRawData;
            return true;
        }
    }
    return false;
}

} // namespace

// The bytes are read from the executable file through one buffer rather than copied out of the
// mapped image: touching the image would grow the process's memory with the payload's size.
bool LocateResource(const wchar_t* name, tav::ZipArchiveSource& source) {
    // A packed installer carries its package after the image; only a build with the package
    // linked in (the wizard's own test) still finds it among the resources.
    if (FindPackagePart(name, source)) return true;
    HRSRC res = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL data = res ? LoadResource(nullptr, res) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    DWORD offset = 0;
    if (!bytes || !ImageFileOffset(bytes, offset)) return false;
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    if (n == 0 || n >= MAX_PATH * 4) return false;
    source = tav::ZipArchiveSource{tav::LongPathForm(std::wstring(self, n)), offset, SizeofResource(nullptr, res)};
    return true;
}

bool SaveResourceToFile(const wchar_t* name, const std::wstring& file) {
    tav::ZipArchiveSource resource;
    if (!LocateResource(name, resource)) return false;
    const auto size = static_cast<DWORD>(resource.Length);
    platform::UniqueFile in(CreateFileW(resource.Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(resource.Offset);
    if (!in || !SetFilePointerEx(in.get(), at, nullptr, FILE_BEGIN)) return false;
    const std::wstring target = tav::LongPathForm(file);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    platform::UniqueFile out(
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
