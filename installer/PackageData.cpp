#include "installer/PackageData.h"

#include <windows.h>

#include "base/UniqueHandle.h"
#include "utilities/Paths.h"
#include "utilities/Utf8.h"
#include "zip/FileSeam.h"

namespace installer {

namespace {

struct OpenedPackage {
    std::wstring File;
    // The checked file, held for the life of the process and shared for reading only: while it is
    // open nobody can write it, rename it or put another file under its name, so every part read
    // later by path is a part of the bytes that were checked (an installer in Downloads, started
    // elevated, must not install what another program slipped in after the check).
    base::UniqueFile Held;
    tav::pack::AddedData Data;
    bool Sound = false;
};

OpenedPackage& Package() {
    static OpenedPackage package;
    return package;
}

} // namespace

std::wstring OpenPackageData(const std::wstring& installer) {
    OpenedPackage& package = Package();
    package.File = installer;
    if (installer.empty()) {
        wchar_t self[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
        if (n == 0 || n >= MAX_PATH * 4) return L"its own file cannot be found";
        package.File = tav::LongPathForm(std::wstring(self, n));
    }
    // A virus scanner or a download still closing may hold it a moment with rights that exclude ours.
    for (int attempt = 0; attempt < 20; ++attempt) {
        package.Held.reset(CreateFileW(package.File.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (package.Held || GetLastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(100);
    }
    // Read by name while held: the name cannot lead to other bytes meanwhile.
    tav::zipfs::SourceFile file;
    if (!package.Held || file.Open(package.File) != 0) return L"its own file cannot be read";
    auto read = [&file](uint64_t offset, void* buffer, size_t count) {
        return file.ReadAt(offset, buffer, count) == count;
    };
    const std::string why = tav::pack::ReadAddedData(read, file.Size(), package.Data);
    if (!why.empty()) return tav::Utf8ToWide(why);
    namespace pack = tav::pack;
    if (!pack::FindPart(package.Data, pack::kPartConfig) || !pack::FindPart(package.Data, pack::kPartProgram) ||
        !pack::FindPart(package.Data, pack::kPartUninstaller))
        return L"the package data is incomplete or altered";
    package.Sound = true;
    return {};
}

bool FindPackagePart(const char* tag, tav::ZipArchiveSource& part) {
    const OpenedPackage& package = Package();
    const tav::pack::PackagePart* found = package.Sound ? tav::pack::FindPart(package.Data, tag) : nullptr;
    if (!found) return false;
    part = tav::ZipArchiveSource{package.File, found->Offset, found->Length};
    return true;
}

std::string PackagePartBytes(const char* tag) {
    tav::ZipArchiveSource part;
    if (!FindPackagePart(tag, part) || part.Length > (64u << 20)) return {};
    tav::zipfs::SourceFile file;
    std::string bytes(static_cast<size_t>(part.Length), '\0');
    if (file.Open(part.Path, part.Offset, part.Length) != 0 || file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
        return {};
    return bytes;
}

} // namespace installer
