#pragma once
// The installer's embedded resources and the payload archive.
#include <string>

#include "utilities/InstallManifest.h"

namespace installer {

// Saves all bytes of the raw data resource `name` to `file`, replacing it.
bool SaveResourceToFile(const wchar_t* name, const std::wstring& file);
// Extracts every entry of the archive into `folder`. What it is about to place goes into
// `manifest`, which is written to `manifestFile` before the first entry is.
bool ExtractPayload(const std::wstring& archive, const std::wstring& folder, tav::TInstallManifest& manifest,
                    const std::wstring& manifestFile, std::wstring& error);

} // namespace installer
