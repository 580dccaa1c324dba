/*
 * Reads, writes, copies and deletes registry keys and values through Win32 calls, working from one
 * root and one open key. OpenKey puts a handle in FKey and the later calls work relative to it, so
 * a caller opens first and then reads or writes. Typed reads go through ReadRawData and writes
 * through Write, which turn a failed status into ERegistryException. Copying and deleting walk the
 * tree with recursive free functions that take raw handles. The 32-bit or 64-bit view in the
 * access mask is passed down to the nested opens, so one operation stays within one view.
 */
#include "utilities/RegistryObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "utilities/TextFunctions.h"

namespace tav {
namespace {

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

[[noreturn]] void Fail(const std::string& what, const std::wstring& name, LONG status) {
    RaiseRegistryError(what, name, status);
}

// Strips backslashes at both ends only; doubled ones inside stay. "\Software\Tav\" gives b = 1 and
// a last kept index of 12, hence 12 characters: "Software\Tav". A path of nothing but backslashes
// has no such index and returns empty early.
std::wstring TrimDelimiters(const std::wstring& path) {
    size_t b = path.find_first_not_of(L'\\');
    if (b == std::wstring::npos) return {};
    return path.substr(b, path.find_last_not_of(L'\\') - b + 1);
}

// Gives an empty handle for a null parent or a failed open, and the status is lost, so callers can
// only test for success. A name that trims to nothing opens the parent key itself again.
base::UniqueRegKey OpenSub(HKEY parent, const std::wstring& name, REGSAM access) {
    base::UniqueRegKey key;
    if (!parent || RegOpenKeyExW(parent, TrimDelimiters(name).c_str(), 0, access, key.put()) != ERROR_SUCCESS)
        key.reset();
    return key;
}

struct KeyCounts {
    DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0;
};

// A null key or failed query yields zeros, which is enough for the callers: they take the lengths
// only as a first buffer size.
KeyCounts QueryCounts(HKEY key) {
    KeyCounts c;
    if (!key || RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &c.subKeys, &c.maxSubKeyLen, nullptr, &c.values,
                                 &c.maxValueNameLen, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return {};
    return c;
}

// Collects the names into a list first, so that callers can delete or create subkeys without
// shifting the index of a running enumeration. A null key ends the loop at once with an empty
// list.
std::vector<std::wstring> SubKeyNames(HKEY key) {
    std::vector<std::wstring> names;
    const KeyCounts c = QueryCounts(key);
    std::vector<wchar_t> buf(c.maxSubKeyLen + 2);
    for (DWORD i = 0;; ++i) {
        // Must be set again on each turn: the call takes the buffer size here and overwrites it
        // with the name's length, without the null.
        DWORD len = static_cast<DWORD>(buf.size());
        LONG r = RegEnumKeyExW(key, i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
        // A longer name can appear after the lengths were queried. Stepping back cancels the
        // loop's ++i, so the same index is retried with twice the room; at index 0 the unsigned
        // wrap is undone by the increment.
        if (r == ERROR_MORE_DATA) { buf.resize(buf.size() * 2); --i; continue; }
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(buf.data(), len);
    }
    return names;
}

// Works like SubKeyNames. The key's default value, when set, appears as an empty name.
std::vector<std::wstring> ValueNamesOf(HKEY key) {
    std::vector<std::wstring> names;
    const KeyCounts c = QueryCounts(key);
    std::vector<wchar_t> buf(c.maxValueNameLen + 2);
    for (DWORD i = 0;; ++i) {
        DWORD len = static_cast<DWORD>(buf.size());
        LONG r = RegEnumValueW(key, i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) { buf.resize(buf.size() * 2); --i; continue; }
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(buf.data(), len);
    }
    return names;
}

// Size and type of a value; false when it cannot be queried.
bool QueryValue(HKEY key, const std::wstring& name, DWORD& type, DWORD& size) {
    type = REG_NONE;
    size = 0;
    return key && RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

// Asks for the size, then for the data, and starts over if the value no longer fits. The final
// resize cuts the buffer to what the second call delivered, as the value may also have shrunk.
LONG ReadValue(HKEY key, const std::wstring& name, DWORD& type, std::vector<uint8_t>& data) {
    for (;;) {
        DWORD size = 0;
        LONG r = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
        if (r != ERROR_SUCCESS) return r;
        data.resize(size);
        r = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (r == ERROR_MORE_DATA) continue;  // the value grew in between
        data.resize(size);
        return r;
    }
}

// Works from the leaves up, because RegDeleteKeyExW refuses a key that still has subkeys. The
// handle is closed when the if statement ends, before the key itself is deleted. Failures are not
// reported here; DeleteKey finds out by looking for the key afterwards.
void DeleteTree(HKEY parent, const std::wstring& name, REGSAM view) {
    if (base::UniqueRegKey key = OpenSub(parent, name, KEY_READ | DELETE | view))
        for (const auto& sub : SubKeyNames(key.get())) DeleteTree(key.get(), sub, view);
    RegDeleteKeyExW(parent, name.c_str(), view, 0);
}

// Merges into whatever `to` already holds: values of the same name are overwritten, others stay. A
// value that cannot be written raises and leaves the copy as far as it got.
void CopyTree(HKEY from, HKEY to, REGSAM view) {
    for (const auto& name : ValueNamesOf(from)) {
        DWORD type = REG_NONE;
        std::vector<uint8_t> data;
        if (ReadValue(from, name, type, data) != ERROR_SUCCESS) continue;  // unreadable: skipped
        LONG r = RegSetValueExW(to, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
        if (r != ERROR_SUCCESS) Fail("Failed to copy value", name, r);
    }
    for (const auto& name : SubKeyNames(from)) {
        base::UniqueRegKey src = OpenSub(from, name, KEY_READ | view);
        base::UniqueRegKey dst;
        LONG r = RegCreateKeyExW(to, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, dst.put(), nullptr);
        if (r != ERROR_SUCCESS) Fail("Failed to create key", name, r);
        // The target subkey has been created by now, so a source subkey that cannot be opened
        // leaves an empty key in the copy.
        if (src) CopyTree(src.get(), dst.get(), view);
    }
}

// Two digits for each byte without separators: the bytes 10 and 255 become "0AFF".
std::wstring HexText(const std::vector<uint8_t>& data) {
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring s;
    for (uint8_t b : data) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Keeps embedded and closing nulls for the caller to interpret. The division drops an odd last
// byte, so 7 bytes give 3 characters.
std::wstring TextOfStringData(const std::vector<uint8_t>& data) {
    std::wstring s(data.size() / sizeof(wchar_t), L'\0');
    if (!s.empty()) std::memcpy(s.data(), data.data(), s.size() * sizeof(wchar_t));
    return s;
}

} // namespace

ERegistryException::ERegistryException(const std::string& message, LONG status)
    : std::runtime_error(message), FStatus(status) {}

// The name is put in quotes after the text, as in "Failed to set data for 'Width'".
void RaiseRegistryError(const std::string& what, const std::wstring& name, LONG status) {
    SetLastError(static_cast<DWORD>(status));
    throw ERegistryException(what + " '" + Narrow(name) + "'", status);
}

// The backslash added to both sides makes the prefix test stop at whole key names: "Software\Tav2"
// is not within "Software\Tav", while "software\tav\x" and the path itself are.
bool KeyPathWithin(const std::wstring& path, const std::wstring& ancestor) {
    const std::wstring p = LowerCase(TrimDelimiters(path)) + L"\\";
    const std::wstring a = LowerCase(TrimDelimiters(ancestor)) + L"\\";
    return p.compare(0, a.size(), a) == 0;
}

RegistryObject::RegistryObject(REGSAM access) : FAccess(access) {}

void RegistryObject::SetRootKey(HKEY root) {
    CloseKey();
    FRootKey = root;
}

// The previous key is closed first, so after a failure no key is open and later calls cannot reach
// the old one by mistake. With canCreate, missing keys along the path are created too.
bool RegistryObject::OpenKey(const std::wstring& path, bool canCreate) {
    CloseKey();
    const std::wstring p = TrimDelimiters(path);
    LONG r = canCreate ? RegCreateKeyExW(FRootKey, p.c_str(), 0, nullptr, 0, FAccess, nullptr, FKey.put(), nullptr)
                       : RegOpenKeyExW(FRootKey, p.c_str(), 0, FAccess, FKey.put());
    if (r != ERROR_SUCCESS) {
        FKey.reset();
        SetLastError(static_cast<DWORD>(r));  // for a caller that reports why
    }
    return r == ERROR_SUCCESS;
}

void RegistryObject::CloseKey() { FKey.reset(); }

// A key that exists already counts as success. The new handle is closed on return and FKey stays
// the open key.
bool RegistryObject::CreateKey(const std::wstring& name) {
    base::UniqueRegKey created;
    LONG r = FKey ? RegCreateKeyExW(FKey.get(), TrimDelimiters(name).c_str(), 0, nullptr, 0, FAccess, nullptr,
                                    created.put(), nullptr)
                  : ERROR_INVALID_HANDLE;
    if (r != ERROR_SUCCESS) Fail("Failed to create key", name, r);
    return true;
}

// Existence is tested by opening for reading, so a key that denies KEY_READ also answers false.
bool RegistryObject::KeyExists(const std::wstring& name) const {
    return static_cast<bool>(OpenSub(FKey.get(), name, KEY_READ | View()));
}

// The empty name is refused because it would mean the open key itself. DeleteTree reports nothing,
// so the result comes from checking whether the key is gone.
bool RegistryObject::DeleteKey(const std::wstring& name) {
    const std::wstring n = TrimDelimiters(name);
    if (!FKey || n.empty() || !KeyExists(n)) return false;
    DeleteTree(FKey.get(), n, View());
    return !KeyExists(n);
}

// All three checks come before anything is created, so a refused move changes nothing. Moving "A"
// to "A\B" must be refused because the walk would meet its own copy among the subkeys of "A".
// Deletion comes last, so a copy that raises leaves the source whole.
void RegistryObject::MoveKey(const std::wstring& oldName, const std::wstring& newName, bool deleteSource) {
    if (!KeyExists(oldName)) Fail("Cannot move missing key", oldName, ERROR_FILE_NOT_FOUND);
    if (KeyExists(newName)) Fail("Cannot move onto existing key", newName, ERROR_ALREADY_EXISTS);
    if (KeyPathWithin(newName, oldName)) Fail("Cannot move a key into itself", newName, ERROR_INVALID_PARAMETER);
    RegistryObject src(KEY_READ | View()), dst(KEY_ALL_ACCESS | View());
    src.FKey = OpenSub(FKey.get(), oldName, KEY_READ | View());
    LONG r = RegCreateKeyExW(FKey.get(), TrimDelimiters(newName).c_str(), 0, nullptr, 0, dst.FAccess, nullptr,
                             dst.FKey.put(), nullptr);
    if (r != ERROR_SUCCESS) Fail("Failed to create key", newName, r);
    src.CopyTreeTo(dst);
    if (deleteSource) DeleteKey(oldName);
}

// This object's view is used for the subkeys on both sides; the destination's own view is not
// consulted.
void RegistryObject::CopyTreeTo(const RegistryObject& destination) const {
    if (!FKey) Fail("No key open to copy from", L"", ERROR_INVALID_HANDLE);
    if (!destination.FKey) Fail("No key open to copy to", L"", ERROR_INVALID_HANDLE);
    CopyTree(FKey.get(), destination.FKey.get(), View());
}

std::vector<std::wstring> RegistryObject::GetKeyNames() const {
    return FKey ? SubKeyNames(FKey.get()) : std::vector<std::wstring>{};
}

std::vector<std::wstring> RegistryObject::GetValueNames() const {
    return FKey ? ValueNamesOf(FKey.get()) : std::vector<std::wstring>{};
}

bool RegistryObject::ValueExists(const std::wstring& name) const {
    DWORD type, size;
    return QueryValue(FKey.get(), name, type, size);
}

bool RegistryObject::DeleteValue(const std::wstring& name) {
    return FKey && RegDeleteValueW(FKey.get(), name.c_str()) == ERROR_SUCCESS;
}

DWORD RegistryObject::GetDataType(const std::wstring& name) const {
    DWORD type, size;
    return QueryValue(FKey.get(), name, type, size) ? type : REG_NONE;
}

// Zero is a real answer, a value present without data, which is why a missing value needs -1.
int64_t RegistryObject::GetDataSize(const std::wstring& name) const {
    DWORD type, size;
    return QueryValue(FKey.get(), name, type, size) ? static_cast<int64_t>(size) : -1;
}

// Raises for a missing value too; callers that want a quiet answer must check beforehand, as
// GetDataAsString and ReadString do.
std::vector<uint8_t> RegistryObject::ReadRawData(const std::wstring& name, DWORD& type) const {
    std::vector<uint8_t> data;
    LONG r = FKey ? ReadValue(FKey.get(), name, type, data) : ERROR_INVALID_HANDLE;
    if (r != ERROR_SUCCESS) Fail("Failed to get data for", name, r);
    return data;
}

// Data whose size does not fit its number type falls out of the switch and is shown as hex, like
// the types not listed.
std::wstring RegistryObject::GetDataAsString(const std::wstring& name) const {
    if (!ValueExists(name)) return {};
    DWORD type = REG_NONE;
    const std::vector<uint8_t> data = ReadRawData(name, type);
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::wstring s = TextOfStringData(data);
        return s.substr(0, s.find(L'\0'));
    }
    case REG_MULTI_SZ: {
        // Entries end with a null each; an empty entry ends the list.
        const std::wstring all = TextOfStringData(data);
        std::wstring joined;
        for (size_t at = 0; at < all.size() && all[at] != L'\0';) {
            // The last entry may lack its null, in which case it runs to the end of the data.
            // "ab", "cd" and the closing empty entry come out as two lines, "ab" and "cd".
            size_t end = std::min(all.find(L'\0', at), all.size());
            joined += (joined.empty() ? L"" : L"\r\n") + all.substr(at, end - at);
            at = end + 1;
        }
        return joined;
    }
    case REG_DWORD:
        // Assembled from little-endian bytes and shown as signed: four bytes of 255 give "-1". The
        // cast keeps the top byte from being shifted into the sign bit of an int.
        if (data.size() == 4) return std::to_wstring(static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                                          static_cast<uint32_t>(data[3]) << 24));
        break;
    case REG_QWORD:
        if (data.size() == 8) {
            int64_t v;
            std::memcpy(&v, data.data(), 8);
            return std::to_wstring(v);
        }
        break;
    }
    return HexText(data);
}

std::wstring RegistryObject::ReadString(const std::wstring& name) const {
    // Covers a missing value (-1) and data too short for one character. This runs before the type
    // check, so an empty value of another type also gives an empty string instead of raising.
    if (GetDataSize(name) <= 1) return {};
    DWORD type = REG_NONE;
    const std::vector<uint8_t> data = ReadRawData(name, type);
    if (type != REG_SZ && type != REG_EXPAND_SZ) Fail("Invalid data type for", name, ERROR_INVALID_DATATYPE);
    std::wstring s = TextOfStringData(data);
    return s.substr(0, s.find(L'\0'));
}

int32_t RegistryObject::ReadInteger(const std::wstring& name) const {
    DWORD type = REG_NONE;
    const std::vector<uint8_t> data = ReadRawData(name, type);
    if (type != REG_DWORD || data.size() != 4) Fail("Invalid data type for", name, ERROR_INVALID_DATATYPE);
    int32_t v;
    std::memcpy(&v, data.data(), 4);
    return v;
}

bool RegistryObject::ReadBool(const std::wstring& name) const { return ReadInteger(name) != 0; }

// Floats, currency and dates share this form, eight bytes of REG_BINARY. Nothing stored tells them
// apart, so a value must be read by the counterpart of the method that wrote it.
void RegistryObject::ReadEightBytes(const std::wstring& name, void* out) const {
    DWORD type = REG_NONE;
    const std::vector<uint8_t> data = ReadRawData(name, type);
    if (type != REG_BINARY || data.size() != 8) Fail("Invalid data type for", name, ERROR_INVALID_DATATYPE);
    std::memcpy(out, data.data(), 8);
}

double RegistryObject::ReadFloat(const std::wstring& name) const {
    double v;
    ReadEightBytes(name, &v);
    return v;
}

double RegistryObject::ReadCurrency(const std::wstring& name) const {
    int64_t scaled;
    ReadEightBytes(name, &scaled);
    // The stored integer counts ten-thousandths: 123456 reads as 12.3456.
    return static_cast<double>(scaled) / 10000.0;
}

double RegistryObject::ReadDateTime(const std::wstring& name) const { return ReadFloat(name); }

void RegistryObject::Write(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    LONG r = FKey ? RegSetValueExW(FKey.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size)
                  : ERROR_INVALID_HANDLE;
    if (r != ERROR_SUCCESS) Fail("Failed to set data for", name, r);
}

void RegistryObject::WriteString(const std::wstring& name, const std::wstring& value) {
    // The size is in bytes and includes the closing null that REG_SZ data should carry: "ab" is
    // stored as (2 + 1) * 2 = 6 bytes.
    Write(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void RegistryObject::WriteExpandString(const std::wstring& name, const std::wstring& value) {
    Write(name, REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void RegistryObject::WriteInteger(const std::wstring& name, int32_t value) { Write(name, REG_DWORD, &value, 4); }

void RegistryObject::WriteBool(const std::wstring& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void RegistryObject::WriteFloat(const std::wstring& name, double value) { Write(name, REG_BINARY, &value, 8); }

void RegistryObject::WriteCurrency(const std::wstring& name, double value) {
    // Rounds to the nearest ten-thousandth, since truncating could lose one to binary fractions:
    // 1.23456 becomes 12346 and reads back as 1.2346.
    const int64_t scaled = std::llround(value * 10000.0);
    Write(name, REG_BINARY, &scaled, 8);
}

void RegistryObject::WriteDateTime(const std::wstring& name, double value) { WriteFloat(name, value); }

void RegistryObject::WriteRawData(const std::wstring& name, DWORD type, const std::vector<uint8_t>& data) {
    Write(name, type, data.data(), static_cast<DWORD>(data.size()));
}

std::optional<DWORD> ReadDwordValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryObject reg(KEY_READ);
    reg.SetRootKey(root);
    // Checking the type first lets a missing or differently typed value answer without the cost of
    // an exception.
    if (!reg.OpenKey(key, false) || reg.GetDataType(name) != REG_DWORD) return std::nullopt;
    try {
        // The cast undoes ReadInteger's signed view: a stored 4294967295 is read as -1 and
        // returned as 4294967295.
        return static_cast<DWORD>(reg.ReadInteger(name));
    } catch (const ERegistryException&) {
        return std::nullopt;  // a four-byte rule the value does not keep
    }
}

} // namespace tav
