/*
 * Checks a package folder step by step and stops at the first problem, leaving in CheckedPackage
 * what was gathered so far. The settings are parsed first because the later checks depend on them;
 * then come the pictures and licences, and last the payload, which Walk goes through depth first
 * while it builds the archive's entry list. The final checks compare the names given in
 * package.ini with that list. Names are compared in folded form throughout, and lengths are
 * counted in UTF-16 units, as Windows does.
 */
#include "pack/PackageCheck.h"

#include "pack/PackageLanguages.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <map>
#include <sstream>

#include "pack/PackageParts.h"
#include "utilities/AppNames.h"
#include "utilities/PathUtf8.h"
#include "utilities/Utf8.h"
#include "zip/EntryName.h"

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

// Bytes that do not come back the same from wide text and back are not taken as UTF-8.
bool ValidUtf8(const std::string& s) { return tav::WideToUtf8(tav::Utf8ToWide(s)) == s; }

std::optional<PackageProblem> Problem(const fs::path& file, std::string message) {
    return PackageProblem{PathToUtf8(file), std::move(message)};
}

// symlink_status looks at the link itself, where status would follow it to its target.
bool IsLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

bool ReadWhole(const fs::path& p, std::string& bytes) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    // Only `in` is asked: for an empty file the insertion sets the fail bit of `s`, yet an empty
    // file has been read properly.
    return !in.bad();
}

