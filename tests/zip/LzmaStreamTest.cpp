// Raw LZMA2 streams, with and without the x86 filter: what the packer writes decodes to exactly
// its bytes in pieces of any size; a truncated, damaged or oversized stream is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pack/LzmaEncode.h"
#include "zip/LzmaOptions.h"
#include "zip/LzmaStream.h"

using tav::LzmaDecoder;
using tav::LzmaOptions;
using tav::LzmaStatus;
using tav::pack::LzmaEncode;
using tav::pack::LzmaOptionsFor;

namespace {

// Gives the text that Decode stores in Decoded::Status, so a test can compare decoder states and
// Decode's own verdicts ("stalled", "finished early") as plain strings. The switch has no default,
// which lets a compiler that warns about unhandled enumerators point out a new one; "?" is left
// for a value outside the list.
const char* Name(LzmaStatus s) {
    switch (s) {
    case LzmaStatus::Running: return "running";
    case LzmaStatus::Finished: return "finished";
    case LzmaStatus::Damaged: return "damaged";
    case LzmaStatus::OutOfMemory: return "out of memory";
    case LzmaStatus::TooMuchMemory: return "too much memory";
    }
    return "?";
}

struct Decoded {
    // Also "finished early" when bytes are left behind the end of the stream, and "overran its
    // spans" when a step claims more than it was given.
    std::string Status;  // "finished", "damaged"..., "stalled" when steps stop making progress
    std::string Bytes;
};

// Feeds `stream` in pieces of `inPiece` bytes into an output span of `outPiece` bytes, as an
// extraction worker reading a group would.
Decoded Decode(LzmaDecoder& decoder, const std::string& stream, const LzmaOptions& options, size_t inPiece,
               size_t outPiece) {
    // A refused start is reported by its reason, with no step tried.
    if (!decoder.Start(options)) return {Name(decoder.Failure()), {}};
    Decoded d;
    std::string out(outPiece, '\0');
    size_t at = 0;
    // Three steps in a row that neither consume nor produce end the loop, so a decoder that waits
    // forever fails the test instead of hanging it.
    for (int idle = 0; idle < 3;) {
        // Once the whole stream is consumed n is 0, and the loop goes on with empty pieces until
        // the decoder has handed out what it still holds. The last argument of Step says that no
        // input follows this piece: with 10 bytes in pieces of 4, all taken, it is false at 0 and
        // 4 and true at 8, where n is 2.
        const size_t n = std::min(inPiece, stream.size() - at);
        const auto step = decoder.Step({reinterpret_cast<const uint8_t*>(stream.data()) + at, n},
                                       {reinterpret_cast<uint8_t*>(out.data()), out.size()}, at + n == stream.size());
        // Checked before the counts are used: too large a Consumed would make `stream.size() - at`
        // wrap, and too large a Produced would read past `out`.
        if (step.Consumed > n || step.Produced > out.size()) return {"overran its spans", {}};
        // A step may take only part of its piece; the next one starts at the first byte not
        // consumed.
        at += step.Consumed;
        d.Bytes.append(out.data(), step.Produced);
        // The output of the last step is already appended here, so a damaged stream still shows
        // how many bytes came out before the damage was noticed.
        if (step.Status != LzmaStatus::Running) {
            d.Status = Name(step.Status);
            if (step.Status == LzmaStatus::Finished && at != stream.size()) d.Status = "finished early";
            return d;
        }
        idle = step.Consumed == 0 && step.Produced == 0 ? idle + 1 : 0;
    }
    d.Status = "stalled";
    return d;
}

// The seed fixes the bytes, so a failure repeats on the next run. Noise like this gives the
// encoder nothing to shorten.
std::string Random(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// Machine code's shape: calls (E8 and a relative target) to a few functions among other bytes.
// The x86 filter turns each target absolute, so calls to one function become equal bytes.
std::string CallsLikeCode(size_t size) {
    std::mt19937 random(7);
    std::string s;
    // A round adds at most 7 filler bytes and a 5-byte call, 12 in all, so the text stays below
    // `size` and the resize at the end only ever pads. Adding 16 on the left, rather than
    // subtracting it on the right, keeps a small `size` from wrapping.
    while (s.size() + 16 < size) {
        for (int i = random() % 8; i > 0; --i) s += "\x48\x89\x5c\x24"[random() % 4];
        // One of 64 functions, 0x40 bytes apart, from 0x10000 to 0x10fc0.
        const uint32_t target = 0x10000 + (random() % 64) * 0x40;
        // A call counts from the instruction after it, 5 bytes past its E8. At offset 0x100 a call
        // to 0x10040 stores 0x10040 - 0x105 = 0xff3b. Beyond the target the unsigned subtraction
        // wraps to the negative distance a backward call needs.
        const uint32_t relative = target - static_cast<uint32_t>(s.size() + 5);
        s += '\xe8';
        // Lowest byte first, as x86 stores it.
        for (int b = 0; b < 4; ++b) s += static_cast<char>(relative >> (8 * b));
    }
    s.resize(size, '\x90');
    return s;
}

// Lines that differ only in their number (0, 919, 838...), so the text compresses well without
// being one repeated run. The last line is cut to reach the exact size.
std::string Text(size_t size) {
    std::string s;
    for (int line = 0; s.size() < size; ++line) s += "line " + std::to_string(line * 7919 % 1000) + " of a text file\n";
    s.resize(size);
    return s;
}

// EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure the
// caller goes on with an empty stream.
std::string Encode(const std::string& input, const LzmaOptions& options, uint32_t preset = 6) {
    auto encoded = LzmaEncode(input, options, preset);
    EXPECT_TRUE(encoded) << "could not encode " << input.size() << " bytes";
    return encoded ? *encoded : std::string();
}

TEST(LzmaOptions, SerialiseAndRefuseWhatIsNotTheirs) {
    // The largest value uses all four size bytes. It comes back unchanged although a decoder with
    // the default limit refuses it: parsing does not judge the memory a dictionary needs.
    for (const LzmaOptions o : {LzmaOptions{false, 4096}, LzmaOptions{true, 64u << 20}, LzmaOptions{true, 0xfffffffe}}) {
        const auto bytes = tav::ToBytes(o);
        const auto back = tav::FromBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(back) << o.DictionarySize;
        EXPECT_EQ(back->X86, o.X86);
        EXPECT_EQ(back->DictionarySize, o.DictionarySize);
    }
    // One byte of flags, then the dictionary size with its lowest byte first: 00 00 40 00 is
    // 0x400000, 4 MiB.
    const uint8_t good[] = {1, 0, 0, 0x40, 0};
    EXPECT_EQ(tav::FromBytes(good, sizeof good)->DictionarySize, 4u << 20);
    // 3 sets a second bit beside the x86 one; the other array is well formed but names a
    // dictionary of 0 bytes.
    const uint8_t unknownFlag[] = {3, 0, 0, 0x40, 0}, noDictionary[] = {1, 0, 0, 0, 0};
    EXPECT_FALSE(tav::FromBytes(unknownFlag, 5));
    EXPECT_FALSE(tav::FromBytes(noDictionary, 5));
    EXPECT_FALSE(tav::FromBytes(good, 4));
    EXPECT_FALSE(tav::FromBytes(good, 0));
}

TEST(LzmaOptions, DictionaryJustHoldsTheInput) {
    // The sizes go up in steps of 2^n and 3 * 2^(n-1), from 4096 to 64 MiB, and the smallest that
    // holds the input is taken: 4097 needs 6144, 6145 needs 8192. The last input, 20 GiB, has only
    // zeros in its low 32 bits, so a size cut to 32 bits would show up as 4096.
    const struct {
        uint64_t Input;
        uint32_t Dictionary;
    } cases[] = {{0, 4096}, {1, 4096}, {4097, 6144}, {6145, 8192}, {1u << 20, 1u << 20}, {(1u << 20) + 1, 3u << 19},
                 {(3u << 19) + 1, 2u << 20}, {64u << 20, 64u << 20}, {uint64_t{5} << 32, 64u << 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(LzmaOptionsFor(c.Input, true).DictionarySize, c.Dictionary) << c.Input << " bytes";
        EXPECT_TRUE(LzmaOptionsFor(c.Input, true).X86);
    }
    // A smaller bound for the decoder's memory; never one above the decoder's limit.
    EXPECT_EQ(LzmaOptionsFor(40u << 20, false, 32u << 20).DictionarySize, 32u << 20);
    // The bound is only an upper limit: a smaller input still gets its own smaller dictionary.
    EXPECT_EQ(LzmaOptionsFor(1u << 20, false, 32u << 20).DictionarySize, 1u << 20);
    EXPECT_EQ(LzmaOptionsFor(100u << 20, false, 0xffffffffu).DictionarySize, 64u << 20);
    // A bound below the smallest dictionary gives that smallest one, not 0.
    EXPECT_EQ(LzmaOptionsFor(100u << 20, false, 0).DictionarySize, 4096u);
}

TEST(LzmaStream, RoundTripsInPiecesOfAnySize) {
    // `mixed` puts noise between two compressible parts, so one stream has to pass from data that
    // shrinks to data that does not and back.
    const std::string small = Text(3000), code = CallsLikeCode(1 << 20),
                      mixed = Text(200000) + Random(300000, 1) + CallsLikeCode(500000);
    // The x86 filter works on five-byte calls, so pieces of 1 or 7 bytes and odd sizes split calls
    // between steps, while the large spans can hold a whole result at once.
    const struct {
        const char* Name;
        // The temporary string of the "empty" case lives as long as the array, because it is bound
        // to a reference member in a braced aggregate initialisation.
        const std::string& Input;
        bool X86;
        size_t InPiece, OutPiece;
    } cases[] = {
        {"small, a byte at a time", small, false, 1, 1},
        {"small behind the filter, a byte at a time", small, true, 1, 1},
        {"code behind the filter, large spans", code, true, 1 << 20, 1 << 20},
        {"code behind the filter, odd spans", code, true, 4093, 65521},
        {"mixed, large spans", mixed, false, 1 << 22, 1 << 22},
        {"mixed behind the filter, small output", mixed, true, 1 << 16, 7},
        {"empty", std::string(), true, 16, 16},
    };
    LzmaDecoder decoder;  // one for all: it starts over at each Start
    for (const auto& c : cases) {
        const auto options = LzmaOptionsFor(c.Input.size(), c.X86);
        const auto d = Decode(decoder, Encode(c.Input, options), options, c.InPiece, c.OutPiece);
        EXPECT_EQ(d.Status, "finished") << c.Name;
        // Compared inside EXPECT_TRUE so that a failure prints two sizes, not a megabyte of
        // contents.
        EXPECT_TRUE(d.Bytes == c.Input) << c.Name << ": " << d.Bytes.size() << " bytes decoded of " << c.Input.size();
    }
}

TEST(LzmaStream, WaitsForInputAndForRoom) {
    const std::string input = Text(50000);
    const auto options = LzmaOptionsFor(input.size(), true);
    const std::string stream = Encode(input, options);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    LzmaDecoder decoder;
    ASSERT_TRUE(decoder.Start(options));
    // One byte more than the text, so that a decoder producing too much is seen as a mismatch.
    std::string out(input.size() + 1, '\0');
    auto* room = reinterpret_cast<uint8_t*>(out.data());
    for (int i = 0; i < 3; ++i) {
        // With the last flag false an empty piece means "more will come" and must not be taken for
        // a truncated stream.
        const auto noInput = decoder.Step({}, {room, out.size()}, false);
        EXPECT_EQ(noInput.Status, LzmaStatus::Running) << "step " << i << " without input";
        const auto noRoom = decoder.Step({bytes, stream.size()}, {}, true);
        EXPECT_EQ(noRoom.Status, LzmaStatus::Running) << "step " << i << " without room";
        EXPECT_EQ(noRoom.Produced, 0u);
        // The decoder may take input in even when it has no room for output; what it took must not
        // be offered again.
        bytes += noRoom.Consumed;
    }
    const size_t left = stream.size() - (bytes - reinterpret_cast<const uint8_t*>(stream.data()));
    // All remaining input and more than enough room: this one step has to reach the end.
    const auto step = decoder.Step({bytes, left}, {room, out.size()}, true);
    EXPECT_EQ(step.Status, LzmaStatus::Finished);
    EXPECT_EQ(step.Consumed, left);
    EXPECT_TRUE(out.substr(0, step.Produced) == input) << step.Produced << " bytes decoded of " << input.size();
}

TEST(LzmaStream, FilterIsAppliedAndUndone) {
    const std::string code = CallsLikeCode(1 << 20);
    const auto plain = LzmaOptionsFor(code.size(), false), filtered = LzmaOptionsFor(code.size(), true);
    const std::string withFilter = Encode(code, filtered), without = Encode(code, plain);
    // The filtered stream must be below nine tenths of the other, in whole numbers: against 100000
    // bytes it may have at most 89999.
    EXPECT_LT(withFilter.size() * 10, without.size() * 9) << "the filter should make calls to one target alike";
    // Decoded without the filter, the stream gives the filtered bytes: not the program's.
    LzmaDecoder decoder;
    const auto d = Decode(decoder, withFilter, plain, 1 << 20, 1 << 20);
    EXPECT_EQ(d.Status, "finished");
    // The filter rewrites call targets in place, so the length stays the same and only the
    // contents tell the two apart.
    EXPECT_EQ(d.Bytes.size(), code.size());
    EXPECT_FALSE(d.Bytes == code);
}

TEST(LzmaStream, TruncatedOrDamagedStreamsAreRefused) {
    const std::string input = Text(100000) + Random(20000, 2) + CallsLikeCode(200000);
    const auto options = LzmaOptionsFor(input.size(), true);
    const std::string stream = Encode(input, options);
    // Keeps the fixed offsets below, up to byte 100 and 10 from the end, inside the stream.
    ASSERT_GT(stream.size(), 1000u);
    LzmaDecoder decoder;
    // Nothing, the control byte alone, the first six bytes, half, and all but the last byte. In
    // the last case only the end mark is gone: the data may be complete, yet the stream must not
    // count as finished.
    for (const size_t keep : {size_t{0}, size_t{1}, size_t{6}, stream.size() / 2, stream.size() - 1}) {
        for (const size_t piece : {size_t{1} << 20, size_t{333}}) {
            EXPECT_EQ(Decode(decoder, stream.substr(0, keep), options, piece, 1 << 16).Status, "damaged")
                << "cut to " << keep << " of " << stream.size() << " bytes, read in pieces of " << piece;
        }
    }
    // The first chunk's control byte (0x03-0x7f name nothing), its unpacked size made larger and
    // smaller, bytes of the range coder's data.
    const struct {
        size_t At;
        // Never 0, so the byte really changes whatever the encoder wrote there.
        uint8_t Xor;
    } damages[] = {{0, 0x7f}, {1, 0x01}, {2, 0x10}, {3, 0x01}, {100, 0xff}, {stream.size() / 2, 0x55},
                   {stream.size() - 10, 0x80}};
    for (const auto& damage : damages) {
        // A fresh copy for each case; the damages do not add up.
        std::string bad = stream;
        bad[damage.At] = static_cast<char>(bad[damage.At] ^ damage.Xor);
        const auto d = Decode(decoder, bad, options, 4096, 1 << 16);
        EXPECT_EQ(d.Status, "damaged") << "byte " << damage.At << " changed; " << d.Bytes.size() << " bytes decoded";
    }
    // Data after the end mark is not part of the stream.
    EXPECT_EQ(Decode(decoder, stream + "x", options, 1 << 20, 1 << 20).Status, "finished early");
    // The decoder is whole again after all of that.
    EXPECT_EQ(Decode(decoder, stream, options, 1000, 1000).Bytes, input);
}

TEST(LzmaStream, DictionaryIsBoundedByTheDecoder) {
    // Above the limit: refused, and nothing allocated for it.
    for (const uint32_t dictionary : {(1u << 20) + 1, 64u << 20, 0xffffffffu}) {
        LzmaDecoder decoder(1u << 20);
        EXPECT_FALSE(decoder.Start({.X86 = true, .DictionarySize = dictionary})) << dictionary;
        EXPECT_EQ(decoder.Failure(), LzmaStatus::TooMuchMemory) << dictionary;
        EXPECT_EQ(decoder.MemoryInUse(), 0u) << dictionary;
        // A single 0 is the end mark of LZMA2, so a decoder that ignored the refusal could report
        // an empty stream as finished.
        const uint8_t in[1] = {0};
        uint8_t out[1];
        EXPECT_EQ(decoder.Step(in, out, true).Status, LzmaStatus::TooMuchMemory) << "a refused start decodes nothing";
    }
    LzmaDecoder defaultLimit;
    EXPECT_FALSE(defaultLimit.Start({.X86 = false, .DictionarySize = (64u << 20) + 1}));
    // The same decoder, refused one byte above its default limit of 64 MiB, still accepts a
    // smaller dictionary afterwards.
    ASSERT_TRUE(defaultLimit.Start({.X86 = false, .DictionarySize = 1u << 20}));
    EXPECT_GE(defaultLimit.MemoryInUse(), 1u << 20);

    // A stream that reaches back further than the dictionary it names is damaged, not read out of
    // bounds: a megabyte of noise, then the same again.
    const std::string noise = Random(1 << 20, 3), input = noise + noise;
    const std::string stream = Encode(input, LzmaOptionsFor(input.size(), false));
    LzmaDecoder decoder;
    EXPECT_EQ(Decode(decoder, stream, {.X86 = false, .DictionarySize = 1u << 19}, 1 << 20, 1 << 20).Status, "damaged");
    EXPECT_EQ(Decode(decoder, stream, LzmaOptionsFor(input.size(), false), 1 << 20, 1 << 20).Bytes, input);
}

} // namespace
