/*
 * Wraps the registry engine so that only chosen operations are public and the settings use this
 * namespace's own enums. Calls run in the inherited engine, and the private overrides answer its
 * questions about hive names, error display and empty paths. Apart from the message switch, the
 * settings live in the engine's fields, so set them on an object before the operation that should
 * use them.
 */
#pragma once
// The framework's registry access by full key path: the utilities' engine with full hive names
// only, no error modes, and a one-call front.
#include <windows.h>

#include <string>

#include "utilities/RegistryCore.h"

namespace orva {

// Converted to and from tav::TRegistryMode by number, so the order here must match that enum; a
// value inserted on one side only would silently select another mode.
enum class TRegistryMode { rmUnloaded, rmWindows32, rmWindows64, rmAutomatic };
// LastError casts the engine's value by number, so keep this order in step with the engine's own
// error enum.
enum class TRegistryError { reNone, reAccessDenied, reKeyNoExist, reReadError };

// Inheritance is private: a caller sees only what is declared or named here and cannot pass this
// object as a RegistryCore. A new engine operation stays hidden until a using line is added for
// it.
class FXRegistry : private tav::RegistryCore {
public:
    FXRegistry();

    using RegistryCore::CloneKey;
    using RegistryCore::CopyKey;
    using RegistryCore::CreateKey;
    using RegistryCore::DeleteKey;
    using RegistryCore::DeleteValue;
    using RegistryCore::GetBooleanValue;
    using RegistryCore::GetCurrencyValue;
    using RegistryCore::GetDateTimeValue;
    using RegistryCore::GetDateValue;
    using RegistryCore::GetFloatValue;
    using RegistryCore::GetIntValue;
    using RegistryCore::GetKeyNames;
    using RegistryCore::GetStringValue;
    using RegistryCore::GetTimeValue;
    using RegistryCore::GetValueAsString;
    using RegistryCore::GetValueAsStringEx;
    using RegistryCore::GetValueExists;
    using RegistryCore::GetValueNames;
    using RegistryCore::GetValueType;
    using RegistryCore::KeyExists;
    using RegistryCore::MoveKey;
    using RegistryCore::RenameKey;
    using RegistryCore::ResetRegistryMode;
    using RegistryCore::SetNewRegistryMode;
    using RegistryCore::WinModeLoaded;
    using RegistryCore::WriteBooleanValue;
    using RegistryCore::WriteCurrency;
    using RegistryCore::WriteDate;
    using RegistryCore::WriteDateTimeValue;
    using RegistryCore::WriteFloatValue;
    using RegistryCore::WriteIntValue;
    using RegistryCore::WriteStringValue;
    using RegistryCore::WriteTime;
    using RegistryCore::WriteValue;

    // The error of the last failed operation.
    TRegistryError LastError() const { return static_cast<TRegistryError>(FLastError); }
    // Whether failures show their message box (on by default).
    bool ErrorMessage() const { return FErrorMessage; }
    void SetErrorMessage(bool value) { FErrorMessage = value; }
    TRegistryMode RegistryMode() const { return static_cast<TRegistryMode>(FRegistryMode); }
    void SetRegistryMode(TRegistryMode value) { FRegistryMode = static_cast<tav::TRegistryMode>(value); }
    bool AutomaticHive() const { return FAutoHive; }
    void SetAutomaticHive(bool value) { FAutoHive = value; }
    HKEY ManualHive() const { return FDefaultHive; }
    void SetManualHive(HKEY value);  // also turns AutomaticHive off
    // Reads the same field as ManualHive, so a change through either setter shows in both.
    HKEY DefaultHive() const { return FDefaultHive; }
    void SetDefaultHive(HKEY value) { FDefaultHive = value; }

private:
    bool PathHive(const std::wstring& firstPart, HKEY& hive) const override;
    void ReportError(tav::TRegistryError error) override;
    bool OpensEmptyPath() const override { return false; }

    // Read by ReportError before it shows the box.
    bool FErrorMessage = true;
};

// One operation on a fresh FXRegistry with its defaults.
class FXQuickReg {
public:
    static bool CreateKey(const std::wstring& KeyLocation);
    static bool KeyExists(const std::wstring& KeyLocation);
    static bool DeleteKey(const std::wstring& KeyLocation);
    static bool RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName);
    static std::wstring GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
    static bool GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName);
    static bool DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
};

} // namespace orva
