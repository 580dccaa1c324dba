/*
 * Gives each zip test a temporary folder of its own and the helpers to fill and inspect it.
 * Extract writes the archive bytes to disk and runs the real extraction into Dest(); Tree and
 * ReadAll then show what arrived.
 */
#include "tests/zip/Sandbox.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "tests/zip/ZipWriter.h"
#include "zip/EntryName.h"
#include "zip/FileSeam.h"

namespace ziptest {

Sandbox::Sandbox() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("tavzip-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(Dest());
}

// Errors go into a code instead of being thrown, since this also runs while a failed test unwinds.
// nofollow keeps the permission change off the target of a link, which may lie outside the
// sandbox.
Sandbox::~Sandbox() {
    std::error_code error;
    // Read-only files would stop the removal on Windows.
    for (auto it = fs::recursive_directory_iterator(root_, error); !error && it != fs::end(it); it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, error);
    fs::remove_all(root_, error);
}

tav::ZipExtractResult Sandbox::Extract(const std::string& archive, unsigned workers) const {
    // A failed write comes back as a failed extraction with its own text, so a test does not
    // mistake it for a refused archive.
    if (!WriteArchive(Archive().wstring(), archive)) return {false, L"test could not write the archive", {}};
    return tav::ExtractZipArchive(Archive().wstring(), Dest().wstring(), workers);
}

namespace {

// Wide text of a relative path; the host's wide conversion depends on the locale, UTF-8 does not.
std::wstring GenericWide(const fs::path& path) {
#ifdef _WIN32
    return path.generic_wstring();
#else
    const std::u8string utf8 = path.generic_u8string();
    std::wstring text;
    tav::DecodeEntryName(std::string(utf8.begin(), utf8.end()), true, text);
    return text;
#endif
}

} // namespace

std::vector<std::wstring> Tree(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::wstring name = GenericWide(item.path().lexically_relative(folder));
        // A link to a folder gets no slash, which lets a test tell it from a real folder.
        if (item.is_directory() && !item.is_symlink()) name += L'/';
        names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

// Lets expected paths be written with "/" on every platform.
std::wstring Native(std::wstring name) {
    std::replace(name.begin(), name.end(), L'/', tav::zipfs::PathSeparator);
    return name;
}

} // namespace ziptest
