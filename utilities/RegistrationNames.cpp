#include "utilities/RegistrationNames.h"

#include "utilities/AppNames.h"

namespace tav {
namespace {

bool Letter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool Digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

// Schemes the system or every browser handles: a package that took one would take them over.
bool ReservedScheme(const std::wstring& s) {
    static const wchar_t* const reserved[] = {L"http", L"https", L"ftp", L"file", L"mailto", L"news", L"nntp",
                                              L"telnet", L"ldap", L"res", L"about", L"javascript", L"vbscript",
                                              L"shell", L"search", L"search-ms", L"tel", L"callto", L"microsoft-edge"};
    for (const wchar_t* r : reserved)
        if (s == r) return true;
    return s.compare(0, 3, L"ms-") == 0;
}

} // namespace

std::wstring ExtensionProblem(const std::wstring& e) {
    if (e.size() < 2 || e[0] != L'.') return L"is no extension (a dot and a name, e.g. .qfx)";
    if (e.size() > 33) return L"is longer than 32 characters after the dot";
    for (size_t i = 1; i < e.size(); ++i)
        if (!Letter(e[i]) && !Digit(e[i]) && e[i] != L'-' && e[i] != L'_')
            return L"holds a character other than letters, digits, \"-\" and \"_\" after the dot";
    return {};
}

std::wstring ProtocolProblem(const std::wstring& p) {
    if (p.size() < 2) return L"is shorter than 2 characters (one letter is a drive)";
    if (p.size() > 32) return L"is longer than 32 characters";
    if (p[0] < L'a' || p[0] > L'z') return L"does not begin with a lower-case letter";
    for (wchar_t c : p)
        if (!(c >= L'a' && c <= L'z') && !Digit(c) && c != L'+' && c != L'-' && c != L'.')
            return L"holds a character other than lower-case letters, digits, \"+\", \"-\" and \".\"";
    if (ReservedScheme(Lower(p))) return L"is a protocol that Windows or the browsers answer";
    return {};
}

std::wstring PathFolderProblem(const std::wstring& folder) {
    if (folder == L".") return {};
    if (folder.empty()) return L"is empty";
    if (folder.find_first_of(L";%") != std::wstring::npos) return L"holds a \";\" or a \"%\"";
    if (folder[0] == L'\\' || folder[0] == L'/') return L"is no folder below the install folder";
    size_t start = 0;
    for (;;) {
        const size_t end = folder.find_first_of(L"\\/", start);
        const std::wstring part = folder.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part == L"." || part == L"..") return L"is no folder below the install folder";
        if (const std::wstring problem = AppNameProblem(part); !problem.empty()) return L"\"" + part + L"\" " + problem;
        if (end == std::wstring::npos) return {};
        start = end + 1;
    }
}

std::wstring ProgIdOf(const std::wstring& appId, const std::wstring& extension) { return appId + extension; }

} // namespace tav
