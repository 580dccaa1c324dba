/*
 * Gathers the icon and version texts of a package and copies the two programs with them written
 * in. LoadProgramResources comes first and fills a ProgramResources: one icon for both programs,
 * and two VersionStrings that differ only in FileDescription. WritePrograms then hands each
 * program to WriteWithResources, which reads it whole, has AddVersionAndIcon change the bytes in
 * memory and writes the result to the new place.
 */
#include "pack/ProgramResources.h"

#include <fstream>

#include "utilities/PathUtf8.h"

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

// Opening at the end makes tellg give the size. An empty file counts as read, since no bytes are
// asked for and none are missing.
bool ReadAll(const fs::path& file, Bytes& data) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    data.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())));
}

} // namespace

std::optional<PackageProblem> LoadProgramResources(const fs::path& folder, const PackageSettings& settings,
                                                   ProgramResources& resources) {
    const fs::path file = folder / "icon.ico";
    std::error_code ec;
    // Stays in use when the folder has no icon.ico, so ParseIcon below checks the built-in icon as
    // well.
    Bytes data = DefaultIcon();
    // symlink_status does not follow a link, so a link whose target is missing is still found and
    // reported here instead of silently giving the default icon.
    if (fs::exists(fs::symlink_status(file, ec))) {
        if (fs::is_symlink(fs::symlink_status(file, ec)))
            return PackageProblem{PathToUtf8(file), "a symbolic link (links are not followed)"};
        if (!fs::is_regular_file(file, ec)) return PackageProblem{PathToUtf8(file), "is not a file"};
        // Far beyond any icon Windows shows; refused before it is read whole.
        if (fs::file_size(file, ec) > (16u << 20)) return PackageProblem{PathToUtf8(file), "is larger than 16 MB"};
        if (!ReadAll(file, data)) return PackageProblem{PathToUtf8(file), "cannot be read"};
    }
    if (std::string why = ParseIcon(data, resources.Icon); !why.empty())
        return PackageProblem{PathToUtf8(file), "is " + why};
    VersionStrings common;
    common.ProductName = settings.AppFullName;
    common.CompanyName = settings.Publisher;
    common.LegalCopyright = settings.Copyright;
    for (int i = 0; i < 4; ++i) common.Version[static_cast<size_t>(i)] = settings.Version[i];
    resources.Setup = resources.Uninstall = common;
    resources.Setup.FileDescription = settings.AppFullName + " Setup";
    resources.Uninstall.FileDescription = settings.AppFullName + " Uninstaller";
    return std::nullopt;
}

std::string WriteWithResources(const fs::path& in, const fs::path& out, const VersionStrings& version,
                               const IconFile& icon) {
    Bytes pe;
    if (!ReadAll(in, pe)) return PathToUtf8(in) + ": cannot be read";
    if (std::string why = AddVersionAndIcon(pe, version, icon); !why.empty()) return PathToUtf8(in) + ": " + why;
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(pe.data()), static_cast<std::streamsize>(pe.size()));
    // Closing writes out what is still buffered, so a failure at the very end also shows in the
    // state tested next.
    o.close();
    return o ? std::string() : PathToUtf8(out) + ": cannot be written";
}

std::string WritePrograms(const ProgramResources& resources, const ProgramCopy& stub, const ProgramCopy& uninstaller) {
    // A failure here leaves the uninstaller uncopied; if the second copy fails, the first stays on
    // disk.
    if (std::string why = WriteWithResources(stub.From, stub.To, resources.Setup, resources.Icon); !why.empty())
        return why;
    return WriteWithResources(uninstaller.From, uninstaller.To, resources.Uninstall, resources.Icon);
}

} // namespace tav::pack
