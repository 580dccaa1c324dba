#pragma once
// The engine shared by TWinRegistry and the framework's FXRegistry: every operation takes one
// full key path, opens the key afresh with the access it needs, does one thing and reports a
// failure through the class's own error channel instead of raising.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/RegistryObject.h"

namespace tav {

enum class TRegistryMode { Unloaded, Windows32, Windows64, Automatic };
enum class TRegistryError { None, AccessDenied, KeyNoExist, ReadError };

// Points in time as days since 1899-12-30; the three kinds are stored alike.
struct TDateTime { double Value = 0; };
struct TDate { double Value = 0; };
struct TTime { double Value = 0; };

// The message shown for an error; empty for None.
std::wstring RegistryErrorText(TRegistryError error);
// Shows the error's message in a plain box (through the test hook when a test answers it).
void ShowRegistryErrorMessage(TRegistryError error);

class RegistryCore {
public:
    RegistryCore(const RegistryCore&) = delete;
    RegistryCore& operator=(const RegistryCore&) = delete;
    virtual ~RegistryCore();

    bool CreateKey(const std::wstring& KeyLocation);
    bool KeyExists(const std::wstring& KeyLocation);
    bool DeleteKey(const std::wstring& KeyLocation);
    std::wstring CloneKey(const std::wstring& KeyLocation);  // the copy's name
    bool RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName);
    // NewLocation is a key path in the same hive, without a hive name.
    bool MoveKey(const std::wstring& KeyLocation, const std::wstring& NewLocation, bool AlsoDelete);
    bool CopyKey(const std::wstring& KeyLocation, const std::wstring& NewLocation);
    std::vector<std::wstring> GetKeyNames(const std::wstring& KeyLocation);
    std::vector<std::wstring> GetValueNames(const std::wstring& KeyLocation);
    bool GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName);
    bool DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName);

    std::wstring GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    int32_t GetIntValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    bool GetBooleanValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    double GetFloatValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    double GetCurrencyValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    TDateTime GetDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    TDate GetDateValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    TTime GetTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    DWORD GetValueType(const std::wstring& KeyLocation, const std::wstring& ValueName);  // REG_* number
    std::wstring GetValueAsString(const std::wstring& KeyLocation, const std::wstring& ValueName);
    std::wstring GetValueAsStringEx(const std::wstring& KeyLocation, const std::wstring& ValueName);

    void WriteStringValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const std::wstring& Value);
    void WriteIntValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int32_t Value);
    void WriteBooleanValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value);
    void WriteFloatValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value);
    void WriteCurrency(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value);
    void WriteDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDateTime Value);
    void WriteDate(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value);
    void WriteTime(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value);

    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value);
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int32_t Value);
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const std::wstring& Value);
    // Keeps a literal from turning into the Boolean overload.
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const wchar_t* Value);
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value);
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value);
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value);
    void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDateTime Value);

    void SetNewRegistryMode(TRegistryMode AMode) { FRegistryMode = AMode; }
    void ResetRegistryMode() { FRegistryMode = TRegistryMode::Windows64; }
    bool WinModeLoaded();

protected:
    RegistryCore();

    // Whether the first part of a path (as written) names a hive, and which.
    virtual bool PathHive(const std::wstring& firstPart, HKEY& hive) const = 0;
    // Reports an operation's error by the class's own rules; may raise.
    virtual void ReportError(TRegistryError error) = 0;
    // Whether an empty prepared path opens the hive's root key.
    virtual bool OpensEmptyPath() const = 0;

    TRegistryError FLastError = TRegistryError::None;
    std::unique_ptr<RegistryObject> FRegistry;
    TRegistryMode FRegistryMode = TRegistryMode::Unloaded;
    HKEY FHive = HKEY_CURRENT_USER;
    HKEY FDefaultHive = HKEY_CURRENT_USER;
    bool FAutoHive = true;

private:
    enum class Access { Read, Write, Full };
    struct ParentAndName {
        std::wstring Parent, Name;
    };

    std::wstring PreparePath(std::wstring path);
    ParentAndName PrepareParent(const std::wstring& KeyLocation);
    static const std::wstring& KeyName(const ParentAndName& key, const std::wstring& KeyLocation);
    REGSAM AccessMask(Access access) const;
    RegistryObject& Open(const std::wstring& path, Access access);
    template <typename R, typename F>
    R Guarded(TRegistryError error, R fallback, F&& operation);
    template <typename F>
    void GuardedWrite(const std::wstring& KeyLocation, F&& write);
    template <typename R, typename F>
    R GuardedRead(const std::wstring& KeyLocation, R fallback, F&& read);
    void CopyTree(const std::wstring& from, const std::wstring& to, Access access);
};

} // namespace tav
