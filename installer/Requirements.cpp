#include "installer/Requirements.h"

#include <windows.h>

#include <string>

#include "installer/PackageConfig.h"
#include "pack/PackageParts.h"
#include "shared/MessageDialog.h"
#include "shared/ProgramCommandLine.h"
#include "shared/ProgramConsole.h"
#include "shared/RunLog.h"
#include "utilities/Processes.h"
#include "utilities/Utf8.h"

namespace installer {

TWindowsVersion RunningWindows() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is in every process already: nothing is loaded from anywhere.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto get = ntdll ? reinterpret_cast<RtlGetVersionFn>(
                                 reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                           : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!get || get(&info) != 0) return {};
    return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

tav::shared::TProgramEnd CheckRequirements() {
    // -help writes nothing and tells, among the statuses, this refusal's.
    for (int i = 1; i <= tav::ParamCount(); ++i)
        if (tav::ParamText(i) == L"-help") return tav::shared::TProgramEnd::GoOn();
    const tav::pack::PackageSettings& pkg = BuiltPackage();
    const TWindowsVersion running = RunningWindows();
    const std::wstring have = std::to_wstring(running.Major) + L"." + std::to_wstring(running.Minor) + L"." +
                              std::to_wstring(running.Build);
    tav::shared::LogLine(L"Windows " + have);
    if (tav::pack::WindowsMeets(pkg, running.Major, running.Minor, running.Build)) return tav::shared::TProgramEnd::GoOn();
    using tav::texts::TText;
    const tav::shared::TSaid text = tav::shared::Said(
        TText::NotSupportedText, {tav::Utf8ToWide(pkg.AppFullName), tav::Utf8ToWide(tav::pack::MinWindowsText(pkg)), have});
    if (tav::shared::SilentRequested())
        tav::shared::ConsoleLine(L"<!> Error: " + text.English);
    else
        tav::shared::ShowMessageDialog(tav::shared::Said(TText::NotSupportedTitle), text, tav::shared::TDialogButtons::Ok);
    return tav::shared::TProgramEnd::EndNow(tav::shared::kStatusSystemNotSupported);
}

} // namespace installer
