// Raw LZMA2 on one core, through the project's own encoder and decoder (the packer's and the
// installer's code): bench/lzma-groups.py writes the streams, this times them.
//   lzma_bench decode [--x86] [--dict MB] FILE...   decodes each raw stream whole (1 MB pieces in and out)
//   lzma_bench encode [--x86] FILE...   encodes each file whole at preset 9e
// Prints bytes in, bytes out, seconds and MB/s (of the decoded bytes) over all files, and the most
// memory the decoder held. --dict MB: the dictionary the streams were written with (default 64).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pack/LzmaEncode.h"
#include "zip/LzmaStream.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes a stream decodes to, or -1 when it is refused.
long long Decode(tav::LzmaDecoder& decoder, const std::string& stream, const tav::LzmaOptions& options,
                 std::vector<uint8_t>& out) {
    if (!decoder.Start(options)) return -1;
    size_t at = 0;
    long long produced = 0;
    for (;;) {
        const size_t n = std::min<size_t>(1 << 20, stream.size() - at);
        const auto step = decoder.Step({reinterpret_cast<const uint8_t*>(stream.data()) + at, n}, out,
                                       at + n == stream.size());
        at += step.Consumed;
        produced += static_cast<long long>(step.Produced);
        if (step.Status == tav::LzmaStatus::Finished) return produced;
        if (step.Status != tav::LzmaStatus::Running) return -1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lzma_bench decode|encode [--x86] FILE...\n");
        return 2;
    }
    const bool decode = std::strcmp(argv[1], "decode") == 0;
    int first = 2;
    bool x86 = false;
    uint32_t dictionary = tav::kLzmaMostDictionary;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--x86") == 0) {
            x86 = true;
        } else if (std::strcmp(argv[first], "--dict") == 0 && first + 1 < argc) {
            dictionary = static_cast<uint32_t>(std::atoi(argv[++first])) << 20;
        }
    }
    tav::LzmaDecoder decoder;
    std::vector<uint8_t> out(1 << 20);
    long long in = 0, result = 0;
    size_t memory = 0;
    double seconds = 0;
    for (int i = first; i < argc; ++i) {
        const std::string data = ReadFile(argv[i]);
        const auto start = std::chrono::steady_clock::now();
        long long got = -1;
        if (decode) {
            got = Decode(decoder, data, {.X86 = x86, .DictionarySize = dictionary}, out);
            memory = std::max(memory, decoder.MemoryInUse());
        } else if (auto encoded = tav::pack::LzmaEncode(data, tav::pack::LzmaOptionsFor(data.size(), x86))) {
            got = static_cast<long long>(encoded->size());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (got < 0) {
            std::fprintf(stderr, "%s: refused\n", argv[i]);
            return 1;
        }
        in += static_cast<long long>(data.size());
        result += got;
    }
    const long long decoded = decode ? result : in;
    std::printf("%s %d files: %lld bytes in, %lld bytes out, %.2f s, %.1f MB/s", argv[1], argc - first, in, result,
                seconds, static_cast<double>(decoded) / 1e6 / seconds);
    if (decode) std::printf(", decoder memory %zu bytes", memory);
    std::printf("\n");
    return 0;
}
