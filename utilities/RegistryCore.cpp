/*
 * Carries out registry operations on keys given by path. PreparePath takes the hive name off the
 * path and leaves the hive in FHive; Open then puts a new RegistryObject for that hive in
 * FRegistry, and the operation runs on it. Value operations open the key itself, while operations
 * on whole keys open its parent and name the child. Guarded surrounds this work and turns a
 * registry exception into a report, a stored error and a fallback result. All calls on one object
 * share FHive and FRegistry, so each path must be prepared right before its key is opened.
 */
#include "utilities/RegistryCore.h"

#include "utilities/Processes.h"
#include "utilities/TestHooks.h"
#include "utilities/Paths.h"

namespace tav {
namespace {

std::wstring ApplicationTitle() {
    std::wstring name = ExtractFileName(ExecutablePath());
    // Only the last extension goes: my.app.exe gives my.app.
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

std::wstring RegistryErrorText(TRegistryError error) {
    switch (error) {
    case TRegistryError::AccessDenied: return L"Windows Registry Error: Access Denied";
    case TRegistryError::KeyNoExist: return L"Windows Registry Error: The specified key does not exist";
    case TRegistryError::ReadError: return L"Windows Registry Error: Cannot read from the Windows Registry";
    case TRegistryError::None: break;
    }
    return {};
}

void ShowRegistryErrorMessage(TRegistryError error) {
    const std::wstring text = RegistryErrorText(error);
    // TRegistryError::None has no text, so it shows no box.
    if (text.empty()) return;
    const std::wstring title = ApplicationTitle();
    if (testhooks::AnswerDialog(title, text, L"OK")) return;
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK);
}

RegistryCore::RegistryCore() = default;
RegistryCore::~RegistryCore() = default;

bool RegistryCore::WinModeLoaded() {
    // Only a mode that is still Unloaded is determined here; one chosen earlier stays.
    if (FRegistryMode == TRegistryMode::Unloaded) ResetRegistryMode();
    return true;
}

std::wstring RegistryCore::PreparePath(std::wstring path) {
    if (path.empty() || path.back() != L'\\') path += L'\\';
    if (path.rfind(L"Computer\\", 0) == 0) path.erase(0, path.find(L'\\') + 1);
    // The default hive holds unless the first part of the path names another. With it, Software\X
    // keeps its whole path, because PathHive does not know Software.
    FHive = FDefaultHive;
    if (FAutoHive) {
        const size_t cut = path.find(L'\\');
        HKEY hive = nullptr;
        if (PathHive(path.substr(0, cut), hive)) {
            FHive = hive;
            path.erase(0, cut + 1);
        }
    }
    return path;
}

// A bare hive ("HKCU", "Computer\HKEY_LOCAL_MACHINE") prepares to an empty path: no parent and
// no name, which the operations refuse through their error mode (see KeyName).
RegistryCore::ParentAndName RegistryCore::PrepareParent(const std::wstring& KeyLocation) {
    std::wstring path = PreparePath(KeyLocation);
    // Removes the backslash that PreparePath put at the end; otherwise the name after the last one
    // would be empty. HKCU\Software\X gives the parent Software and the name X, while
    // HKCU\Software gives an empty parent and the name Software.
    if (!path.empty()) path.pop_back();
    const size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos) return {L"", path};
    return {path.substr(0, cut), path.substr(cut + 1)};
}

// The key an operation on a parent acts on; a path that names none (a bare hive) fails the
// operation, inside its guard, rather than acting on the hive itself.
const std::wstring& RegistryCore::KeyName(const ParentAndName& key, const std::wstring& KeyLocation) {
    if (key.Name.empty()) RaiseRegistryError("No key named in", KeyLocation, ERROR_INVALID_PARAMETER);
    return key.Name;
}

REGSAM RegistryCore::AccessMask(Access access) const {
    REGSAM mask = access == Access::Read ? KEY_READ : access == Access::Write ? KEY_WRITE : KEY_ALL_ACCESS;
    // In any other mode neither flag is set and Windows picks the view: a 32-bit process on 64-bit
    // Windows then sees the 32-bit one.
    if (FRegistryMode == TRegistryMode::Windows32) mask |= KEY_WOW64_32KEY;
    if (FRegistryMode == TRegistryMode::Windows64) mask |= KEY_WOW64_64KEY;
    return mask;
}

// Whether the key opened is not checked: an operation on a key that failed to open fails itself.
RegistryObject& RegistryCore::Open(const std::wstring& path, Access access) {
    // The previous object is destroyed before the new one is made, so a reference from an earlier
    // Open is no longer valid after this line.
    FRegistry.reset();
    FRegistry = std::make_unique<RegistryObject>(AccessMask(access));
    FRegistry->SetRootKey(FHive);
    // An empty path stands for the root of the hive. It is opened only if the derived class allows
    // it, which operations on top-level keys such as HKCU\Software depend on.
    if (!path.empty() || OpensEmptyPath()) FRegistry->OpenKey(path, false);
    return *FRegistry;
}

template <typename R, typename F>
R RegistryCore::Guarded(TRegistryError error, R fallback, F&& operation) {
    // Only ERegistryException is caught; other exceptions pass through, and so does one that
    // ReportError raises. A successful operation leaves FLastError as it was.
    try {
        return operation();
    } catch (const ERegistryException& e) {
        SetLastError(static_cast<DWORD>(e.Status()));  // what an error mode that raises passes on
        ReportError(error);
        FLastError = error;
        return fallback;
    }
}

template <typename F>
void RegistryCore::GuardedWrite(const std::wstring& KeyLocation, F&& write) {
    // Preparing comes first because it sets the FHive that Open uses.
    const std::wstring path = PreparePath(KeyLocation);
    Guarded(TRegistryError::AccessDenied, 0, [&] {
        write(Open(path, Access::Write));
        // Guarded needs a result to return, so the write supplies a 0 that nobody reads.
        return 0;
    });
}

template <typename R, typename F>
R RegistryCore::GuardedRead(const std::wstring& KeyLocation, R fallback, F&& read) {
    const std::wstring path = PreparePath(KeyLocation);
    // The type of the fallback fixes R, and with it the type that the result of the read is
    // converted to. This is why callers write int32_t(0) or DWORD(REG_NONE) rather than a plain
    // constant.
    return Guarded(TRegistryError::ReadError, fallback, [&]() -> R { return read(Open(path, Access::Read)); });
}

// A path that names only a hive makes KeyName throw inside the guard, so the caller gets false and
// an AccessDenied report.
bool RegistryCore::CreateKey(const std::wstring& KeyLocation) {
    const ParentAndName key = PrepareParent(KeyLocation);
    return Guarded(TRegistryError::AccessDenied, false,
                   [&] { return Open(key.Parent, Access::Write).CreateKey(KeyName(key, KeyLocation)); });
}

bool RegistryCore::KeyExists(const std::wstring& KeyLocation) {
    const ParentAndName key = PrepareParent(KeyLocation);
    // Here false has two meanings: the key is missing, or the check itself failed. Only the second
    // is reported, as ReadError.
    return Guarded(TRegistryError::ReadError, false,
                   [&] { return Open(key.Parent, Access::Read).KeyExists(KeyName(key, KeyLocation)); });
}

bool RegistryCore::DeleteKey(const std::wstring& KeyLocation) {
    const ParentAndName key = PrepareParent(KeyLocation);
    return Guarded(TRegistryError::AccessDenied, false,
                   [&] { return Open(key.Parent, Access::Write).DeleteKey(KeyName(key, KeyLocation)); });
}

std::wstring RegistryCore::CloneKey(const std::wstring& KeyLocation) {
    const ParentAndName key = PrepareParent(KeyLocation);
    return Guarded(TRegistryError::AccessDenied, std::wstring(), [&] {
        // Called only for its exception, so that a bare hive is refused before anything is opened
        // with full access.
        KeyName(key, KeyLocation);
        RegistryObject& reg = Open(key.Parent, Access::Full);
        std::wstring copy;
        // Takes the first free number from 2 up. If X(2) exists, a copy of X becomes X(3); if only
        // X(3) exists, it becomes X(2).
        for (int n = 2;; ++n) {
            copy = key.Name + L"(" + std::to_wstring(n) + L")";
            if (!reg.KeyExists(copy)) break;
        }
        reg.MoveKey(key.Name, copy, false);
        return copy;
    });
}

// NewName is a name under the same parent, not a path. Every registry failure in here is reported
// as KeyNoExist, whatever its cause.
bool RegistryCore::RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName) {
    const ParentAndName key = PrepareParent(KeyLocation);
    return Guarded(TRegistryError::KeyNoExist, false, [&] {
        KeyName(key, KeyLocation);
        RegistryObject& reg = Open(key.Parent, Access::Full);
        // The platform's move leaves both keys alone when the new name is taken; the answer is
        // still whether a key of that name exists.
        if (reg.KeyExists(NewName)) return true;
        reg.MoveKey(key.Name, NewName, true);
        // The answer comes from looking the new name up again, not from the move itself.
        return reg.KeyExists(NewName);
    });
}

