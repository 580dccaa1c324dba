#include "shared/AppRegistrations.h"

#include <windows.h>
#include <shlobj.h>

#include "base/UniqueHandle.h"
#include "utilities/RegistrationNames.h"
#include "utilities/TextFunctions.h"
#include "utilities/Utf8.h"

namespace tav::shared {
namespace {

constexpr REGSAM kView = KEY_WOW64_64KEY;
constexpr wchar_t kUserEnvironment[] = L"Environment";
constexpr wchar_t kMachineEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

HKEY HiveOf(const std::wstring& hive) { return hive == L"HKEY_LOCAL_MACHINE" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

std::wstring ClassesKey(const std::wstring& below) { return L"Software\\Classes\\" + below; }

std::wstring EnvironmentKey(const std::wstring& hive) {
    return hive == L"HKEY_LOCAL_MACHINE" ? kMachineEnvironment : kUserEnvironment;
}

bool SameText(const std::wstring& a, const std::wstring& b) { return tav::LowerCase(a) == tav::LowerCase(b); }

base::UniqueRegKey Open(const std::wstring& hive, const std::wstring& key, REGSAM access) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HiveOf(hive), key.c_str(), 0, access | kView, &h) != ERROR_SUCCESS) return base::UniqueRegKey();
    return base::UniqueRegKey(h);
}

