#pragma once
// Registry access by full key path with the hive name in front, as the registry editor shows it:
// "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\...", "HKLM\Software\X", "Computer\HKEY_CURRENT_USER\...".
#include <windows.h>

#include <functional>
#include <string>

#include "utilities/RegistryCore.h"

namespace tav {

enum class TRegistryErrorKind { Disabled, Receive, OperatingSystem };
using TRegistryOnError = std::function<void(TRegistryError AError)>;

class TWinRegistry : public RegistryCore {
public:
    TWinRegistry();

    TRegistryMode RegistryMode() const { return FRegistryMode; }
    void SetRegistryMode(TRegistryMode value) { FRegistryMode = value; }
    TRegistryError LastError() const { return FLastError; }
    TRegistryErrorKind ErrorKind() const { return FErrorKind; }
    void SetErrorKind(TRegistryErrorKind value) { FErrorKind = value; }
    const TRegistryOnError& OnRaiseError() const { return FOnError; }
    void SetOnRaiseError(TRegistryOnError value) { FOnError = std::move(value); }
    bool AutomaticHive() const { return FAutoHive; }
    void SetAutomaticHive(bool value) { FAutoHive = value; }
    HKEY ManualHive() const { return FDefaultHive; }
    void SetManualHive(HKEY value);  // also turns AutomaticHive off
    HKEY DefaultHive() const { return FDefaultHive; }
    void SetDefaultHive(HKEY value) { FDefaultHive = value; }

    // The default error handler: a plain message box with the error's text.
    void RegistryReceiveError(TRegistryError AError);

    // The first name of the hive's row ("HKEY_CURRENT_USER"), or "Unknown".
    static std::wstring HiveToString(HKEY Hive);
    // Exact, case-sensitive match against every name of every hive (full and short names).
    static bool StringToHiveEx(const std::wstring& AString, HKEY& Hive);
    static HKEY StringToHive(const std::wstring& AString, HKEY Default);

protected:
    bool PathHive(const std::wstring& firstPart, HKEY& hive) const override;
    // Receive: the event; OperatingSystem: raises std::system_error; Disabled: nothing.
    void ReportError(TRegistryError error) override;
    bool OpensEmptyPath() const override { return true; }

private:
    TRegistryOnError FOnError;
    TRegistryErrorKind FErrorKind = TRegistryErrorKind::Receive;
};

} // namespace tav
