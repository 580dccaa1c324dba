/*
 * Reads JSON text into a tree of TJSONValue, looks values up by path, and writes flat objects of
 * strings. ParseJSON runs a recursive-descent Reader whose methods share one offset into the text;
 * each starts at its first character and leaves the offset just after what it took. The first
 * mistake throws EJSONError with that offset, so a half-read tree is not returned. Find walks the
 * finished tree with the steps NextStep cuts from the path. WriteJSONObject is separate from the
 * Reader and escapes its strings through AppendJSONString.
 */
#include "utilities/Json.h"

#include <cstdint>

#include "utilities/Utf8.h"

namespace tav {
namespace {

// Deep enough for any real answer, shallow enough that hostile nesting cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// Holds a reference to the text, so the text must outlive the Reader. The offset i never passes
// s.size(), which the subtraction in Hex4 and the compare in Escaped rely on.
class Reader {
public:
    explicit Reader(const std::string& text) : s(text) {}

    // Only blanks may follow the value: "{} x" fails at offset 3.
    TJSONValue Document() {
        TJSONValue v = Value(0);
        SkipBlanks();
        if (i != s.size()) Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw EJSONError(std::string("JSON: ") + what + " at offset " + std::to_string(i));
    }
    void SkipBlanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    // Skips blanks even when the wanted character is not there, but consumes that character only
    // on a match. Callers can therefore try one character after another.
    bool Take(char c) {
        SkipBlanks();
        if (i < s.size() && s[i] == c) { ++i; return true; }
        return false;
    }
    void Expect(char c, const char* what) {
        if (!Take(c)) Fail(what);
    }
    // Compares letter by letter, so "trux" fails at offset 3. Letters after a full match, as in
    // "truex", are left for the caller, which finds neither a separator nor the end.
    void Word(const char* word) {
        for (const char* p = word; *p; ++p, ++i)
            if (i >= s.size() || s[i] != *p) Fail("unknown word");
    }

    TJSONValue Value(int depth) {
        // The outermost value has depth 0 and each array or object adds 1, so depth 200 is still
        // read and 201 fails. This bounds the recursion between Value, Object and Array.
        if (depth > kMaxDepth) Fail("nesting too deep");
        SkipBlanks();
        if (i >= s.size()) Fail("value missing");
        TJSONValue v;
        switch (s[i]) {
        case '{': Object(v, depth); break;
        case '[': Array(v, depth); break;
        case '"': v.Kind = TJSONValue::TKind::String; v.Text = String(); break;
        case 't': Word("true"); v.Kind = TJSONValue::TKind::Boolean; v.Boolean = true; break;
        case 'f': Word("false"); v.Kind = TJSONValue::TKind::Boolean; break;
        // Only the word is checked: a fresh TJSONValue already has the kind Null, just as "false"
        // above relies on the default Boolean.
        case 'n': Word("null"); break;
        // Whatever starts like nothing else is tried as a number, so a stray character ends in
        // "not a value".
        default: v.Kind = TJSONValue::TKind::Number; v.Text = Number(); break;
        }
        return v;
    }

    // Entered with i on the brace. Members keep their written order and duplicates are kept too;
    // Find later returns the first. A trailing comma, as in {"a":1,}, fails because a quote must
    // follow each comma.
    void Object(TJSONValue& v, int depth) {
        v.Kind = TJSONValue::TKind::Object;
        ++i;
        if (Take('}')) return;
        do {
            SkipBlanks();
            if (i >= s.size() || s[i] != '"') Fail("member name missing");
            std::wstring name = String();
            Expect(':', "':' missing");
            v.Members.push_back({std::move(name), Value(depth + 1)});
        } while (Take(','));
        Expect('}', "'}' missing");
    }

    // Works like Object. After a comma Value must find something, so "[1,]" fails at the closing
    // bracket.
    void Array(TJSONValue& v, int depth) {
        v.Kind = TJSONValue::TKind::Array;
        ++i;
        if (Take(']')) return;
        do v.Items.push_back(Value(depth + 1));
        while (Take(','));
        Expect(']', "']' missing");
    }

    // Returns how many digits were passed; callers treat 0 as an error where at least one is
    // required.
    size_t Digits() {
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    }

    // Checks the JSON number grammar but keeps the text, so "1.50" stays "1.50" and no precision
    // is lost. After a leading 0 no more digits are taken: "01" yields "0", and the caller then
    // refuses the leftover "1".
    std::wstring Number() {
        const size_t start = i;
        if (i < s.size() && s[i] == '-') ++i;
        if (i < s.size() && s[i] == '0') ++i;
        else if (Digits() == 0) Fail("not a value");
        if (i < s.size() && s[i] == '.') { ++i; if (Digits() == 0) Fail("digits missing"); }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            if (Digits() == 0) Fail("exponent missing");
        }
        return Utf8ToWide(s.substr(start, i - start));
    }

    // Reads exactly four hex digits, either case, and moves past them: "00e9" gives 233.
    uint32_t Hex4() {
        if (s.size() - i < 4) Fail("short \\u escape");
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k, ++i) {
            const char c = s[i];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) Fail("bad \\u escape");
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return v;
    }

