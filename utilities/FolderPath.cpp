/*
 * Builds and compares absolute folder paths as text, and asks the disk only in IsFolder and
 * CreateFolderTree. Outside text is expanded and then goes through FromSystem, which gives no
 * object when AbsolutePath returns nothing. Child and Parent derive new paths without normalising
 * again, which works because Child accepts plain names only and Parent just cuts at a delimiter.
 */
#include "utilities/FolderPath.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "utilities/Paths.h"
#include "utilities/TextFunctions.h"

namespace tav {
namespace {

// Lengths are passed because Contains compares only the start of a longer string. The comparison
// is ordinal and ignores case, so it does not vary with the user's language.
bool SameText(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength) {
    return CompareStringOrdinal(a, static_cast<int>(aLength), b, static_cast<int>(bLength), TRUE) == CSTR_EQUAL;
}

// The failure value has all bits set, the directory bit too, so it must be ruled out first.
bool IsFolderAttributes(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY); }

} // namespace

std::optional<FolderPath> FolderPath::FromOutside(const std::wstring& text) { return FromSystem(ExpandPath(text)); }

std::optional<FolderPath> FolderPath::FromSystem(const std::wstring& path) {
    std::wstring absolute = AbsolutePath(path);
    if (absolute.empty()) return std::nullopt;
    return FolderPath(std::move(absolute));
}

std::wstring FolderPath::WithDelimiter() const { return IncludeTrailingPathDelimiter(FText); }

std::wstring FolderPath::LongForm() const { return LongPathForm(FText); }

std::optional<FolderPath> FolderPath::Child(const std::wstring& relative) const {
    if (!IsPlainRelativePath(relative)) return std::nullopt;
    // WithDelimiter avoids a doubled delimiter at a root: "C:\" and "a\b" give "C:\a\b".
    return FolderPath(WithDelimiter() + relative);
}

std::optional<FolderPath> FolderPath::Parent() const {
    if (IsRoot()) return std::nullopt;
    // Below a root there is always a delimiter; a drive root keeps its own ("C:\").
    const size_t cut = FText.find_last_of(L'\\');
    // In "C:\Tools" the last delimiter is at 2, so three characters stay: "C:\". In "C:\Tools\Bin"
    // it is at 8, which leaves "C:\Tools" without a delimiter.
    return FolderPath(cut == 2 && FText[1] == L':' ? FText.substr(0, 3) : FText.substr(0, cut));
}

bool FolderPath::IsRoot() const { return IsRootPath(FText); }

bool FolderPath::Contains(const FolderPath& inner) const {
    const std::wstring& in = inner.FText;
    if (in.size() < FText.size() || !SameText(in.data(), FText.size(), FText.data(), FText.size())) return false;
    // A matching start is not enough: "C:\App" must not contain "C:\Apple", whose next character
    // is "l". A root already ends in the delimiter, so anything after it lies below.
    return in.size() == FText.size() || FText.back() == L'\\' || in[FText.size()] == L'\\';
}

bool FolderPath::IsFolder() const { return IsFolderAttributes(GetFileAttributesW(LongForm().c_str())); }

// Upwards to the first folder that exists, then down again making each: no recursion, and one
// question per level that is already there.
uint32_t FolderPath::CreateFolderTree() const {
    std::vector<FolderPath> missing;
    // Collected deepest first and therefore made in reverse. If only "C:\A" exists, "C:\A\B\C"
    // lists C, then B, and B is made before C. At a missing root, Parent ends the walk.
    for (std::optional<FolderPath> at = *this; at && !at->IsFolder(); at = at->Parent()) missing.push_back(*at);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const std::wstring path = it->LongForm();
        if (CreateDirectoryW(path.c_str(), nullptr)) continue;
        // Read at once, because the attribute query below may change the thread's last error.
        DWORD error = GetLastError();
        // Made meanwhile by someone else is fine; a file of that name is not.
        if (error == ERROR_ALREADY_EXISTS && IsFolderAttributes(GetFileAttributesW(path.c_str()))) continue;
        // A failure must not return 0, which callers take as success.
        if (error == ERROR_SUCCESS) error = ERROR_CANNOT_MAKE;
        SetLastError(error);
        return error;
    }
    // Clears what a tolerated "already exists" left behind, so the last error agrees with the
    // result.
    SetLastError(ERROR_SUCCESS);
    return ERROR_SUCCESS;
}

bool operator==(const FolderPath& a, const FolderPath& b) {
    return SameText(a.FText.data(), a.FText.size(), b.FText.data(), b.FText.size());
}

bool IsPlainName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L".." || name.back() == L'.' || name.back() == L' ') return false;
    // The range test also stops an embedded null character, before wcschr could match it with the
    // list's own terminator.
    for (const wchar_t c : name)
        if (c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c)) return false;
    // Windows reserves device names with an extension too, so only the part before the first dot
    // counts: "nul.txt" is tested as "nul", and "con .txt" as "con" once the space is dropped.
    std::wstring base = LowerCase(name.substr(0, name.find(L'.')));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$", L"clock$"})
        if (base == device) return false;
    const bool numbered = base.size() == 4 && (base.compare(0, 3, L"com") == 0 || base.compare(0, 3, L"lpt") == 0);
    // Only one digit after the prefix is refused: "com1" fails while "com10" passes. The three
    // codes are the superscript digits 1, 2 and 3, which Windows accepts in these names as well.
    return !(numbered && ((base[3] >= L'0' && base[3] <= L'9') || base[3] == 0xB9 || base[3] == 0xB2 || base[3] == 0xB3));
}

bool IsPlainRelativePath(const std::wstring& relative) {
    size_t start = 0;
    for (;;) {
        const size_t end = relative.find(L'\\', start);
        // Empty parts fail in IsPlainName, so an empty path and leading, doubled or trailing
        // delimiters are all refused. For "a\b\" the last part starts at the string's end and is
        // empty.
        if (!IsPlainName(relative.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start)))
            return false;
        if (end == std::wstring::npos) return true;
        start = end + 1;
    }
}

} // namespace tav
