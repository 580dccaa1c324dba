// Extracts an archive with the project's ZIP reader: zip_extract ARCHIVE FOLDER [WORKERS].
// The benchmark times it against unzip (natively) and against the floor (under Wine).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zip/EntryName.h"
#include "zip/ZipExtractor.h"

namespace {

int Run(const std::wstring& archive, const std::wstring& folder, unsigned workers) {
    const tav::ZipExtractResult result = tav::ExtractZipArchive(archive, folder, workers);
    if (!result.Success) {
        std::fprintf(stderr, "extraction failed: %ls\n", result.Reason.c_str());
        return 1;
    }
    std::printf("%zu placed\n", result.Placed.size());
    return 0;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    return Run(argv[1], argv[2], argc > 3 ? static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10)) : 0);
}
#else
int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::wstring archive, folder;
    tav::DecodeEntryName(argv[1], true, archive);
    tav::DecodeEntryName(argv[2], true, folder);
    return Run(archive, folder, argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0);
}
#endif
