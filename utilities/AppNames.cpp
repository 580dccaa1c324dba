#include "utilities/AppNames.h"

#include <cwchar>

namespace tav {
namespace {

// Windows' path limit for what the shell saves and starts (a link and its target), without the
// terminating character.
constexpr size_t kShellPathLength = 259;
constexpr size_t kNameLength = 255;
// A profile folder of up to 32 characters ("C:\Users\" and a user name with a domain suffix).
constexpr size_t kProfileLength = 9 + 32;

wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

std::wstring LowerAscii(std::wstring s) {
    for (wchar_t& c : s) c = Lower(c);
    return s;
}

bool Forbidden(wchar_t c) { return c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|%", c) != nullptr; }

bool DeviceName(const std::wstring& name) {
    std::wstring base = LowerAscii(name.substr(0, name.find(L'.')));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$", L"clock$"})
        if (base == device) return true;
    const bool numbered = base.size() == 4 && (base.compare(0, 3, L"com") == 0 || base.compare(0, 3, L"lpt") == 0);
    return numbered && ((base[3] >= L'0' && base[3] <= L'9') || base[3] == 0xB9 || base[3] == 0xB2 || base[3] == 0xB3);
}

// UTF-16 units: what Windows counts.
size_t Units(const std::wstring& s) {
    size_t n = 0;
    for (wchar_t c : s) n += (static_cast<uint32_t>(c) >> 16) != 0 ? 2u : 1u;
    return n;
}

} // namespace

std::wstring AppNameProblem(const std::wstring& name) {
    if (name.empty()) return L"is empty";
    for (wchar_t c : name)
        if (c < 0x20 || c == 0x7F) return L"holds a control character";
    for (wchar_t c : name)
        if (c != L'%' && Forbidden(c)) return std::wstring(L"holds a character Windows forbids in names (") + c + L")";
    // A folder made of the name is expanded where it enters: "%SystemRoot%" would be C:\Windows.
    if (name.find(L'%') != std::wstring::npos) return L"holds a % (the folders made of it would be expanded)";
    // The install report's reader drops spaces around a value, and Windows drops trailing dots
    // and spaces of a name: the name read back would be another one.
    if (name.front() == L' ' || name.front() == L'.' || name.back() == L' ' || name.back() == L'.')
        return L"begins or ends with a space or a dot";
    if (name.find(L"..") != std::wstring::npos) return L"holds \"..\"";
    if (DeviceName(name)) return L"is a device name on Windows";
    if (Units(name) > kNameLength) return L"is longer than 255 characters";
    return {};
}

std::wstring FolderSafeName(const std::wstring& publisher) {
    std::wstring out;
    // Letters and digits of any script, "-", "_" and single dots: the same on every system the
    // packer runs on, whatever its locale.
    for (wchar_t c : publisher) {
        const bool kept = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                          c == L'-' || c == L'_' || c == L'.' || (c >= 0xA0 && !Forbidden(c));
        if (!kept || (c == L'.' && !out.empty() && out.back() == L'.')) continue;
        out += c;
    }
    const size_t first = out.find_first_not_of(L" .");
    if (first == std::wstring::npos) return {};
    out = out.substr(first, out.find_last_not_of(L" .") - first + 1);
    return AppNameProblem(out).empty() ? out : std::wstring();
}

std::wstring PackagePathProblem(const TPackageNames& n) {
    const auto tooLong = [](size_t length) { return length > kShellPathLength; };
    // The user's Start menu: "<profile>\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\<name>.lnk".
    const size_t programs = kProfileLength + 54;
    if (Units(n.AppName) + 4 > kNameLength || tooLong(programs + 1 + Units(n.AppName) + 4))
        return L"APP_NAME: the shortcut \"" + n.AppName + L".lnk\" would be longer than Windows keeps a shortcut (" +
               std::to_wstring(kShellPathLength - programs - 5) + L" characters at most)";
    // A shortcut's target: the application in its default folder, "<profile>\AppData\Local\<publisher>\<full name>\<exe>"
    // for this user, "C:\Program Files\<name>\<exe>" for all users.
    const size_t local = kProfileLength + 15;
    const size_t perUser = local + Units(n.PublisherFolder) + 1 + Units(n.AppFullName) + 1 + Units(n.Executable);
    if (tooLong(perUser))
        return L"APP_FULL_NAME: with PUBLISHER_FOLDER and EXECUTABLE the application's default folder would be " +
               std::to_wstring(perUser) + L" characters long, over the " + std::to_wstring(kShellPathLength) +
               L" a shortcut's target may have";
    const size_t allUsers = 17 + Units(n.AppName) + 1 + Units(n.Executable);
    if (tooLong(allUsers))
        return L"APP_NAME: with EXECUTABLE the all-users default folder would be " + std::to_wstring(allUsers) +
               L" characters long, over the " + std::to_wstring(kShellPathLength) + L" a shortcut's target may have";
    // The lock "Global\TavrenInstaller.Application.<id>" is a named object: MAX_PATH at most.
    if (tooLong(35 + Units(n.AppId)))
        return L"APP_ID: longer than the " + std::to_wstring(kShellPathLength - 35) +
               L" characters the installer's lock of the application can be named with";
    return {};
}

bool IsInstallerOwnName(const std::wstring& name) {
    const std::wstring lower = LowerAscii(name);
    for (const wchar_t* own : {L"uninstall.exe", L"installreport.ini", L"installmanifest.txt", L"installjournal.txt"})
        if (lower == own) return true;
    return false;
}

} // namespace tav
