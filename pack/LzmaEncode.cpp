/*
 * Picks a dictionary that fits the input and runs liblzma's raw encoder over the whole buffer; the
 * decoder needs the same LzmaOptions, since a raw stream does not carry them.
 */
#include "pack/LzmaEncode.h"

#include <lzma.h>

#include "zip/LzmaFilters.h"

#include <algorithm>

namespace tav::pack {

static_assert(kLzmaExtreme == LZMA_PRESET_EXTREME);

LzmaOptions LzmaOptionsFor(uint64_t inputSize, bool x86, uint32_t mostDictionary) {
    mostDictionary = std::clamp<uint32_t>(mostDictionary, LZMA_DICT_SIZE_MIN, kLzmaMostDictionary);
    // Steps of 2^n and 3 * 2^(n-1): the sizes LZMA2's own dictionary property names.
    uint32_t d = LZMA_DICT_SIZE_MIN;
    while (d < inputSize && d < mostDictionary) d = (d & (d - 1)) == 0 ? d / 2 * 3 : d / 3 * 4;
    // The last step may pass a limit that is not itself such a size: for 20000 bytes d goes 4096,
    // 6144, 8192, 12288, 16384, 24576, and with a limit of 20480 the result is 20480.
    return {.X86 = x86, .DictionarySize = std::min(d, mostDictionary)};
}

std::optional<std::string> LzmaEncode(std::string_view input, const LzmaOptions& options, uint32_t preset) {
    lzma_options_lzma lzma2{};
    if (lzma_lzma_preset(&lzma2, preset)) return std::nullopt;
    const LzmaChain chain = MakeLzmaChain(options, lzma2);

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, chain.Filters) != LZMA_OK) return std::nullopt;
    std::string out;
    out.resize(input.size() / 4 + 4096);
    stream.next_in = reinterpret_cast<const uint8_t*>(input.data());
    stream.avail_in = input.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        // Grows only when full, and both output fields are then set anew because resize may move
        // the buffer.
        if (stream.total_out == out.size()) out.resize(out.size() * 2);
        stream.next_out = reinterpret_cast<uint8_t*>(out.data()) + stream.total_out;
        stream.avail_out = out.size() - stream.total_out;
        ret = lzma_code(&stream, LZMA_FINISH);
    }
    out.resize(stream.total_out);
    out.shrink_to_fit();  // the packer holds many groups at once
    lzma_end(&stream);
    if (ret != LZMA_STREAM_END) return std::nullopt;
    return out;
}

} // namespace tav::pack
