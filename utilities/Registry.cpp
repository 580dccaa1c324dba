/*
 * Maps hive names to registry handles and back, and decides how a failed registry operation
 * reaches the caller. The base class calls PathHive while it prepares a path and ReportError when
 * an operation has failed.
 */
#include "utilities/Registry.h"

#include <system_error>

namespace tav {
namespace {

// Unused name slots are null, so loops over Names have to skip them.
struct HiveNames {
    HKEY Hive;
    const wchar_t* Names[3];
};

// The first name of each row is the one HiveToString gives.
const HiveNames kHives[] = {
    {HKEY_CLASSES_ROOT, {L"HKEY_CLASSES_ROOT", L"HKCR", L"HKEY_CLASSES"}},
    {HKEY_CURRENT_USER, {L"HKEY_CURRENT_USER", L"HKCU", L"HKEY_USER"}},
    {HKEY_LOCAL_MACHINE, {L"HKEY_LOCAL_MACHINE", L"HKLM", L"HKEY_MACHINE"}},
    {HKEY_USERS, {L"HKEY_USERS", L"HKU", nullptr}},
    {HKEY_CURRENT_CONFIG, {L"HKEY_CURRENT_CONFIG", L"HKCC", L"HKEY_CONFIG"}},
    {HKEY_PERFORMANCE_DATA, {L"HKEY_PERFORMANCE_DATA", L"HKPD", nullptr}},
    {HKEY_DYN_DATA, {L"HKEY_DYN_DATA", L"HKEY_DD", nullptr}},
};

std::wstring UpperCase(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

} // namespace

TWinRegistry::TWinRegistry() {
    // Until SetOnRaiseError replaces it, the event shows the message box.
    FOnError = [this](TRegistryError e) { RegistryReceiveError(e); };
}

void TWinRegistry::SetManualHive(HKEY value) {
    FAutoHive = false;
    FDefaultHive = value;
}

void TWinRegistry::RegistryReceiveError(TRegistryError AError) { ShowRegistryErrorMessage(AError); }

std::wstring TWinRegistry::HiveToString(HKEY Hive) {
    for (const auto& row : kHives)
        if (row.Hive == Hive) return row.Names[0];
    return L"Unknown";
}

bool TWinRegistry::StringToHiveEx(const std::wstring& AString, HKEY& Hive) {
    for (const auto& row : kHives)
        for (const wchar_t* name : row.Names)
            if (name && AString == name) {
                Hive = row.Hive;
                return true;
            }
    return false;
}

HKEY TWinRegistry::StringToHive(const std::wstring& AString, HKEY Default) {
    HKEY hive = Default;
    return StringToHiveEx(AString, hive) ? hive : Default;
}

bool TWinRegistry::PathHive(const std::wstring& firstPart, HKEY& hive) const {
    // The table holds upper-case names and the match is exact, so converting first lets a path
    // start with hkcu as well as HKCU.
    return StringToHiveEx(UpperCase(firstPart), hive);
}

void TWinRegistry::ReportError(TRegistryError error) {
    switch (FErrorKind) {
    case TRegistryErrorKind::Receive:
        if (FOnError) FOnError(error);
        break;
    case TRegistryErrorKind::OperatingSystem:
        // GetLastError still holds the status that Guarded stored just before calling this, so no
        // call that may change it can come earlier here.
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "Windows registry");
    case TRegistryErrorKind::Disabled: break;
    }
}

} // namespace tav
