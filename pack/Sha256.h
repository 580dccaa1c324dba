#pragma once
// SHA-256, portable: the packer prints it and seals the package data with it; the installer
// checks that seal before it trusts anything the packer added.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::pack {

class Sha256 {
public:
    Sha256();
    void Update(const void* data, size_t size);
    std::array<uint8_t, 32> Final();

private:
    void Block(const uint8_t* p);
    uint32_t state_[8];
    uint8_t buffer_[64];
    size_t used_ = 0;
    uint64_t total_ = 0;
};

std::string HexDigest(const std::array<uint8_t, 32>& digest);

} // namespace tav::pack
