#pragma once
// Decoding of a raw LZMA2 stream (optionally behind the x86 filter), a piece at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "zip/LzmaOptions.h"

namespace tav {

enum class LzmaStatus {
    Running,        // more input or more room for output is needed
    Finished,       // the stream's end mark is decoded; nothing more comes out
    Damaged,        // not a valid stream, or it ends before its end mark
    OutOfMemory,    // the system refused the decoder's memory
    TooMuchMemory,  // the options name a dictionary above the decoder's limit
};

struct LzmaStep {
    size_t Consumed = 0;  // bytes taken from the input span
    size_t Produced = 0;  // bytes written to the start of the output span
    LzmaStatus Status = LzmaStatus::Running;
};

class LzmaDecoder {
public:
    // A dictionary above `mostDictionary` is refused before anything is allocated.
    explicit LzmaDecoder(uint32_t mostDictionary = kLzmaMostDictionary);
    ~LzmaDecoder();
    LzmaDecoder(LzmaDecoder&&) noexcept;
    LzmaDecoder& operator=(LzmaDecoder&&) noexcept;

    // Begins a new stream (also after a finished or failed one). False, with Failure() telling
    // why, when the options are refused or the memory cannot be had.
    bool Start(const LzmaOptions& options);

    // Decodes what fits of `in` into `out`. `inputEnds` says that `in` holds the rest of the
    // stream: a stream that then stops short of its end mark is Damaged. After Finished or an
    // error, further steps change nothing and repeat the status until the next Start.
    LzmaStep Step(std::span<const uint8_t> in, std::span<uint8_t> out, bool inputEnds);

    LzmaStatus Failure() const;  // why the last Start or Step failed; Running when none did
    size_t MemoryInUse() const;  // bytes the decoder holds now (the dictionary, mostly)

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tav
