#include "installer/InstallFolderCheck.h"
#include "installer/MainUnit.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "utilities/Processes.h"
#include "utilities/Registry.h"
#include "utilities/Paths.h"

namespace installer {
namespace {

const std::wstring kUninstallKey = std::wstring(L"\\") + tav::shared::UninstallKeyPath;

// Kind 1: the machine-wide record; kind 2: the current user's.
void FindRecord(tav::TWinRegistry& reg, std::wstring& key) {
    const TInstallSupport support = State().InstallOptions.InstallSupport;
    if (support != TInstallSupport::ThisUser) {
        key = L"HKEY_LOCAL_MACHINE" + kUninstallKey + State().AppOptions.AppId;
        State().PreviousInstall.Exists = reg.KeyExists(key);
        State().PreviousInstall.Kind = 1;
    }
    if (!State().PreviousInstall.Exists && support != TInstallSupport::AllUser) {
        key = L"HKEY_CURRENT_USER" + kUninstallKey + State().AppOptions.AppId;
        State().PreviousInstall.Exists = reg.KeyExists(key);
        State().PreviousInstall.Kind = 2;
    }
}

void TakeInstallLocation(tav::TWinRegistry& reg, const std::wstring& key) {
    if (!reg.GetValueExists(key, L"InstallLocation")) return;
    State().PreviousInstall.InstallPath = reg.GetStringValue(key, L"InstallLocation");
    // A location with no absolute form names no folder: it counts as missing.
    const auto folder = InstallFolderFromOutside(State().PreviousInstall.InstallPath);
    if (!folder) return;
    // Anyone who can write the record can write this value: a folder the installer would refuse
    // from the command line is not taken from here either.
    if (const std::wstring refused = RefusedInstallFolder(folder->Folder); !refused.empty()) {
        tav::shared::LogLine(L"the earlier installation's folder is not used: " + refused);
        State().PreviousInstall.InstallPath.clear();
        return;
    }
    State().InstallOptions.InstallPath = folder;
    State().InstallOptions.InstallPathAll = folder;
    State().InstallOptions.InstallPathUser = folder;
    // The installation stays where it is.
    if (folder->Folder.IsFolder()) State().InstallOptions.AllowCustomPath = false;
}

// Whether "-force" was given: in a silent run it is the only yes to the older version.
bool ForceGiven() {
    for (int i = 1; i <= tav::ParamCount(); ++i)
        if (tav::ParamText(i) == L"-force" && !tav::shared::IsLogValue(i)) return true;
    return false;
}

// A version text that is no version (hand-edited, another product's) must not stop the
// installer: it counts as not newer. Declining the older version ends the program; a silent run
// declines it unless "-force" says otherwise.
TProgramEnd CheckInstalledVersion(tav::TWinRegistry& reg, const std::wstring& key) {
    if (!reg.GetValueExists(key, L"DisplayVersion")) return TProgramEnd::GoOn();
    try {
        State().PreviousInstall.Version.Parse(reg.GetStringValue(key, L"DisplayVersion"));
    } catch (const tav::EConvertError&) {
        State().PreviousInstall.Version.Clear();
        return TProgramEnd::GoOn();
    }
    if (!State().PreviousInstall.Version.NewerThan(State().AppOptions.ProgramVersion) || State().ForceMode)
        return TProgramEnd::GoOn();
    if (tav::shared::SilentRequested() && ForceGiven()) {
        tav::shared::LogLine(L"an older version over the newer one installed: -force installs it");
        return TProgramEnd::GoOn();
    }
    const TModalResult answer = ShowMessageDialog(
        L"Installed version is newer",
        L"The version of this application you are installing is older than the present version on this "
        L"computer. Continue anyways?",
        TDialogButtons::YesNo);
    return answer == TModalResult::No ? TProgramEnd::EndNow(tav::shared::kStatusNewerVersionInstalled)
                                      : TProgramEnd::GoOn();
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A record of this identity made by another publisher's package (two packages of one APP_NAME
// without an APP_ID of their own) is no earlier version: an update would take over that
// application's folder and record, and its uninstall would remove both. Only a record that names
// neither this publisher nor its folder is refused: a renamed publisher keeps its folder, and a
// record older than the folder's value names the publisher.
TProgramEnd RefuseAnotherPublishers(tav::TWinRegistry& reg, const std::wstring& key) {
    const std::wstring folder = reg.GetValueExists(key, tav::shared::PublisherFolderValue)
                                    ? reg.GetStringValue(key, tav::shared::PublisherFolderValue)
                                    : std::wstring(tav::shared::DefaultPublisherFolder);
    const std::wstring who = reg.GetValueExists(key, L"Publisher") ? reg.GetStringValue(key, L"Publisher") : L"";
    if (SameName(folder, State().AppOptions.PublisherFolder) || SameName(who, State().AppOptions.Publisher))
        return TProgramEnd::GoOn();
    tav::shared::LogLine(L"the record " + key + L" is another publisher's: " + who + L", publisher's folder " + folder);
    const tav::shared::TSaid text = tav::shared::Said(
        tav::texts::TText::OtherPublisherText, {who.empty() ? folder : who, State().AppOptions.AppId, State().AppOptions.AppFullName});
    if (tav::shared::SilentRequested())
        tav::shared::ConsoleLine(L"<!> Error: " + text.English);
    else
        ShowMessageDialog(tav::shared::Said(tav::texts::TText::OtherPublisherTitle), text, TDialogButtons::Ok);
    return TProgramEnd::EndNow(tav::shared::kStatusFailed);
}

} // namespace

TProgramEnd DetectPreviousInstall() {
    State().PreviousInstall.Exists = false;
    tav::TWinRegistry reg;
    std::wstring key;
    FindRecord(reg, key);
    if (!State().PreviousInstall.Exists) return TProgramEnd::GoOn();
    if (const TProgramEnd end = RefuseAnotherPublishers(reg, key)) return end;
    TakeInstallLocation(reg, key);
    if (const TProgramEnd end = CheckInstalledVersion(reg, key)) return end;
    State().TitleSuffix += tav::texts::Text(tav::texts::TText::InstallerUpdateSuffix);
    const bool machineWide = State().PreviousInstall.Kind == 1;
    // An update goes into the hive of the earlier installation, whatever the package allows.
    State().InstallOptions.InstallSupport = machineWide ? TInstallSupport::AllUser : TInstallSupport::ThisUser;
    if (machineWide && !State().IsAdmin) return RestartElevated(L"-alluser");
    State().InstallOptions.InstallPick = machineWide ? TInstallPick::AllUser : TInstallPick::User;
    return TProgramEnd::GoOn();
}

} // namespace installer
