#pragma once
// The filter chain both ends of a raw LZMA2 stream build from its options: the x86 filter when
// it was applied, then LZMA2 with `lzma2`, which must outlive the chain.
#include <lzma.h>

#include "zip/LzmaOptions.h"

namespace tav {

struct LzmaChain {
    lzma_filter Filters[3];
};

inline LzmaChain MakeLzmaChain(const LzmaOptions& options, lzma_options_lzma& lzma2) {
    lzma2.dict_size = options.DictionarySize;
    LzmaChain chain{};
    size_t n = 0;
    if (options.X86) chain.Filters[n++] = {LZMA_FILTER_X86, nullptr};
    chain.Filters[n++] = {LZMA_FILTER_LZMA2, &lzma2};
    chain.Filters[n] = {LZMA_VLI_UNKNOWN, nullptr};
    return chain;
}

} // namespace tav
