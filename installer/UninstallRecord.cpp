#include <windows.h>

#include "installer/MainUnit.h"
#include "platform/UniqueHandle.h"
#include "utilities/Registry.h"
#include "utilities/Paths.h"

namespace installer {
namespace {

// The record lives in the 64-bit view whatever the process's bitness.
constexpr REGSAM kRecordAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

// The hive the report and the record name; an unknown name falls back to the current user.
HKEY RecordHive() { return tav::TWinRegistry::StringToHive(InstallOptions.RegistryHIVE, HKEY_CURRENT_USER); }

bool PutString(HKEY key, const wchar_t* name, const std::wstring& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool PutInteger(HKEY key, const wchar_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
}

} // namespace

bool WriteUninstallRecord() {
    platform::UniqueRegKey key;
    if (RegCreateKeyExW(RecordHive(), InstallOptions.RegistryRecord.c_str(), 0, nullptr, 0, kRecordAccess, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    const HKEY k = key.get();
    const std::wstring uninstallString = InstallOptions.EnableUninstaller
                                             ? tav::IncludeTrailingPathDelimiter(InstallOptions.InstallPath) + L"Uninstall.exe"
                                             : AppOptions.ExeLocation();
    bool ok = PutString(k, L"DisplayIcon", AppOptions.ExeLocation()) &&
              PutString(k, L"DisplayName", AppOptions.AppFullName) &&
              PutString(k, L"DisplayVersion", AppOptions.ProgramVersion.ToString()) &&
              PutInteger(k, L"EstimatedSize", static_cast<DWORD>(tav::FolderSize(InstallOptions.InstallPath) / 1024)) &&
              PutString(k, L"InstallLocation", InstallOptions.InstallPath) && PutInteger(k, L"NoModify", 1) &&
              PutInteger(k, L"NoRepair", 1) && PutString(k, L"Publisher", AppOptions.Publisher) &&
              PutString(k, L"UninstallString", uninstallString);
    if (ok && !AppOptions.HelpLink.empty()) ok = PutString(k, L"URLInfoAbout", AppOptions.HelpLink);
    if (ok && !AppOptions.SupportLink.empty()) ok = PutString(k, L"HelpLink", AppOptions.SupportLink);
    if (ok && !AppOptions.UpdateLink.empty()) ok = PutString(k, L"URLUpdateInfo", AppOptions.UpdateLink);
    return ok;
}

void RemoveRegistryRecord() {
    if (InstallOptions.RegistryRecord.empty()) return;
    platform::UniqueRegKey key;
    if (RegOpenKeyExW(RecordHive(), InstallOptions.RegistryRecord.c_str(), 0, kRecordAccess, key.put()) != ERROR_SUCCESS)
        return;
    RegDeleteTreeW(key.get(), nullptr);
    key.reset();
    RegDeleteKeyExW(RecordHive(), InstallOptions.RegistryRecord.c_str(), KEY_WOW64_64KEY, 0);
}

} // namespace installer
