#pragma once
// The registry object both registry classes stand on: one root, one open key, typed reads and
// writes relative to it. Failed reads of a wrong type, failed writes and failed key creation
// raise ERegistryException (with the Windows status also left in GetLastError); the other calls
// answer false or empty. Every call on an object whose key is not open fails that way.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/UniqueHandle.h"

namespace tav {

class ERegistryException : public std::runtime_error {
public:
    ERegistryException(const std::string& message, LONG status);
    LONG Status() const noexcept { return FStatus; }

private:
    LONG FStatus;
};

class RegistryObject {
public:
    explicit RegistryObject(REGSAM access = KEY_ALL_ACCESS);

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY root);  // closes the open key
    REGSAM Access() const { return FAccess; }

    // Opens a key path below the root; leading and trailing "\" are ignored.
    bool OpenKey(const std::wstring& path, bool canCreate);
    void CloseKey();
    HKEY CurrentKey() const { return FKey.get(); }

    // Key names below are relative to the open key and may contain "\".
    bool CreateKey(const std::wstring& name);  // raises when it cannot be made
    bool KeyExists(const std::wstring& name) const;
    bool DeleteKey(const std::wstring& name);  // with everything below it
    // Copies a key with its values and subkeys to a new name beside it; raises when the source
    // is missing, the target exists already, or the target would lie inside the source.
    void MoveKey(const std::wstring& oldName, const std::wstring& newName, bool deleteSource);
    // Copies every value (bytes and types) and, recursively, every subkey of the open key into
    // the open key of `destination`.
    void CopyTreeTo(const RegistryObject& destination) const;

    std::vector<std::wstring> GetKeyNames() const;
    std::vector<std::wstring> GetValueNames() const;
    bool ValueExists(const std::wstring& name) const;
    bool DeleteValue(const std::wstring& name);
    DWORD GetDataType(const std::wstring& name) const;     // REG_NONE when missing
    int64_t GetDataSize(const std::wstring& name) const;   // -1 when missing
    std::vector<uint8_t> ReadRawData(const std::wstring& name, DWORD& type) const;
    std::wstring GetDataAsString(const std::wstring& name) const;

    std::wstring ReadString(const std::wstring& name) const;  // empty when missing
    int32_t ReadInteger(const std::wstring& name) const;
    bool ReadBool(const std::wstring& name) const;
    double ReadFloat(const std::wstring& name) const;
    double ReadCurrency(const std::wstring& name) const;
    double ReadDateTime(const std::wstring& name) const;  // days since 1899-12-30

    void WriteString(const std::wstring& name, const std::wstring& value);
    void WriteExpandString(const std::wstring& name, const std::wstring& value);
    void WriteInteger(const std::wstring& name, int32_t value);
    void WriteBool(const std::wstring& name, bool value);
    void WriteFloat(const std::wstring& name, double value);
    void WriteCurrency(const std::wstring& name, double value);  // four decimals kept
    void WriteDateTime(const std::wstring& name, double value);
    void WriteRawData(const std::wstring& name, DWORD type, const std::vector<uint8_t>& data);

private:
    REGSAM View() const { return FAccess & (KEY_WOW64_32KEY | KEY_WOW64_64KEY); }
    void Write(const std::wstring& name, DWORD type, const void* data, DWORD size);
    void ReadEightBytes(const std::wstring& name, void* out) const;

    REGSAM FAccess;
    HKEY FRootKey = HKEY_CURRENT_USER;
    base::UniqueRegKey FKey;
};

// One DWORD value of a key below `root`, read-only; none when the key, the value or that type is
// missing. For settings read often and quietly (the appearance follows them).
std::optional<DWORD> ReadDwordValue(HKEY root, const std::wstring& key, const std::wstring& name);

// Raises ERegistryException for `name`, leaving `status` in GetLastError.
[[noreturn]] void RaiseRegistryError(const std::string& what, const std::wstring& name, LONG status);

// True when `path` is `ancestor` or lies below it (key paths, case ignored).
bool KeyPathWithin(const std::wstring& path, const std::wstring& ancestor);

} // namespace tav
