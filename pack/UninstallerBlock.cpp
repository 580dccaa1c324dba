/*
 * Writes an uninstaller followed by a block that holds its package's configuration and pictures.
 * The program is read whole and must end exactly where its image ends; then the parts are gathered
 * and MakeBlock joins them. The output is opened only after every input has been read, so an
 * unreadable picture leaves a file already at `out` untouched.
 */
#include "pack/UninstallerBlock.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "pack/PackageBlock.h"
#include "utilities/PathUtf8.h"

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

bool ReadWhole(const fs::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

std::string WriteUninstallerWithBlock(const fs::path& uninstaller, const CheckedPackage& package, const fs::path& out) {
    std::string program;
    if (!ReadWhole(uninstaller, program)) return PathToUtf8(uninstaller) + ": cannot be read";
    uint64_t end = 0, imageEnd = 0;
    // A program shorter than 4096 bytes simply gives all it has.
    const std::string headers = program.substr(0, 4096);
    if (const std::string why = AddedDataEnd(headers, program.size(), end, imageEnd); !why.empty())
        return PathToUtf8(uninstaller) + ": " + why;
    if (end != program.size() || end != imageEnd)
        return PathToUtf8(uninstaller) + ": carries data after the program already (signed, or packed before): "
               "give the uninstaller as it was built";

    std::vector<std::pair<std::string, std::string>> parts{{kPartConfig, CanonicalPackageIni(package.Settings)}};
    // A picture the package does not have adds no part, so the block holds one to three parts, the
    // configuration first.
    for (const auto& [tag, file] : {std::pair{kPartLogo, package.Logo}, std::pair{kPartCover, package.Cover}}) {
        if (!file) continue;
        std::string bytes;
        if (!ReadWhole(*file, bytes)) return PathToUtf8(*file) + ": cannot be read";
        parts.emplace_back(tag, std::move(bytes));
    }
    std::ofstream written(out, std::ios::binary | std::ios::trunc);
    // The program's size is also the offset at which the block will start in the written file.
    const std::string block = MakeBlock(parts, program.size());
    written.write(program.data(), static_cast<std::streamsize>(program.size()));
    written.write(block.data(), static_cast<std::streamsize>(block.size()));
    written.close();
    if (!written) return PathToUtf8(out) + ": cannot be written";
    return {};
}

} // namespace tav::pack
