/*
 * Adapts the shared registry engine to full key paths by answering its hooks for hive names and
 * error display, and offers some of the same work as one-line static calls. FXQuickReg builds a
 * temporary FXRegistry for each call, so no setting or error carries over to the next.
 */
#include "framework/FXRegistry.h"

namespace orva {
namespace {

struct FullHiveName {
    const wchar_t* Name;
    HKEY Hive;
};

const FullHiveName kHives[] = {
    {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {L"HKEY_USERS", HKEY_USERS},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

} // namespace

FXRegistry::FXRegistry() = default;

void FXRegistry::SetManualHive(HKEY value) {
    FAutoHive = false;
    FDefaultHive = value;
}

// The match is exact and case-sensitive: HKEY_USERS is found, while HKCU or hkey_users gives false
// and leaves hive untouched.
bool FXRegistry::PathHive(const std::wstring& firstPart, HKEY& hive) const {
    for (const auto& row : kHives)
        if (firstPart == row.Name) {
            hive = row.Hive;
            return true;
        }
    return false;
}

void FXRegistry::ReportError(tav::TRegistryError error) {
    if (FErrorMessage) tav::ShowRegistryErrorMessage(error);
}

// The temporary ends with the return statement and its LastError goes with it, so code that needs
// the error must use its own FXRegistry.
bool FXQuickReg::CreateKey(const std::wstring& KeyLocation) { return FXRegistry().CreateKey(KeyLocation); }

bool FXQuickReg::KeyExists(const std::wstring& KeyLocation) { return FXRegistry().KeyExists(KeyLocation); }

bool FXQuickReg::DeleteKey(const std::wstring& KeyLocation) { return FXRegistry().DeleteKey(KeyLocation); }

bool FXQuickReg::RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName) {
    return FXRegistry().RenameKey(KeyLocation, NewName);
}

std::wstring FXQuickReg::GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return FXRegistry().GetStringValue(KeyLocation, ValueName);
}

bool FXQuickReg::GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return FXRegistry().GetValueExists(KeyLocation, ValueName);
}

bool FXQuickReg::DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
    return FXRegistry().DeleteValue(KeyLocation, ValueName);
}

} // namespace orva
