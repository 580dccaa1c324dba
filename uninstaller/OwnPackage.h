#pragma once
// The package the packer appended to this uninstaller: its configuration and the pictures its
// window shows, read at start-up from the uninstaller's own file (the relaunched copy carries
// the same bytes), never from the install folder.
#include <string>

#include "pack/PackageIni.h"
#include "shared/ProgramEnd.h"

namespace tav {
class CImage;
}

namespace uninstaller {

struct TOwnPackage {
    // False for a build's own copy, which no packer touched: it shows its built-in pictures.
    bool Carried = false;
    tav::pack::PackageSettings Settings;
    std::string Logo, Cover;  // PNG bytes; empty when the package has none
};

const TOwnPackage& OwnPackage();

// Reads the block of `file` (empty: this executable) into OwnPackage(). Empty text when it is
// sound or there is none; otherwise why the file is damaged, and OwnPackage() carries nothing.
std::wstring ReadOwnPackage(const std::wstring& file = {});

// The first start-up step: a damaged uninstaller says so and asks for the end with status 1
// before it reads or changes anything, as a damaged installer does.
[[nodiscard]] tav::shared::TProgramEnd LoadOwnPackage();

enum class TPackagePicture { Logo, Cover };
// The package's picture when the uninstaller carries one (none when the package has none), else
// the built-in one.
void LoadPackagePicture(tav::CImage* image, TPackagePicture which);

// The name the window shows: the package's own, else the report's.
std::wstring WindowAppName();

} // namespace uninstaller