bool RegistryCore::MoveKey(const std::wstring& KeyLocation, const std::wstring& NewLocation, bool AlsoDelete) {
    const ParentAndName key = PrepareParent(KeyLocation);
    // Rebuilds the path without hive name or closing backslash: HKCU\A\B gives A\B, and HKCU\A
    // gives A with no backslash in front. NewLocation does not go through PreparePath and is taken
    // as a path under the same hive.
    const std::wstring source = key.Parent.empty() ? key.Name : key.Parent + L"\\" + key.Name;
    return Guarded(TRegistryError::AccessDenied, false, [&] {
        RegistryObject& parent = Open(key.Parent, Access::Full);
        // A missing source would otherwise leave an empty copy and report success; a target
        // inside the source would copy itself without end.
        if (!parent.KeyExists(KeyName(key, KeyLocation)))
            RaiseRegistryError("Cannot copy missing key", source, ERROR_FILE_NOT_FOUND);
        if (KeyPathWithin(NewLocation, source))
            RaiseRegistryError("Cannot copy a key into itself", NewLocation, ERROR_INVALID_PARAMETER);
        {
            // Two objects of their own leave the parent open in FRegistry for the deletion below.
            // They take its access, and the inner block ends their lifetime before the source is
            // deleted.
            RegistryObject from(parent.Access()), to(parent.Access());
            from.SetRootKey(FHive);
            to.SetRootKey(FHive);
            from.OpenKey(source, false);
            if (!to.OpenKey(NewLocation, true))
                RaiseRegistryError("Failed to create key", NewLocation, static_cast<LONG>(GetLastError()));
            from.CopyTreeTo(to);
        }
        // Reached only when the copy threw nothing, so a failed copy leaves the source in place.
        if (AlsoDelete) parent.DeleteKey(key.Name);
        return true;
    });
}

