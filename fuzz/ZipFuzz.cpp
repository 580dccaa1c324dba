// Feeds arbitrary bytes to the extractor as an archive and checks what must hold for any input:
// nothing appears outside the destination, a failure has a reason and success none, and
// everything reported as placed is there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "zip/ZipExtractor.h"

namespace fs = std::filesystem;

namespace {

// Two levels below the workspace, so that a name climbing out by one or two is seen.
struct Workspace {
    fs::path root, folder, archive, dest;
    Workspace() {
        const char* base = std::getenv("TAV_FUZZ_TMP");
        root = fs::path(base ? base : (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp")) /
               ("tav-zip-fuzz-" + std::to_string(::getpid()));
        folder = root / "a" / "b";
        archive = folder / "archive.zip";
        dest = folder / "dest";
        fs::remove_all(root);
        fs::create_directories(folder);
    }
    ~Workspace() {
        std::error_code error;
        fs::remove_all(root, error);
    }
};

[[noreturn]] void Broken(const char* what, const fs::path& path = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, path.c_str());
    std::abort();
}

// Only a/, a/b/, the archive and what is inside dest may exist.
void CheckNothingOutside(const Workspace& w) {
    for (auto it = fs::recursive_directory_iterator(w.root); it != fs::end(it); ++it) {
        const fs::path& p = it->path();
        if (p == w.dest) {
            it.disable_recursion_pending();
            continue;
        }
        if (p != w.root / "a" && p != w.folder && p != w.archive) Broken("written outside the destination:", p);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Workspace w;
    {
        std::ofstream out(w.archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::remove_all(w.dest);
    fs::create_directory(w.dest);
    // Odd sizes take the threaded path as well; the choice stays a function of the input.
    const tav::ZipExtractResult result =
        tav::ExtractZipArchive(w.archive.wstring(), w.dest.wstring(), size % 2 == 0 ? 1 : 2);
    if (result.Success != result.Reason.empty()) Broken("a reason must come with failure and only then");
    for (const auto& name : result.Placed) {
        // UTF-32 converts to the UTF-8 of the file names whatever the locale.
        const fs::path placed = w.dest / std::u32string(name.begin(), name.end());
        if (!fs::exists(fs::symlink_status(placed))) Broken("reported as placed but missing:", placed);
    }
    CheckNothingOutside(w);
    return 0;
}
