#pragma once
// The binary component stream, in the smallest form the framework needs: the signature "TPF0",
// the class name and the component's name, its published properties (name, type tag, value),
// then binary properties that a component writes itself (such as a menu's items), and an end
// mark. Strings are UTF-8; numbers are little-endian.
#include "platform/Component.h"
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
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

void WriteComponent(std::ostream& out, const Component& component, const std::vector<BinaryProperty>& binary);
// Reads into `component`: published properties through their setters (unknown names are
// skipped), binary properties handed to `onBinary`. The class name must match.
void ReadComponent(std::istream& in, Component& component,
                   const std::function<void(const BinaryProperty&)>& onBinary);

// Little-endian 32-bit numbers inside binary property data.
void AppendInt32(std::string& data, std::int32_t value);
std::int32_t ReadInt32(std::istream& in);

} // namespace platform