bool RegistryCore::CopyKey(const std::wstring& KeyLocation, const std::wstring& NewLocation) {
    return MoveKey(KeyLocation, NewLocation, false);
}

std::vector<std::wstring> RegistryCore::GetKeyNames(const std::wstring& KeyLocation) {
    // An empty list can mean a key without subkeys or a failed read; only the failure is reported.
    return GuardedRead(KeyLocation, std::vector<std::wstring>(), [](RegistryObject& r) { return r.GetKeyNames(); });
}

std::vector<std::wstring> RegistryCore::GetValueNames(const std::wstring& KeyLocation) {
    return GuardedRead(KeyLocation, std::vector<std::wstring>(), [](RegistryObject& r) { return r.GetValueNames(); });
}

bool RegistryCore::GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, false, [&](RegistryObject& r) { return r.ValueExists(ValueName); });
}

bool RegistryCore::DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    // Does not use GuardedWrite, because that would lose the result of the deletion.
    const std::wstring path = PreparePath(KeyLocation);
    return Guarded(TRegistryError::AccessDenied, false,
                   [&] { return Open(path, Access::Write).DeleteValue(ValueName); });
}

std::wstring RegistryCore::GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, std::wstring(), [&](RegistryObject& r) { return r.ReadString(ValueName); });
}

int32_t RegistryCore::GetIntValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, int32_t(0), [&](RegistryObject& r) { return r.ReadInteger(ValueName); });
}

bool RegistryCore::GetBooleanValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, false, [&](RegistryObject& r) { return r.ReadBool(ValueName); });
}

