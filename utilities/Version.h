#pragma once
// Versions as four whole numbers Major.Minor.Maintenance.Build.
#include <cstdint>
#include <memory>
#include <string>

#include "utilities/ConvertError.h"

namespace tav {

enum class TRelation { Smaller, Equal, Bigger };

class TJSONValue;

struct TVersionRec {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Maintenance = 0;
    int32_t Build = 0;
    std::shared_ptr<const TJSONValue> APIResponse;  // the last answer of APILoad

    void Clear();
    void Parse(const std::wstring& From);  // throws EConvertError
    TRelation CompareTo(const TVersionRec& Version) const;
    bool NewerThan(const TVersionRec& Version) const;
    std::wstring ToString() const;
    std::wstring ToString(bool IncludeBuild) const;
    std::wstring ToString(wchar_t Separator, bool IncludeBuild) const;

#ifdef _WIN32
    // The version service; these raise the HTTP client's and the JSON reader's errors.
    void NetworkLoad(const std::wstring& URL);  // parses the whole answer
    void HtmlLoad(const std::wstring& URL);     // parses the answer cleaned by CleanVersionPage
    // Posts {"mode":"getversion","app":AppName} over TLS 1.2 and reads the answer.
    void APILoad(const std::wstring& AppName, const std::wstring& Endpoint);
#endif
    // Keeps an answer object of the service and parses its "version" member; raises
    // EJSONError when the answer is no object or has no version.
    void ReadAPIAnswer(const std::string& utf8);
    // A member path of the last answer as text; empty when missing or not a text.
    std::wstring GetDownloadLink(const std::wstring& JSONValue) const;
};

// A version page as HtmlLoad reads it: blanks and control characters trimmed at both ends,
// carriage returns removed, and one pair of enclosing apostrophes removed (doubled ones inside
// become single).
std::wstring CleanVersionPage(const std::wstring& page);

TVersionRec MakeVersion(int32_t major, int32_t minor, int32_t maintenance, int32_t build);

// The platform's whole-number conversion: optional sign, decimal digits or "$"/"0x" hex,
// surrounding blanks not allowed. Throws EConvertError.
int32_t StrToInt(const std::wstring& text);

} // namespace tav
