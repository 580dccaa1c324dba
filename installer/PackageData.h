#pragma once
// The package the packer appended to this installer: its configuration, pictures, licence,
// uninstaller and payload, found and checked whole once at start-up.
#include <string>

#include "pack/PackageBlock.h"
#include "zip/ZipExtractor.h"

namespace installer {

// Finds the package data in this executable (or in `installer`, for a test that runs the
// installer's code in its own process) and checks its digest. Empty text when it is sound;
// otherwise what is wrong (a truncated or altered file), and nothing of it is used.
std::wstring OpenPackageData(const std::wstring& installer = {});
// Where the part of the checked package with this tag (tav::pack::kPart...) lies in the
// executable's file; false when there is no such part.
bool FindPackagePart(const char* tag, tav::ZipArchiveSource& part);
// A small part's bytes (empty when there is none).
std::string PackagePartBytes(const char* tag);
// The installer program's own bytes, before its package block (what the uninstaller is
// compressed against).
std::string PackageProgramBytes();

} // namespace installer
