#pragma once
// The binary component stream, in the smallest form the framework needs: the signature "TPF0",
// the class name and the component's name, its published properties (name, type tag, value),
// then binary properties that a component writes itself (such as a menu's items), and an end
// mark. Strings are UTF-8; numbers are little-endian.
#include "platform/Component.h"
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A stream that is not a component stream, is cut short, or holds another class.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A property whose value the component writes and reads itself.
struct BinaryProperty {
    std::wstring Name;
    std::string Data;
};

// Reads a byte string front to back. The library's streams would bring the whole locale
// machinery into every program for these few bytes.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) noexcept : data_(data) {}
    // False, reading nothing, when fewer than `count` bytes are left.
    bool Read(char* to, size_t count) noexcept;
private:
    std::string_view data_;
    size_t pos_ = 0;
};

// Appends the component's stream to `out`.
void WriteComponent(std::string& out, const Component& component, const std::vector<BinaryProperty>& binary);
// Reads into `component`: published properties through their setters (unknown names are
// skipped), binary properties handed to `onBinary`. The class name must match.
void ReadComponent(ByteReader& in, Component& component,
                   const std::function<void(const BinaryProperty&)>& onBinary);

// Little-endian 32-bit numbers inside binary property data.
void AppendInt32(std::string& data, std::int32_t value);
std::int32_t ReadInt32(ByteReader& in);

} // namespace platform
