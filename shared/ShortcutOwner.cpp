/*
 * Reads the target out of a shortcut through the shell and compares it with the install folder; a
 * target that cannot be read counts as nobody's.
 */
#include "shared/ShortcutOwner.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "base/ComPtr.h"
#include "utilities/Paths.h"

namespace tav::shared {
namespace {

std::wstring ShortcutTarget(const std::wstring& link) {
    // Declared before the COM pointers so that it is destroyed after them: their release still
    // needs COM.
    const base::ComScope com;
    base::ComPtr<IShellLinkW> shell;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shell.put())))
        return {};
    base::ComPtr<IPersistFile> file;
    if (FAILED(shell->QueryInterface(IID_IPersistFile, file.put())) || FAILED(file->Load(link.c_str(), STGM_READ)))
        return {};
    std::vector<wchar_t> target(32768);
    // Compared with S_OK because GetPath returns S_FALSE, which SUCCEEDED would accept, when the
    // link holds no path.
    if (shell->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK) return {};
    return target.data();
}

} // namespace

bool ShortcutOfAnotherApplication(const std::wstring& link, const FolderPath& installFolder) {
    if (!FileExists(link)) return false;
    const auto target = FolderPath::FromOutside(ShortcutTarget(link));
    if (!target || installFolder.Contains(*target)) return false;
    // A shortcut left behind by an application that is gone starts nothing: nobody's.
    return FileExists(target->LongForm());
}

} // namespace tav::shared
