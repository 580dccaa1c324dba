#pragma once
// What a package fixes: the installer stub defines BuiltPackage() from the configuration the
// packer appended to it (AddedPackage.cpp); the tests define their own.
#include <string>

#include "pack/PackageIni.h"

namespace installer {

const tav::pack::PackageSettings& BuiltPackage();

// The stub's start: finds and checks the package appended to this executable (or to
// `installer`, for a test) and fills BuiltPackage() from it. A damaged package is said in one
// message (a console line in silent mode, else a dialog) and ends the process with status 1
// before anything is written.
void LoadAddedPackage(const std::wstring& installer);

} // namespace installer
