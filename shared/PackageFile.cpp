#include "shared/PackageFile.h"

#include <windows.h>

#include "utilities/Paths.h"
#include "utilities/Utf8.h"
#include "zip/FileSeam.h"

namespace tav::shared {

std::wstring TPackageFile::Open(const std::wstring& file) {
    FFile = file;
    FState = TPackageState::Damaged;
    FData = {};
    if (file.empty()) {
        wchar_t self[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
        if (n == 0 || n >= MAX_PATH * 4) return L"its own file cannot be found";
        FFile = tav::LongPathForm(std::wstring(self, n));
    }
    // A virus scanner or a download still closing may hold it a moment with rights that exclude ours.
    for (int attempt = 0; attempt < 20; ++attempt) {
        FHeld.reset(CreateFileW(FFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (FHeld || GetLastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(100);
    }
    // Read by name while held: the name cannot lead to other bytes meanwhile.
    tav::zipfs::SourceFile source;
    if (!FHeld || source.Open(FFile) != 0) return L"its own file cannot be read";
    auto read = [&source](uint64_t offset, void* buffer, size_t count) {
        return source.ReadAt(offset, buffer, count) == count;
    };
    const std::string why = tav::pack::ReadAddedData(read, source.Size(), FData);
    if (!why.empty()) {
        if (!tav::pack::CarriesAddedData(read, source.Size())) FState = TPackageState::None;
        FData = {};
        return tav::Utf8ToWide(why);
    }
    FState = TPackageState::Sound;
    return {};
}

bool TPackageFile::FindPart(const char* tag, tav::ZipArchiveSource& part) const {
    const tav::pack::PackagePart* found = FState == TPackageState::Sound ? tav::pack::FindPart(FData, tag) : nullptr;
    if (!found) return false;
    part = tav::ZipArchiveSource{FFile, found->Offset, found->Length};
    return true;
}

std::string TPackageFile::PartBytes(const char* tag) const {
    tav::ZipArchiveSource part;
    if (!FindPart(tag, part) || part.Length > (64u << 20)) return {};
    tav::zipfs::SourceFile file;
    std::string bytes(static_cast<size_t>(part.Length), '\0');
    if (file.Open(part.Path, part.Offset, part.Length) != 0 || file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
        return {};
    return bytes;
}

std::string TPackageFile::ProgramBytes() const {
    if (FState != TPackageState::Sound || FData.Start > (64u << 20)) return {};
    tav::zipfs::SourceFile file;
    std::string bytes(static_cast<size_t>(FData.Start), '\0');
    if (file.Open(FFile, 0, FData.Start) != 0 || file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) return {};
    return bytes;
}

} // namespace tav::shared
