/*
 * Turns a component's properties into a flat byte string and back. The writing and reading helpers
 * must stay mirror images, because only the tags and length prefixes tell the reader where a value
 * ends. ByteReader carries the position through all of them and merely reports a shortfall; its
 * callers turn that into a StreamError. Owned components are not visited.
 */
#include "platform/ComponentStream.h"
#include <windows.h>
#include <cstring>
#include <variant>

namespace platform {

namespace {
// Type tags of the values.
enum Tag : unsigned char { kEnd = 0, kFalse = 8, kTrue = 9, kBinary = 10, kInt64 = 19, kUtf8 = 20, kDouble = 21 };
// Four characters without a terminating zero, so each use passes the length 4 explicitly.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

std::string Utf8(const std::wstring& text) {
    // The conversion call fails on a length of 0, so empty text is handled first.
    if (text.empty()) return {};
    // The first call only measures and the second fills. Passing the length instead of -1 keeps a
    // terminating zero out of the count: the single character U+00E9 gives n = 2.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// The prefix counts bytes, not characters: a 5-byte string goes out as 05 00 00 00 and then its
// bytes.
void WriteBytes(std::string& out, const std::string& bytes) {
    AppendInt32(out, static_cast<std::int32_t>(bytes.size()));
    out += bytes;
}

unsigned char ReadByte(ByteReader& in) {
    char c;
    if (!in.Read(&c, 1)) throw StreamError("the component stream is cut short");
    // Without the unsigned cast a byte such as 0xFE could become -2 and set all the higher bits
    // when the callers shift and combine it.
    return static_cast<unsigned char>(c);
}

std::string ReadBytes(ByteReader& in) {
    const std::int32_t n = ReadInt32(in);
    // Cast to size_t, a length of -1 would become an enormous number.
    if (n < 0) throw StreamError("the component stream holds a negative length");
    std::string bytes(static_cast<size_t>(n), '\0');
    if (n > 0 && !in.Read(bytes.data(), static_cast<size_t>(n))) throw StreamError("the component stream is cut short");
    return bytes;
}

void WriteValue(std::string& out, const PropertyValue& value) {
    if (auto b = std::get_if<bool>(&value)) {
        out.push_back(static_cast<char>(*b ? kTrue : kFalse));
    } else if (auto i = std::get_if<long long>(&value)) {
        out.push_back(static_cast<char>(kInt64));
        for (int k = 0; k < 8; ++k)
            out.push_back(static_cast<char>((static_cast<unsigned long long>(*i) >> (8 * k)) & 0xFF));
    } else if (auto d = std::get_if<double>(&value)) {
        out.push_back(static_cast<char>(kDouble));
        // The eight bytes go out as they lie in memory, and ReadValue copies them back the same
        // way.
        out.append(reinterpret_cast<const char*>(d), sizeof(double));
    } else if (auto s = std::get_if<std::wstring>(&value)) {
        out.push_back(static_cast<char>(kUtf8));
        WriteBytes(out, Utf8(*s));
    }
}

PropertyValue ReadValue(ByteReader& in, unsigned char tag) {
    switch (tag) {
    case kFalse: return false;
    case kTrue: return true;
    case kInt64: {
        unsigned long long v = 0;
        // Lowest byte first: 300 arrives as 2C 01 and six zeros, and 0x2C | (0x01 << 8) is 300
        // again.
        for (int k = 0; k < 8; ++k) v |= static_cast<unsigned long long>(ReadByte(in)) << (8 * k);
        return static_cast<long long>(v);
    }
    case kDouble: {
        double d;
        if (!in.Read(reinterpret_cast<char*>(&d), sizeof d)) throw StreamError("the component stream is cut short");
        return d;
    }
    case kUtf8: return Wide(ReadBytes(in));
    // The length of an unknown type is unknown too, so the value cannot be skipped and reading has
    // to stop.
    default: throw StreamError("the component stream holds an unknown value type");
    }
}
} // namespace

bool ByteReader::Read(char* to, size_t count) noexcept {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + count could.
    if (count > data_.size() - pos_) return false;
    std::memcpy(to, data_.data() + pos_, count);
    pos_ += count;
    return true;
}

void AppendInt32(std::string& data, std::int32_t value) {
    // The unsigned cast makes the shifts work on the plain bit pattern: -2 goes out as FE FF FF
    // FF.
    for (int k = 0; k < 4; ++k) data.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * k)) & 0xFF));
}

std::int32_t ReadInt32(ByteReader& in) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(ReadByte(in)) << (8 * k);
    return static_cast<std::int32_t>(v);
}

void WriteComponent(std::string& out, const Component& component, const std::vector<BinaryProperty>& binary) {
    out.append(kSignature, 4);
    WriteBytes(out, Utf8(component.ClassName()));
    WriteBytes(out, Utf8(component.Name()));
    for (const auto& p : component.Properties()) {
        const PropertyValue value = p.Get(component);
        // WriteValue has no form for object references. The name must be left out as well, or the
        // reader would take the bytes after it for a tag.
        if (std::holds_alternative<const Persistent*>(value)) continue;
        WriteBytes(out, Utf8(p.Name));
        WriteValue(out, value);
    }
    for (const auto& b : binary) {
        WriteBytes(out, Utf8(b.Name));
        out.push_back(static_cast<char>(kBinary));
        WriteBytes(out, b.Data);
    }
    WriteBytes(out, {}); // an empty name ends the properties
}

void ReadComponent(ByteReader& in, Component& component, const std::function<void(const BinaryProperty&)>& onBinary) {
    char signature[4];
    if (!in.Read(signature, 4) || std::string(signature, 4) != std::string(kSignature, 4))
        throw StreamError("not a component stream");
    const std::wstring className = Wide(ReadBytes(in));
    // Checked before the component is touched, so a stream of another class leaves it as it was.
    if (className != component.ClassName()) throw StreamError("the component stream holds another class");
    component.SetName(Wide(ReadBytes(in)));
    const auto properties = component.Properties();
    for (;;) {
        const std::wstring name = Wide(ReadBytes(in));
        // A property with an empty name would end the loop here too, leaving the rest unread.
        if (name.empty()) break;
        const unsigned char tag = ReadByte(in);
        if (tag == kBinary) {
            BinaryProperty b{name, ReadBytes(in)};
            if (onBinary) onBinary(b);
            continue;
        }
        const PropertyValue value = ReadValue(in, tag);
        // The value is read before the lookup, so an unknown name still moves the reader on to the
        // next one. Setters run as values arrive: if a later read throws, the earlier values stay
        // applied.
        if (const PublishedProperty* p = FindProperty(properties, name)) p->Set(component, value);
    }
}

} // namespace platform
