#pragma once
// SHA-256: the packer prints it and seals the package data with it; the installer checks that
// seal at every start, before it trusts anything the packer added. Portable, and with the
// processor's SHA instructions where it has them (an installer's start hashes its whole payload).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::pack {

class Sha256 {
public:
    // `allowInstructions` false keeps to the portable code (the tests compare both ways).
    explicit Sha256(bool allowInstructions = true);
    void Update(const void* data, size_t size);
    std::array<uint8_t, 32> Final();

private:
    void Blocks(const uint8_t* p, size_t count);
    uint32_t state_[8];
    uint8_t buffer_[64];
    size_t used_ = 0;
    uint64_t total_ = 0;
    bool instructions_ = false;
};

std::string HexDigest(const std::array<uint8_t, 32>& digest);
// Whether this processor has the SHA instructions that Sha256 then uses.
bool Sha256Accelerated();

} // namespace tav::pack
