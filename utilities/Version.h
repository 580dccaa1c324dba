#pragma once
// Versions as four whole numbers Major.Minor.Maintenance.Build.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tav {

enum class TRelation { Smaller, Equal, Bigger };

// Raised by Parse for a part that is not a whole number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TVersionRec {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Maintenance = 0;
    int32_t Build = 0;

    void Clear();
    void Parse(const std::wstring& From);  // throws EConvertError
    TRelation CompareTo(const TVersionRec& Version) const;
    bool NewerThan(const TVersionRec& Version) const;
    std::wstring ToString() const;
    std::wstring ToString(bool IncludeBuild) const;
    std::wstring ToString(wchar_t Separator, bool IncludeBuild) const;
};

TVersionRec MakeVersion(int32_t major, int32_t minor, int32_t maintenance, int32_t build);

// The platform's whole-number conversion: optional sign, decimal digits or "$"/"0x" hex,
// surrounding blanks not allowed. Throws EConvertError.
int32_t StrToInt(const std::wstring& text);

} // namespace tav