double RegistryCore::GetFloatValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, 0.0, [&](RegistryObject& r) { return r.ReadFloat(ValueName); });
}

double RegistryCore::GetCurrencyValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, 0.0, [&](RegistryObject& r) { return r.ReadCurrency(ValueName); });
}

TDateTime RegistryCore::GetDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, TDateTime{}, [&](RegistryObject& r) { return TDateTime{r.ReadDateTime(ValueName)}; });
}

TDate RegistryCore::GetDateValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    // The date and time getters read the same number as GetDateTimeValue and differ only in the
    // type they wrap it in; no part of the number is cut off here.
    return GuardedRead(KeyLocation, TDate{}, [&](RegistryObject& r) { return TDate{r.ReadDateTime(ValueName)}; });
}

TTime RegistryCore::GetTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, TTime{}, [&](RegistryObject& r) { return TTime{r.ReadDateTime(ValueName)}; });
}

DWORD RegistryCore::GetValueType(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    // A failed read also gives REG_NONE, so the type alone does not show whether the value could
    // be read.
    return GuardedRead(KeyLocation, DWORD(REG_NONE), [&](RegistryObject& r) { return r.GetDataType(ValueName); });
}

// A binary value goes through the string read on purpose: it fails there and reports ReadError.
std::wstring RegistryCore::GetValueAsString(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return GuardedRead(KeyLocation, std::wstring(), [&](RegistryObject& r) -> std::wstring {
        switch (r.GetDataType(ValueName)) {
        case REG_NONE:
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_BINARY: return r.ReadString(ValueName);
        case REG_DWORD: return std::to_wstring(r.ReadInteger(ValueName));
        // Types not listed, such as REG_MULTI_SZ and REG_QWORD, give an empty string without an
        // error report.
        default: return {};
        }
    });
}

std::wstring RegistryCore::GetValueAsStringEx(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    // Unlike GetValueAsString, this makes no choice by type and leaves the formatting of every
    // value to GetDataAsString.
    return GuardedRead(KeyLocation, std::wstring(), [&](RegistryObject& r) { return r.GetDataAsString(ValueName); });
}

void RegistryCore::WriteStringValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                                    const std::wstring& Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteString(ItemName, Value); });
}

void RegistryCore::WriteIntValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int32_t Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteInteger(ItemName, Value); });
}

void RegistryCore::WriteBooleanValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteBool(ItemName, Value); });
}

void RegistryCore::WriteFloatValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteFloat(ItemName, Value); });
}

void RegistryCore::WriteCurrency(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteCurrency(ItemName, Value); });
}

void RegistryCore::WriteDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                                      TDateTime Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteDateTime(ItemName, Value.Value); });
}

void RegistryCore::WriteDate(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value) {
    // Dates and times are written by the same call as a full date-time, which matches the getters
    // that read them with ReadDateTime.
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteDateTime(ItemName, Value.Value); });
}

void RegistryCore::WriteTime(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value) {
    GuardedWrite(KeyLocation, [&](RegistryObject& r) { r.WriteDateTime(ItemName, Value.Value); });
}

// The type of the argument alone picks the overload, and so the way the value is stored. A DWORD
// fits bool, int32_t and double equally well, so among these overloads it needs a cast to int32_t.
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value) {
    WriteBooleanValue(KeyLocation, ItemName, Value);
}
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int32_t Value) {
    WriteIntValue(KeyLocation, ItemName, Value);
}
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                              const std::wstring& Value) {
    WriteStringValue(KeyLocation, ItemName, Value);
}
// Without this overload a string literal would go to the bool one, since C++ prefers the built-in
// conversion from pointer to bool over building a std::wstring. The text would then be stored as a
// boolean.
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const wchar_t* Value) {
    WriteStringValue(KeyLocation, ItemName, Value);
}
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
    WriteFloatValue(KeyLocation, ItemName, Value);
}
// TTime, TDate and TDateTime are separate types so that these overloads can be told apart from
// each other and from a plain double.
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value) {
    WriteTime(KeyLocation, ItemName, Value);
}
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value) {
    WriteDate(KeyLocation, ItemName, Value);
}
void RegistryCore::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDateTime Value) {
    WriteDateTimeValue(KeyLocation, ItemName, Value);
}

} // namespace tav