// Folded for comparing as Windows does: names that differ only in case are one name there.
std::wstring Folded(const std::wstring& name) {
    std::wstring out = name;
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

size_t Utf16Length(const std::wstring& w) {
    size_t n = 0;
    // Where wchar_t has 32 bits, a character above 0xFFFF takes two UTF-16 units: U+1F600 counts
    // 2, a plain letter 1. Where it has 16 bits, the shift gives 0 and each unit counts once.
    for (wchar_t c : w) n += (static_cast<uint32_t>(c) >> 16) != 0 ? 2u : 1u;
    return n;
}

// One component of a payload path, as Windows would have to hold it.
std::string NameProblem(const std::string& name) {
    if (!ValidUtf8(name)) return "the name is not UTF-8";
    if (const std::string problem = WindowsNameProblem(name); !problem.empty()) return "the name " + problem;
    const std::wstring wide = tav::Utf8ToWide(name);
    // The installer's own rule for archive names, in case it refuses more than the above.
    const tav::SafeEntryName safe = tav::MakeSafeEntryName(wide);
    if (!safe.Refusal.empty()) return "Windows cannot hold this name: " + tav::WideToUtf8(safe.Refusal);
    // The rule may also change a name instead of refusing it; a changed name would install under
    // another name than the payload's, so it is refused here.
    if (safe.Path != wide) return "Windows cannot hold this name";
    if (Utf16Length(wide) > kMaxNameLength) return "the name is longer than 255 characters";
    return {};
}

// One walk over the payload. Entries and Package.PayloadBytes run on through all levels, so the
// limits hold for the whole tree; Root is the package folder and serves the messages.
struct Walk {
    const fs::path& Root;
    CheckedPackage& Package;
    uint64_t Entries = 0;

    // `prefix` is empty at the top level and otherwise ends with a slash.
    std::optional<PackageProblem> Folder(const fs::path& folder, const std::string& prefix) {
        std::error_code ec;
        std::vector<fs::path> children;
        // A failing increment sets ec, which ends the loop; the test after it then tells an error
        // from the regular end.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
        if (ec) return Problem(folder, "the folder cannot be read");
        // The file system lists in no fixed order; sorting by the UTF-8 name gives the same
        // archive order for the same files.
        std::sort(children.begin(), children.end(),
                  [](const fs::path& a, const fs::path& b) { return PathToUtf8(a.filename()) < PathToUtf8(b.filename()); });
        // New for each folder, since only names side by side can collide.
        std::map<std::wstring, std::string> seen;
        for (const fs::path& child : children) {
            const std::string name = PathToUtf8(child.filename());
            if (const std::string why = NameProblem(name); !why.empty()) return Problem(child, why);
            const std::wstring folded = Folded(tav::Utf8ToWide(name));
            if (auto it = seen.find(folded); it != seen.end())
                return Problem(child, "differs only in case from \"" + it->second + "\" (one name on Windows)");
            seen[folded] = name;
            if (prefix.empty() && tav::IsInstallerOwnName(tav::Utf8ToWide(name)))
                return Problem(child, "the installer writes a file of this name into the install folder itself "
                                      "(the uninstaller, the install report, its manifest or its journal)");
            const std::string relative = prefix + name;
            if (Utf16Length(tav::Utf8ToWide(relative)) > kMaxRelativePath)
                return Problem(child, "the path is longer than the installer can handle (" +
                                          std::to_string(kMaxRelativePath) + " characters)");
            // Must come before fs::status, which follows links: a link to a folder above would
            // otherwise send the walk round in circles.
            if (IsLink(child)) return Problem(child, "a symbolic link (links are not followed)");
            const fs::file_status status = fs::status(child, ec);
            // Folders count as well as files, and exactly kMaxPayloadEntries of them still pass.
            if (++Entries > kMaxPayloadEntries)
                return Problem(Root / "payload", "more than " + std::to_string(kMaxPayloadEntries) +
                                                     " files and folders (over the installer's archive limits)");
            if (fs::is_directory(status)) {
                // A folder goes in before its contents, with a slash at the end and an empty
                // Source. CheckPackage tells folders from files by that empty Source.
                Package.Payload.push_back({relative + "/", {}, 0});
                if (auto p = Folder(child, relative + "/")) return p;
            } else if (fs::is_regular_file(status)) {
                const uint64_t size = fs::file_size(child, ec);
                // The size can be had without the right to read, so the file is opened as well.
                std::ifstream probe(child, std::ios::binary);
                if (ec || !probe) return Problem(child, "cannot be read");
                if (size >= kMaxArchiveBytes) return Problem(child, "4 GB or more (over the installer's archive limits)");
                Package.PayloadBytes += size;
                // Adds 128 bytes for each entry so far to the contents: 1000 entries take 128000
                // bytes off the room for the files.
                if (Package.PayloadBytes + 128 * Entries >= kMaxArchiveBytes)
                    return Problem(Root / "payload", "over 4 GB together (over the installer's archive limits)");
                Package.Payload.push_back({relative, child, size});
            } else {
                return Problem(child, "neither a file nor a folder");
            }
        }
        return std::nullopt;
    }
};

bool IsPng(const std::string& bytes) {
    // The 8 bytes of signature and the IHDR chunk (length 4, type 4, data 13, checksum 4) make 33,
    // and a picture has more after them. The chunk's type stands at 12, behind its length.
    return bytes.size() > 33 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0;
}

// An optional file of the package: a plain file when it is there.
std::optional<PackageProblem> Optional(const fs::path& file, std::optional<fs::path>& found, std::string& bytes) {
    std::error_code ec;
    // Asked first, so a link that leads nowhere is refused and not taken for an absent file.
    // Absence itself is no problem: `found` then stays empty.
    if (IsLink(file)) return Problem(file, "a symbolic link (links are not followed)");
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    if (!fs::is_regular_file(fs::status(file, ec))) return Problem(file, "not a file");
    if (!ReadWhole(file, bytes)) return Problem(file, "cannot be read");
    found = file;
    return std::nullopt;
}

} // namespace

