#pragma once
// The package's parts copied out of the installer, and the payload archive extracted.
#include <string>

#include "installer/PackageData.h"
#include "shared/Rollback.h"
#include "utilities/FolderPath.h"
#include "shared/InstallManifest.h"
#include "zip/ZipExtractor.h"

namespace installer {

// Saves all bytes of the package's part `tag` to `file`, replacing it; the uninstaller, which
// the packer compresses, as the bytes it was before.
bool SavePackagePart(const char* tag, const std::wstring& file);
// Extracts every entry of the archive into `folder`. What it is about to place goes into
// `manifest`, which is written to `manifestFile` before the first entry is, and into the
// rollback's journal, which keeps aside the files it replaces. `bytes`: the sizes
// of the files placed, together. `chosen`: the entries to place (the optional parts checked).
bool ExtractPayload(const tav::ZipArchiveSource& archive, const tav::FolderPath& folder, tav::TInstallManifest& manifest,
                    const std::wstring& manifestFile, TInstallRollback& rollback, std::wstring& error, uint64_t& bytes,
                    const tav::ZipEntryFilter& chosen = {});

} // namespace installer
