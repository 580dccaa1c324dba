#include "installer/PackageData.h"

#include "shared/PackageFile.h"

namespace installer {

namespace {

// The checked file stays held for the life of the process: an installer in Downloads, started
// elevated, must not install what another program slipped in after the check.
tav::shared::TPackageFile& Package() {
    static tav::shared::TPackageFile package;
    return package;
}

bool Sound = false;

} // namespace

std::wstring OpenPackageData(const std::wstring& installer) {
    Sound = false;
    if (std::wstring why = Package().Open(installer); !why.empty()) return why;
    namespace pack = tav::pack;
    tav::ZipArchiveSource part;
    if (!Package().FindPart(pack::kPartConfig, part) || !Package().FindPart(pack::kPartProgram, part) ||
        !Package().FindPart(pack::kPartUninstaller, part))
        return L"the package data is incomplete or altered";
    Sound = true;
    return {};
}

bool FindPackagePart(const char* tag, tav::ZipArchiveSource& part) { return Sound && Package().FindPart(tag, part); }

std::string PackagePartBytes(const char* tag) { return Sound ? Package().PartBytes(tag) : std::string(); }

std::string PackageProgramBytes() { return Sound ? Package().ProgramBytes() : std::string(); }

} // namespace installer