std::optional<PackageProblem> CheckPackage(const fs::path& folder, CheckedPackage& package, bool payloadArchive) {
    std::error_code ec;
    if (!fs::is_directory(fs::status(folder, ec))) return Problem(folder, "not a package folder (no such folder)");
    const fs::path ini = folder / "package.ini";
    std::optional<fs::path> iniFound;
    std::string text;
    if (auto p = Optional(ini, iniFound, text)) return p;
    if (!iniFound) return Problem(ini, "missing");
    std::string error;
    if (!ParsePackageIni(text, package.Settings, error)) {
        // "LINE: what" becomes the file's name with the line, as compilers name a place.
        PackageProblem problem{PathToUtf8(ini), error};
        // "12: unknown key" gives the file "package.ini:12" and the message "unknown key". An
        // error about the whole file, such as an absent key, has no number in front and stays as
        // it is.
        const size_t colon = error.find(": ");
        if (!error.empty() && error[0] >= '0' && error[0] <= '9' && colon != std::string::npos) {
            problem.File.append(1, ':').append(error, 0, colon);
            problem.Message = error.substr(colon + 2);
        }
        return problem;
    }

    // Both folders lie in the maker's folder of the user's local application data, one named by
    // each name: equal names would make the uninstall's data folder the installation itself.
    const PackageSettings& s = package.Settings;
    if (Folded(tav::Utf8ToWide(s.AppName)) == Folded(tav::Utf8ToWide(s.AppFullName)))
        return Problem(ini, "APP_NAME \"" + s.AppName + "\" and APP_FULL_NAME \"" + s.AppFullName +
                                "\" are one name on Windows (the data folder would be the install folder)");

    std::string bytes;
    if (auto p = Optional(folder / "logo.png", package.Logo, bytes)) return p;
    // `bytes` is shared by all these files and keeps the previous content when one is absent, so
    // it is looked at only when the file was found.
    if (package.Logo && !IsPng(bytes)) return Problem(*package.Logo, "not a PNG picture");
    if (auto p = Optional(folder / "cover.png", package.Cover, bytes)) return p;
    if (package.Cover && !IsPng(bytes)) return Problem(*package.Cover, "not a PNG picture");
    if (auto p = Optional(folder / "license.txt", package.License, bytes)) return p;
    if (package.License && !ValidUtf8(bytes)) return Problem(*package.License, "not UTF-8 text");
    // Going by index puts Licenses in the order of kLanguageCodes.
    for (size_t i = 0; i < kLanguageCount; ++i) {
        std::optional<fs::path> found;
        const fs::path file = folder / ("license." + std::string(kLanguageCodes[i]) + ".txt");
        if (auto p = Optional(file, found, bytes)) return p;
        if (!found) continue;
        if (!ValidUtf8(bytes)) return Problem(file, "not UTF-8 text");
        if (!package.License) return Problem(file, "a licence in one language needs license.txt beside it");
        package.Licenses.emplace_back(i, *found);
    }
    if (package.Settings.HasEula && !package.License)
        return Problem(folder / "license.txt", "missing, and package.ini has HAS_EULA=ON");
    // With a ready archive the entry list stays empty, so the checks below, which look names up in
    // it, would refuse every package.
    if (payloadArchive) return std::nullopt;

    const fs::path payload = folder / "payload";
    if (IsLink(payload)) return Problem(payload, "a symbolic link (links are not followed)");
    if (!fs::is_directory(fs::status(payload, ec))) return Problem(payload, "missing (the files to install go there)");
    Walk walk{folder, package};
    if (auto p = walk.Folder(payload, "")) return p;

    // A file at the top level has a Source and no slash in its name. Case does not matter: App.exe
    // in package.ini finds app.exe in the payload.
    const std::wstring exe = Folded(tav::Utf8ToWide(package.Settings.Executable));
    const bool found = std::any_of(package.Payload.begin(), package.Payload.end(), [&](const PayloadEntry& e) {
        return !e.Source.empty() && e.Name.find('/') == std::string::npos && Folded(tav::Utf8ToWide(e.Name)) == exe;
    });
    if (!found)
        return Problem(payload, "EXECUTABLE \"" + package.Settings.Executable +
                                    "\" (package.ini) is not a file at the payload's top level");
    // These names keep their closing slash.
    std::vector<std::string> folders;
    for (const PayloadEntry& e : package.Payload)
        if (e.Source.empty()) folders.push_back(e.Name);
    if (const std::string why = PartFoldersProblem(package.Settings, folders); !why.empty()) return Problem(ini, why);
    // PATH gains a folder the install places: one that is not in the payload would be an empty entry.
    if (const std::string& path = package.Settings.AddToPath; !path.empty() && path != ".") {
        std::string wanted = path;
        for (char& c : wanted)
            if (c == '\\') c = '/';
        while (!wanted.empty() && wanted.back() == '/') wanted.pop_back();
        const std::wstring folded = Folded(tav::Utf8ToWide(wanted + "/"));
        const bool there = std::any_of(package.Payload.begin(), package.Payload.end(), [&](const PayloadEntry& e) {
            return e.Source.empty() && Folded(tav::Utf8ToWide(e.Name)) == folded;
        });
        if (!there) return Problem(payload, "ADD_TO_PATH \"" + path + "\" (package.ini) is not a folder of the payload");
    }
    return std::nullopt;
}

} // namespace tav::pack
