#pragma once
// The installer's embedded resources and the payload archive.
#include <string>

#include "shared/Rollback.h"
#include "utilities/FolderPath.h"
#include "shared/InstallManifest.h"
#include "zip/ZipExtractor.h"

namespace installer {

// Saves all bytes of the raw data resource `name` to `file`, replacing it.
bool SaveResourceToFile(const wchar_t* name, const std::wstring& file);
// Where the raw data resource `name` lies in this executable's file, to be read there.
bool LocateResource(const wchar_t* name, tav::ZipArchiveSource& source);
// Extracts every entry of the archive into `folder`. What it is about to place goes into
// `manifest`, which is written to `manifestFile` before the first entry is, and into the
// rollback's journal, which keeps aside the files it replaces. `bytes`: the sizes
// of the files placed, together.
bool ExtractPayload(const tav::ZipArchiveSource& archive, const tav::FolderPath& folder, tav::TInstallManifest& manifest,
                    const std::wstring& manifestFile, TInstallRollback& rollback, std::wstring& error, uint64_t& bytes);

} // namespace installer
