#pragma once
// Whose a shortcut is. Two applications may share a short name, and with it their shortcuts'
// file name: neither may replace or remove the other's.
#include <string>

#include "utilities/FolderPath.h"

namespace tav::shared {

// Whether the shortcut file `link` starts a program that lies outside `installFolder` and is still
// there: another application's. False when there is no such file, or it names nothing readable.
bool ShortcutOfAnotherApplication(const std::wstring& link, const FolderPath& installFolder);

} // namespace tav::shared
