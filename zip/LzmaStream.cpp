#include "zip/LzmaStream.h"

#include <lzma.h>

#include "zip/LzmaFilters.h"

#include <cstdlib>
#include <new>

namespace tav {

namespace {

// Each block the library asks for carries its size in front, so that MemoryInUse can tell the
// truth; 16 bytes keep the block as aligned as malloc's.
constexpr size_t kHeader = 16;

} // namespace

struct LzmaDecoder::State {
    lzma_stream Stream = LZMA_STREAM_INIT;
    lzma_allocator Allocator{};
    uint32_t MostDictionary = 0;
    size_t InUse = 0;
    LzmaStatus Status = LzmaStatus::Finished;  // no stream started yet: steps do nothing
    LzmaStatus Failure = LzmaStatus::Running;

    static void* Allocate(void* opaque, size_t count, size_t size) {
        auto* self = static_cast<State*>(opaque);
        if (size != 0 && count > (SIZE_MAX - kHeader) / size) return nullptr;
        auto* block = static_cast<unsigned char*>(std::malloc(kHeader + count * size));
        if (!block) return nullptr;
        *reinterpret_cast<size_t*>(block) = count * size;
        self->InUse += count * size;
        return block + kHeader;
    }
    static void Free(void* opaque, void* ptr) {
        if (!ptr) return;
        auto* block = static_cast<unsigned char*>(ptr) - kHeader;
        static_cast<State*>(opaque)->InUse -= *reinterpret_cast<size_t*>(block);
        std::free(block);
    }

    LzmaStep Fail(LzmaStatus why, LzmaStep step = {}) {
        Status = Failure = why;
        step.Status = why;
        return step;
    }
};

LzmaDecoder::LzmaDecoder(uint32_t mostDictionary) : state_(std::make_unique<State>()) {
    state_->MostDictionary = mostDictionary;
    state_->Allocator = {&State::Allocate, &State::Free, state_.get()};
    state_->Stream.allocator = &state_->Allocator;
}

LzmaDecoder::~LzmaDecoder() {
    if (state_) lzma_end(&state_->Stream);
}

LzmaDecoder::LzmaDecoder(LzmaDecoder&&) noexcept = default;
LzmaDecoder& LzmaDecoder::operator=(LzmaDecoder&& other) noexcept {
    if (this != &other) {
        if (state_) lzma_end(&state_->Stream);
        state_ = std::move(other.state_);
    }
    return *this;
}

bool LzmaDecoder::Start(const LzmaOptions& options) {
    State& s = *state_;
    s.Failure = LzmaStatus::Running;
    // The dictionary is what a package names and the decoder allocates: judged before the library
    // sees it.
    if (options.DictionarySize > s.MostDictionary) {
        s.Fail(LzmaStatus::TooMuchMemory);
        return false;
    }
    // LZMA2 carries its literal and position settings in the stream; only the dictionary is ours.
    lzma_options_lzma lzma2{};
    const LzmaChain chain = MakeLzmaChain(options, lzma2);
    // Keeps the dictionary of the stream before when it has the same size.
    switch (lzma_raw_decoder(&s.Stream, chain.Filters)) {
    case LZMA_OK:
        s.Status = LzmaStatus::Running;
        return true;
    case LZMA_MEM_ERROR:
        s.Fail(LzmaStatus::OutOfMemory);
        return false;
    default:
        s.Fail(LzmaStatus::Damaged);
        return false;
    }
}

LzmaStep LzmaDecoder::Step(std::span<const uint8_t> in, std::span<uint8_t> out, bool inputEnds) {
    State& s = *state_;
    if (s.Status != LzmaStatus::Running) return {.Status = s.Status};
    s.Stream.next_in = in.data();
    s.Stream.avail_in = in.size();
    s.Stream.next_out = out.data();
    s.Stream.avail_out = out.size();
    // Never LZMA_FINISH: it would bind every later step to the same input. The end mark ends the
    // stream by itself (the filter then gives out its last bytes), and truncation is judged here.
    const lzma_ret ret = lzma_code(&s.Stream, LZMA_RUN);
    LzmaStep step{.Consumed = in.size() - s.Stream.avail_in, .Produced = out.size() - s.Stream.avail_out};
    s.Stream.next_in = nullptr;
    s.Stream.next_out = nullptr;
    switch (ret) {
    case LZMA_OK:
        // With room left and all of the input taken, the decoder has given all it can: a
        // complete stream would have reached its end mark.
        if (inputEnds && s.Stream.avail_in == 0 && s.Stream.avail_out > 0) return s.Fail(LzmaStatus::Damaged, step);
        return step;
    case LZMA_STREAM_END:
        s.Status = LzmaStatus::Finished;
        step.Status = LzmaStatus::Finished;
        return step;
    case LZMA_MEM_ERROR:
        return s.Fail(LzmaStatus::OutOfMemory, step);
    case LZMA_BUF_ERROR:
        // Steps without progress: damage only when the input has ended and there is room to
        // write; otherwise the decoder waits for input or room.
        if (inputEnds && s.Stream.avail_out > 0) return s.Fail(LzmaStatus::Damaged, step);
        return step;
    default:
        return s.Fail(LzmaStatus::Damaged, step);
    }
}

LzmaStatus LzmaDecoder::Failure() const { return state_->Failure; }

size_t LzmaDecoder::MemoryInUse() const { return state_->InUse; }

} // namespace tav