bool SetString(const std::wstring& hive, const std::wstring& key, const wchar_t* name, const std::wstring& value,
               DWORD type = REG_SZ) {
    HKEY h = nullptr;
    LSTATUS r = RegCreateKeyExW(HiveOf(hive), key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | kView, nullptr, &h, nullptr);
    if (r == ERROR_SUCCESS) {
        base::UniqueRegKey k(h);
        r = RegSetValueExW(k.get(), name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    SetLastError(static_cast<DWORD>(r));
    return r == ERROR_SUCCESS;
}

// A string value as stored (not expanded); none when missing or of another type.
std::optional<std::wstring> ReadString(const std::wstring& hive, const std::wstring& key, const wchar_t* name,
                                       DWORD* typeOut = nullptr) {
    const auto k = Open(hive, key, KEY_QUERY_VALUE);
    if (!k) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(k.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(k.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    if (typeOut) *typeOut = type;
    return text;
}

bool Gone(LSTATUS r) { return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND || r == ERROR_PATH_NOT_FOUND; }

bool DeleteKeyTree(const std::wstring& hive, const std::wstring& key) {
    const auto parent = Open(hive, key.substr(0, key.rfind(L'\\')), KEY_ALL_ACCESS);
    if (!parent) return true;
    const std::wstring leaf = key.substr(key.rfind(L'\\') + 1);
    const LSTATUS tree = RegDeleteTreeW(parent.get(), leaf.c_str());
    return Gone(tree) && Gone(RegDeleteKeyExW(parent.get(), leaf.c_str(), kView, 0));
}

// A key that holds nothing any more was made for the application alone.
void DeleteKeyIfEmpty(const std::wstring& hive, const std::wstring& key) {
    DWORD subkeys = 1, values = 1;
    {
        const auto k = Open(hive, key, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
        if (!k || RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                   nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
    }
    if (subkeys == 0 && values == 0) DeleteKeyTree(hive, key);
}

bool DeleteValue(const std::wstring& hive, const std::wstring& key, const wchar_t* name) {
    const auto k = Open(hive, key, KEY_SET_VALUE);
    return !k || Gone(RegDeleteValueW(k.get(), name));
}

std::wstring Command(const std::wstring& exe) { return L"\"" + exe + L"\" \"%1\""; }

// The program a shell\open\command starts: the quoted first word, or the text up to a space.
std::wstring CommandProgram(const std::wstring& command) {
    if (!command.empty() && command[0] == L'"') {
        const size_t end = command.find(L'"', 1);
        return command.substr(1, end == std::wstring::npos ? std::wstring::npos : end - 1);
    }
    return command.substr(0, command.find(L' '));
}

// PATH's entries as written, ";" between them: empty ones stay as the user has them.
std::vector<std::wstring> Entries(const std::wstring& path) {
    std::vector<std::wstring> entries;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(L';', start);
        entries.push_back(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) return entries;
        start = end + 1;
    }
}

std::wstring Joined(const std::vector<std::wstring>& entries) {
    std::wstring text;
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? L";" : L"") + entries[i];
    return text;
}

// One folder however it is written: letter case, a trailing delimiter and variables aside.
bool SameFolder(const std::wstring& entry, const tav::FolderPath& folder) {
    const auto named = tav::FolderPath::FromOutside(entry);
    return named && *named == folder;
}

// Our entry is the one written as the installer wrote it (letter case and a trailing delimiter aside).
bool IsOurEntry(const std::wstring& entry, const std::wstring& ours) {
    std::wstring a = entry, b = ours;
    while (!a.empty() && a.back() == L'\\') a.pop_back();
    while (!b.empty() && b.back() == L'\\') b.pop_back();
    return !a.empty() && SameText(a, b);
}

const wchar_t* KindKey(TRegistrationKind kind) {
    switch (kind) {
    case TRegistrationKind::FileType: return L"file-type";
    case TRegistrationKind::Protocol: return L"protocol";
    default: return L"path";
    }
}

bool MakeFileType(const TRegistration& r, const std::wstring& exe, const std::wstring& description) {
    const std::wstring progId = ClassesKey(r.ProgId);
    const std::wstring extension = ClassesKey(r.Name);
    if (!SetString(r.Hive, progId, nullptr, description) ||
        !SetString(r.Hive, progId + L"\\DefaultIcon", nullptr, exe + L",0") ||
        !SetString(r.Hive, progId + L"\\shell\\open\\command", nullptr, Command(exe)) ||
        !SetString(r.Hive, extension + L"\\OpenWithProgids", r.ProgId.c_str(), L""))
        return false;
    // Another application's choice of default stays: the user picks between them in "Open with".
    const auto current = ReadString(r.Hive, extension, nullptr);
    if (current && !current->empty()) return true;
    return SetString(r.Hive, extension, nullptr, r.ProgId);
}

bool MakeProtocol(const TRegistration& r, const std::wstring& exe) {
    const std::wstring key = ClassesKey(r.Name);
    return SetString(r.Hive, key, nullptr, L"URL:" + r.Name) && SetString(r.Hive, key, L"URL Protocol", L"") &&
           SetString(r.Hive, key + L"\\DefaultIcon", nullptr, exe + L",0") &&
           SetString(r.Hive, key + L"\\shell\\open\\command", nullptr, Command(exe));
}

bool MakePathEntry(const TRegistration& r) {
    const std::wstring key = EnvironmentKey(r.Hive);
    DWORD type = REG_EXPAND_SZ;
    const std::wstring path = ReadString(r.Hive, key, L"Path", &type).value_or(L"");
    std::wstring grown = path;
    if (!grown.empty() && grown.back() != L';') grown += L';';
    return SetString(r.Hive, key, L"Path", grown + r.Name, REG_EXPAND_SZ);
}

bool UndoFileType(const TRegistration& r) {
    const std::wstring extension = ClassesKey(r.Name);
    bool ok = DeleteKeyTree(r.Hive, ClassesKey(r.ProgId));
    ok = DeleteValue(r.Hive, extension + L"\\OpenWithProgids", r.ProgId.c_str()) && ok;
    DeleteKeyIfEmpty(r.Hive, extension + L"\\OpenWithProgids");
    if (const auto current = ReadString(r.Hive, extension, nullptr); current && SameText(*current, r.ProgId))
        ok = DeleteValue(r.Hive, extension, nullptr) && ok;
    DeleteKeyIfEmpty(r.Hive, extension);
    return ok;
}

bool UndoPathEntry(const TRegistration& r) {
    const std::wstring key = EnvironmentKey(r.Hive);
    DWORD type = REG_EXPAND_SZ;
    const auto path = ReadString(r.Hive, key, L"Path", &type);
    if (!path) return true;
    std::vector<std::wstring> entries = Entries(*path);
    // The install appended it: the last one of its text is ours, whatever the user moved or added.
    for (size_t i = entries.size(); i-- > 0;) {
        if (!IsOurEntry(entries[i], r.Name)) continue;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        const std::wstring rest = Joined(entries);
        if (rest.empty()) return DeleteValue(r.Hive, key, L"Path");
        return SetString(r.Hive, key, L"Path", rest, type);
    }
    return true;
}

} // namespace

bool IsRegistrationKey(const std::string& key) { return key == "file-type" || key == "protocol" || key == "path"; }

std::wstring RegistrationLine(const TRegistration& r) {
    std::wstring line = std::wstring(KindKey(r.Kind)) + L"=" + r.Hive + L"|" + r.Name;
    if (r.Kind == TRegistrationKind::FileType) line += L"|" + r.ProgId;
    return line;
}

std::optional<TRegistration> ParseRegistrationLine(const std::wstring& line) {
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) return std::nullopt;
    const std::wstring key = line.substr(0, eq);
    std::vector<std::wstring> parts;
    for (size_t start = eq + 1;;) {
        const size_t bar = line.find(L'|', start);
        parts.push_back(line.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
    TRegistration r;
    if (key == L"file-type" && parts.size() == 3) r = {TRegistrationKind::FileType, parts[0], parts[1], parts[2]};
    else if (key == L"protocol" && parts.size() == 2) r = {TRegistrationKind::Protocol, parts[0], parts[1], {}};
    else if (key == L"path" && parts.size() == 2) r = {TRegistrationKind::PathEntry, parts[0], parts[1], {}};
    else return std::nullopt;
    return r;
}

std::wstring RefusedRegistration(const TRegistration& r, const std::wstring& appId, const tav::FolderPath& installFolder,
                                 const std::wstring& hive) {
    const std::wstring line = RegistrationLine(r);
    if (r.Hive != hive) return line;
    switch (r.Kind) {
    case TRegistrationKind::FileType:
        if (!tav::ExtensionProblem(r.Name).empty() || !SameText(r.ProgId, tav::ProgIdOf(appId, r.Name))) return line;
        return {};
    case TRegistrationKind::Protocol: return tav::ProtocolProblem(r.Name).empty() ? std::wstring() : line;
    default: {
        // Only the one form the installer writes, in or below its own folder.
        const auto folder = tav::FolderPath::FromSystem(r.Name);
        if (!folder || folder->Text() != r.Name || !installFolder.Contains(*folder)) return line;
        return {};
    }
    }
}

bool ProtocolOfAnotherApplication(const std::wstring& hive, const std::wstring& protocol,
                                  const tav::FolderPath& installFolder) {
    const std::wstring key = ClassesKey(protocol);
    if (!Open(hive, key, KEY_QUERY_VALUE)) return false;
    const auto command = ReadString(hive, key + L"\\shell\\open\\command", nullptr);
    if (!command) return true;
    const auto program = tav::FolderPath::FromSystem(CommandProgram(*command));
    return !program || !installFolder.Contains(*program);
}

bool PathHoldsEntry(const std::wstring& hive, const tav::FolderPath& folder) {
    const auto path = ReadString(hive, EnvironmentKey(hive), L"Path");
    if (!path) return false;
    for (const auto& entry : Entries(*path))
        if (!entry.empty() && SameFolder(entry, folder)) return true;
    return false;
}

bool MakeRegistration(const TRegistration& r, const std::wstring& exe, const std::wstring& description) {
    switch (r.Kind) {
    case TRegistrationKind::FileType: return MakeFileType(r, exe, description);
    case TRegistrationKind::Protocol: return MakeProtocol(r, exe);
    default: return MakePathEntry(r);
    }
}

bool UndoRegistration(const TRegistration& r, const tav::FolderPath& installFolder) {
    switch (r.Kind) {
    case TRegistrationKind::FileType: return UndoFileType(r);
    case TRegistrationKind::Protocol:
        // Another application may have taken the name over since: its key is not ours to remove.
        if (ProtocolOfAnotherApplication(r.Hive, r.Name, installFolder)) return true;
        return DeleteKeyTree(r.Hive, ClassesKey(r.Name));
    default: return UndoPathEntry(r);
    }
}

void AnnounceRegistrations(const std::vector<TRegistration>& changed) {
    bool associations = false, environment = false;
    for (const auto& r : changed) (r.Kind == TRegistrationKind::PathEntry ? environment : associations) = true;
    if (associations) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    DWORD_PTR result = 0;
    // A program that does not answer within the time keeps its old PATH until it starts again.
    if (environment)
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                            SMTO_ABORTIFHUNG, 5000, &result);
}

} // namespace tav::shared
