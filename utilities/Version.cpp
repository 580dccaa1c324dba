/*
 * Reads version numbers from plain text, a cleaned page or a JSON answer, and compares and prints
 * them. Both text and JSON end in Parse, which splits the text and converts each part with
 * StrToInt, so a bad part surfaces as EConvertError. ReadAPIAnswer also keeps the whole answer in
 * the record, and GetDownloadLink later looks members up in it.
 */
#include "utilities/Version.h"

#include <vector>

#include "utilities/Json.h"
#include "utilities/TextFunctions.h"

namespace tav {
namespace {

// Exception messages are narrow text, so characters outside ASCII show as question marks.
std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

} // namespace

int32_t StrToInt(const std::wstring& text) {
    const auto fail = [&]() -> int32_t {
        throw EConvertError("'" + Narrow(text) + "' is not a valid integer value");
    };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    int base = 10;
    if (i < text.size() && text[i] == L'$') { base = 16; ++i; }
    else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) { base = 16; i += 2; }
    // Catches empty text and a sign or hex prefix with no digits after it.
    if (i >= text.size()) return fail();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        int digit = c >= L'0' && c <= L'9' ? c - L'0'
                  : base == 16 && c >= L'a' && c <= L'f' ? c - L'a' + 10
                  : base == 16 && c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
        if (digit < 0) return fail();
        value = value * base + digit;
        // Checked at every digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0x100000000LL) return fail();
    }
    if (negative) value = -value;
    // Hex skips this range check and keeps its 32-bit pattern: "$FFFFFFFF" gives -1.
    if (base == 10 && (value > INT32_MAX || value < INT32_MIN)) return fail();
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void TVersionRec::Clear() { Major = Minor = Maintenance = Build = 0; }

void TVersionRec::Parse(const std::wstring& From) {
    // The first kind of separator present wins, and the others then count as bad characters:
    // "1.2.3-4" fails at "3-4".
    std::wstring sep = From.find(L'.') != std::wstring::npos   ? L"."
                       : From.find(L',') != std::wstring::npos ? L","
                       : From.find(L'-') != std::wstring::npos ? L"-"
                                                               : L"";
    std::vector<std::wstring> parts = sep.empty() ? std::vector<std::wstring>{From} : SplitText(From, sep);
    // The old numbers go before any part is converted, so after an exception the record holds only
    // the parts read so far. Missing parts stay 0, and APIResponse is untouched.
    Clear();
    if (From.empty()) return;
    int32_t* fields[] = {&Major, &Minor, &Maintenance, &Build};
    for (size_t i = 0; i < parts.size(); ++i) {
        int32_t v = StrToInt(parts[i]);
        // Parts beyond the fourth are dropped, but they must still be whole numbers.
        if (i < 4) *fields[i] = v;
    }
}

TRelation TVersionRec::CompareTo(const TVersionRec& v) const {
    const int32_t a[] = {Major, Minor, Maintenance, Build};
    const int32_t b[] = {v.Major, v.Minor, v.Maintenance, v.Build};
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return a[i] > b[i] ? TRelation::Bigger : TRelation::Smaller;
    return TRelation::Equal;
}

bool TVersionRec::NewerThan(const TVersionRec& v) const { return CompareTo(v) == TRelation::Bigger; }

std::wstring TVersionRec::ToString() const { return ToString(false); }
std::wstring TVersionRec::ToString(bool IncludeBuild) const { return ToString(L'.', IncludeBuild); }

std::wstring TVersionRec::ToString(wchar_t Separator, bool IncludeBuild) const {
    std::wstring s = std::to_wstring(Major) + Separator + std::to_wstring(Minor) + Separator +
                     std::to_wstring(Maintenance);
    if (IncludeBuild) s += Separator + std::to_wstring(Build);
    return s;
}

TVersionRec MakeVersion(int32_t major, int32_t minor, int32_t maintenance, int32_t build) {
    return TVersionRec{major, minor, maintenance, build, nullptr};
}

std::wstring CleanVersionPage(const std::wstring& page) {
    size_t b = 0, e = page.size();
    while (b < e && page[b] <= L' ') ++b;
    while (e > b && page[e - 1] <= L' ') --e;
    std::wstring text;
    for (size_t k = b; k < e; ++k)
        if (page[k] != L'\r') text += page[k];
    // The length test keeps a single apostrophe from counting as both the opening and the closing
    // one.
    if (text.size() < 2 || text.front() != L'\'' || text.back() != L'\'') return text;
    return ReplaceAll(text.substr(1, text.size() - 2), L"''", L"'", false);
}

void TVersionRec::ReadAPIAnswer(const std::string& utf8) {
    auto answer = std::make_shared<TJSONValue>(ParseJSON(utf8));
    if (answer->Kind != TJSONValue::TKind::Object) throw EJSONError("JSON: the answer is not an object");
    // Stored before the version is read, so the answer stays available even if the steps below
    // throw. An answer that is no object leaves the previous one in place.
    APIResponse = answer;
    const TJSONValue* version = answer->Find(L"version");
    const auto text = version ? version->AsText() : std::nullopt;
    if (!text) throw EJSONError("JSON: the answer has no version");
    Parse(*text);
}

std::wstring TVersionRec::GetDownloadLink(const std::wstring& JSONValue) const {
    // Until ReadAPIAnswer has stored an answer there is nothing to search, and the result is
    // empty.
    const TJSONValue* value = APIResponse ? APIResponse->Find(JSONValue) : nullptr;
    return value ? value->AsText().value_or(L"") : L"";
}

} // namespace tav
