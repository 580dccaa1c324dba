#pragma once
// A small JSON reader and writer for the version service's answers and requests.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class EJSONError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TJSONValue {
public:
    enum class TKind { Null, Boolean, Number, String, Array, Object };
    struct TMember;

    TKind Kind = TKind::Null;
    bool Boolean = false;
    std::wstring Text;  // a string's value, or a number as written
    std::vector<TJSONValue> Items;
    std::vector<TMember> Members;

    // The value at a member path such as "download.url" or "files[1].name"; nullptr when missing.
    const TJSONValue* Find(const std::wstring& path) const;
    // Strings, numbers and Booleans as text; nothing for null, arrays and objects.
    std::optional<std::wstring> AsText() const;
};

struct TJSONValue::TMember {
    std::wstring Name;
    TJSONValue Value;
};

// Reads one JSON value from UTF-8 text; throws EJSONError on anything that is not exactly that.
TJSONValue ParseJSON(const std::string& utf8);
// An object of text members in the given order, as ASCII: characters below 32 and above 127
// are written as \u escapes.
std::string WriteJSONObject(const std::vector<std::pair<std::wstring, std::wstring>>& members);

} // namespace tav
