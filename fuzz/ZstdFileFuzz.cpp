// Feeds arbitrary bytes to the one-frame reader the installer decodes its uninstaller with and
// checks what must hold for any input: a failure has a reason and success none, and what was
// written never exceeds the size the frame records.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "zip/ZstdFile.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path file = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") /
                    ("tav-zstd-fuzz-" + std::to_string(::getpid()));
    ~Scratch() {
        std::error_code error;
        fs::remove(file, error);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    const fs::path& file = scratch.file;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tav::zipfs::SourceFile in;
    if (in.Open(file.wstring()) != 0) std::abort();
    uint64_t written = 0;
    const std::wstring reason = tav::DecodeZstdFile(in, [&](const void*, size_t n) {
        written += n;
        return true;
    });
    const unsigned long long recorded = ZSTD_getFrameContentSize(data, size);
    if (recorded < ZSTD_CONTENTSIZE_ERROR && written > recorded) {
        std::fprintf(stderr, "invariant broken: %llu bytes written for a frame of %llu\n",
                     static_cast<unsigned long long>(written), recorded);
        std::abort();
    }
    if (reason.empty() && (recorded >= ZSTD_CONTENTSIZE_ERROR || written != recorded)) {
        std::fprintf(stderr, "invariant broken: success without the recorded size\n");
        std::abort();
    }
    return 0;
}
