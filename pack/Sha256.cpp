/*
 * Computes SHA-256 over data that arrives in pieces of any size. Update counts the bytes, hands
 * whole 64-byte blocks to Blocks and keeps the remainder in buffer_; Final sends the padding
 * through Update and then reads out the state. Blocks uses either the processor's SHA instructions
 * or portable rounds, as settled in the constructor, and both keep the state in the same layout
 * between calls. Final alters the state and the counters, so an object yields one digest and
 * cannot be continued afterwards.
 */
#include "pack/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TAV_SHA_INSTRUCTIONS 1
#endif

namespace tav::pack {

namespace {

// One constant per round, in round order: the portable code takes them singly, the vector code
// loads four at once from kRound + 4 * j.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must be from 1 to 31, as a shift by 32 is undefined for this type.
inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void PortableBlock(uint32_t* state, const uint8_t* p) {
    uint32_t w[64];
    // Message words are big-endian whatever the machine: the bytes 61 62 63 80 give 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the state from before the block chains each block to all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#ifdef TAV_SHA_INSTRUCTIONS
// The SHA extensions keep the state as two vectors, ABEF and CDGH; each sha256rnds2 does two
// rounds, and sha256msg1/msg2 extend the message four words at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void InstructionBlocks(uint32_t* state, const uint8_t* p, size_t count) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    // The vector names list the lanes from the highest down, so loading a, b, c, d gives dcba. The
    // shuffles and the two merges below regroup the eight words into the order the instructions
    // expect.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, p += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j) {
            // `w` is a ring of the last 16 message words. Group j replaces group j - 4, whose
            // words are the oldest input to the new ones.
            __m128i& group = w[j & 3];
            if (j < 4) {
                group = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j)), byteSwap);
            } else {
                const __m128i last = w[(j - 1) & 3];
                // For j = 4, words 16 to 19 arise from words 0 to 4 here, words 9 to 12 through
                // alignr, and words 14 and 15 through msg2, which also feeds the new words 16 and
                // 17 into 18 and 19.
                __m128i next = _mm_sha256msg1_epu32(group, w[(j - 3) & 3]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(last, w[(j - 2) & 3], 4));
                group = _mm_sha256msg2_epu32(next, last);
            }
            const __m128i k = _mm_add_epi32(group, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * j)));
            // After two rounds the old ABEF is the new CDGH, so the two variables swap roles here
            // and swap back on the next line. Each call uses the low two words of `k`; the shuffle
            // brings down the upper two.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(k, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the regrouping, so that state_ again holds a to h in order for Final or the next
    // call.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// InstructionBlocks is compiled for SSSE3, SSE4.1 and SHA, and running it without any one of them
// could raise an illegal instruction. The first two flags are saved before the second query
// overwrites the registers.
bool ProcessorHasSha() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & (1u << 29));
}
#else
bool ProcessorHasSha() { return false; }
#endif

} // namespace

bool Sha256Accelerated() {
    // The processor is asked once; later calls reuse the answer.
    static const bool has = ProcessorHasSha();
    return has;
}

Sha256::Sha256(bool allowInstructions)
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      instructions_(allowInstructions && Sha256Accelerated()) {}

void Sha256::Blocks(const uint8_t* p, size_t count) {
#ifdef TAV_SHA_INSTRUCTIONS
    if (instructions_) return InstructionBlocks(state_, p, count);
#endif
    for (; count > 0; --count, p += 64) PortableBlock(state_, p);
}

void Sha256::Update(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    total_ += size;
    if (used_ > 0) {
        // Tops up a partial block first. With 60 bytes held and 10 arriving, 4 complete the block
        // and the other 6 are held for the next one.
        const size_t take = std::min(size, sizeof buffer_ - used_);
        std::memcpy(buffer_ + used_, p, take);
        used_ += take;
        p += take;
        size -= take;
        if (used_ < sizeof buffer_) return;
        Blocks(buffer_, 1);
        used_ = 0;
    }
    Blocks(p, size / 64);
    p += size / 64 * 64;
    size %= 64;
    std::memcpy(buffer_, p, size);
    used_ = size;
}

std::array<uint8_t, 32> Sha256::Final() {
    // Taken before the padding, because Update adds the padding bytes to total_ too.
    const uint64_t bits = total_ * 8;
    // The padding is 0x80, then zeros up to byte 56 of a block, then the 8-byte length. After 3
    // bytes of message that takes 52 zeros; after 56 bytes the zeros run on into a second block.
    const uint8_t pad = 0x80;
    Update(&pad, 1);
    const uint8_t zero = 0;
    while (used_ != 56) Update(&zero, 1);
    uint8_t length[8];
    // Big-endian, as the message words are. These 8 bytes fill the block, so Update processes it
    // at once.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(length, 8);
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
    return out;
}

// Gives 64 lowercase digits, the high half of each byte first: 0xAB becomes "ab".
std::string HexDigest(const std::array<uint8_t, 32>& digest) {
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (uint8_t b : digest) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

} // namespace tav::pack