    // A \u escape, with the second half of a surrogate pair when one follows.
    char32_t Escaped() {
        uint32_t c = Hex4();
        if (c >= 0xD800 && c <= 0xDBFF && s.compare(i, 2, "\\u") == 0) {
            const size_t back = i;
            i += 2;
            const uint32_t low = Hex4();
            if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // The second escape was not a low half, so it is read again as a character of its own;
            // it may even start a proper pair.
            i = back;
        }
        // A lone half has no valid UTF-8 form and becomes the replacement character U+FFFD.
        return c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c;
    }

    // Gathers UTF-8 bytes and converts once at the end, so a multi-byte character copied byte by
    // byte is never converted in pieces. Escapes are turned into UTF-8 first to fit the same
    // buffer.
    std::wstring String() {
        ++i;  // the opening quote
        std::string utf8;
        for (;;) {
            if (i >= s.size()) Fail("unterminated string");
            const char c = s[i++];
            if (c == '"') break;
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // non-ASCII text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in string");
            if (c != '\\') { utf8 += c; continue; }
            if (i >= s.size()) Fail("unterminated escape");
            const char e = s[i++];
            switch (e) {
            case '"': case '\\': case '/': utf8 += e; break;
            case 'b': utf8 += '\b'; break;
            case 'f': utf8 += '\f'; break;
            case 'n': utf8 += '\n'; break;
            case 'r': utf8 += '\r'; break;
            case 't': utf8 += '\t'; break;
            case 'u': utf8 += WideToUtf8(WideOf(Escaped())); break;
            default: Fail("unknown escape");
            }
        }
        return Utf8ToWide(utf8);
    }

    // Where wchar_t has two bytes, a character above 0xFFFF is split again: 0x1F600 gives 0xD83D
    // and 0xDE00. Elsewhere one element is enough.
    static std::wstring WideOf(char32_t c) {
        std::wstring w;
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            w += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            w += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            w += static_cast<wchar_t>(c);
        }
        return w;
    }

    const std::string& s;
    size_t i = 0;
};

void AppendEscaped(std::string& out, uint32_t unit) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 15];
}

void AppendJSONString(std::string& out, const std::wstring& text) {
    out += '"';
    for (wchar_t w : text) {
        const auto c = static_cast<uint32_t>(w);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c <= 127) {
            out += static_cast<char>(c);
        } else if (c >= 0x10000) {  // wide characters of four bytes: write the UTF-16 pair
            AppendEscaped(out, 0xD800 + ((c - 0x10000) >> 10));
            AppendEscaped(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendEscaped(out, c);
        }
    }
    out += '"';
}

// The next step of a member path: a name, or an index in brackets.
bool NextStep(const std::wstring& path, size_t& at, std::wstring& name, long& index) {
    // Moves at past one step and returns false at the end of the path. An index of -1 means the
    // step is a name, 0 or more is an array position, and -2 marks a malformed bracket.
    // "files[1].name" gives "files", then 1, then "name".
    if (at >= path.size()) return false;
    index = -1;
    name.clear();
    if (path[at] == L'.') ++at;
    if (at < path.size() && path[at] == L'[') {
        const size_t close = path.find(L']', at);
        if (close == std::wstring::npos || close == at + 1) { at = path.size(); index = -2; return true; }
        index = 0;
        for (size_t k = at + 1; k < close; ++k) {
            // The limit is tested before multiplying, so index reaches at most 10000009 and cannot
            // overflow a 32-bit long.
            if (path[k] < L'0' || path[k] > L'9' || index > 1000000) { index = -2; break; }
            index = index * 10 + (path[k] - L'0');
        }
        at = close + 1;
        return true;
    }
    const size_t end = path.find_first_of(L".[", at);
    name = path.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    at = end == std::wstring::npos ? path.size() : end;
    return true;
}

} // namespace

// An empty path returns the value itself. The result points into this tree, so it is valid only
// while the tree lives unchanged.
const TJSONValue* TJSONValue::Find(const std::wstring& path) const {
    const TJSONValue* v = this;
    size_t at = 0;
    std::wstring name;
    long index = -1;
    while (v && NextStep(path, at, name, index)) {
        if (index == -2) return nullptr;
        if (index >= 0) {
            // An index on something other than an array, or past its end, counts as missing and
            // ends the loop through the null pointer.
            v = v->Kind == TKind::Array && static_cast<size_t>(index) < v->Items.size() ? &v->Items[index] : nullptr;
            continue;
        }
        const TJSONValue* found = nullptr;
        if (v->Kind == TKind::Object)
            for (const auto& m : v->Members)
                if (m.Name == name) { found = &m.Value; break; }
        v = found;
    }
    return v;
}

std::optional<std::wstring> TJSONValue::AsText() const {
    switch (Kind) {
    case TKind::String:
    case TKind::Number: return Text;
    case TKind::Boolean: return Boolean ? L"true" : L"false";
    default: return std::nullopt;
    }
}

TJSONValue ParseJSON(const std::string& utf8) { return Reader(utf8).Document(); }

// Values are always written as strings, so the text 5 goes out as "5" in quotes. No members give
// "{}".
std::string WriteJSONObject(const std::vector<std::pair<std::wstring, std::wstring>>& members) {
    std::string out = "{";
    for (size_t k = 0; k < members.size(); ++k) {
        if (k) out += ',';
        AppendJSONString(out, members[k].first);
        out += ':';
        AppendJSONString(out, members[k].second);
    }
    return out + "}";
}

} // namespace tav
