/*
 * Turns the part keys of a package into settings and back, and checks the chosen folders against
 * the payload. ApplyPartKey takes one key at a time, normalises its value and stores it in
 * PackageSettings; an empty returned string means success, any other text is the complaint to
 * show. CanonicalPartKeys writes the stored values out again, leaving out those still at their
 * defaults. PartFoldersProblem needs the settings complete, because it weighs folders against
 * captions, the ALLOW switches and each other. Options and extensions share one numbering here: 0
 * to 2 are options, 3 to 5 extensions.
 */
#include "pack/PackageParts.h"

#include <cwctype>

#include "utilities/Utf8.h"

namespace tav::pack {

namespace {

// One option or extension seen uniformly, so that the folder check needs no separate code for the
// two kinds. The pointers refer into the PackageSettings it was built from, which must outlive it.
struct Part {
    std::string Key;  // OPTION1 ... EXTENSION3
    const std::string* Caption;
    const std::string* Folder;
    bool Allowed;
};

std::vector<Part> Parts(const PackageSettings& s) {
    std::vector<Part> parts;
    for (size_t i = 0; i < 3; ++i)
        parts.push_back({"OPTION" + std::to_string(i + 1), &s.Options[i], &s.OptionFolders[i], s.AllowOptions});
    for (size_t i = 0; i < 3; ++i)
        parts.push_back({"EXTENSION" + std::to_string(i + 1), &s.Extensions[i], &s.ExtensionFolders[i], s.AllowExtensions});
    return parts;
}

// Index 0-2 of OPTIONn_... (n = 1-3) or 3-5 of EXTENSIONn_...
size_t PartIndex(const std::string& key) {
    // The digit follows the word directly, at position 6 after OPTION and 9 after EXTENSION.
    // EXTENSION2_FOLDER gives '2' - '1' + 3 = 4. Nothing is checked here, so the key must already
    // be known to be one of these with a digit from 1 to 3.
    const bool option = key.compare(0, 6, "OPTION") == 0;
    return static_cast<size_t>(key[option ? 6 : 9] - '1') + (option ? 0 : 3);
}

// Upper-cases character by character for comparison only, so that Plugins and plugins count as one
// folder, as they do on Windows. Messages and stored values keep the publisher's spelling.
std::string Folded(const std::string& utf8) {
    std::wstring wide = tav::Utf8ToWide(utf8);
    for (wchar_t& c : wide) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return tav::WideToUtf8(wide);
}

// Accepts exactly three dot-separated decimal numbers: "10.0.17763" passes, "10.0" and
// "10.0.17763.1" do not. On failure `out` may already hold the leading numbers.
bool ParseWindowsVersion(const std::string& v, uint32_t out[3]) {
    size_t part = 0, i = 0;
    while (part < 3) {
        if (i >= v.size() || v[i] < '0' || v[i] > '9') return false;
        uint64_t n = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
            n = n * 10 + static_cast<uint64_t>(v[i++] - '0');
            // Tested after each digit, so the 64-bit `n` can never wrap, however long the run of
            // digits.
            if (n > 0xFFFFFFFFu) return false;
        }
        out[part++] = static_cast<uint32_t>(n);
        if (part < 3 && (i >= v.size() || v[i++] != '.')) return false;
    }
    return i == v.size();
}

// A folder below the payload's top, '/'-separated, each component a name Windows holds.
std::string FolderProblem(const std::string& key, std::string& value) {
    const std::string quoted = key + " \"" + value + "\"";  // as the publisher wrote it
    // Changes the caller's string: "addons\extra\" becomes "addons/extra", the form in which it is
    // stored and later compared.
    for (char& c : value)
        if (c == '\\') c = '/';
    while (!value.empty() && value.back() == '/') value.pop_back();
    if (value.empty() || value == ".")
        return quoted + " is the payload's top folder, which holds the executable (name a folder below it, e.g. plugins)";
    // The last component sets `end` to the size and so `start` to one past it, which ends the
    // loop. An empty component, from a leading or doubled slash, is still visited and refused.
    for (size_t start = 0; start <= value.size();) {
        size_t end = value.find('/', start);
        if (end == std::string::npos) end = value.size();
        const std::string name = value.substr(start, end - start);
        if (name.empty() || name == "." || name == "..")
            return quoted + " is not a folder below the payload's top (a relative path such as plugins or addons/extra)";
        if (const std::string problem = WindowsNameProblem(name); !problem.empty())
            return quoted + ": \"" + name + "\" " + problem;
        start = end + 1;
    }
    return {};
}

} // namespace

std::string ApplyPartKey(const std::string& key, const std::string& value, PackageSettings& s) {
    if (key == "MIN_WINDOWS") {
        if (value.empty()) return {};
        if (!ParseWindowsVersion(value, s.MinWindows))
            return "MIN_WINDOWS \"" + value + "\" is not a Windows version (major.minor.build, e.g. 10.0.17763)";
        return {};
    }
    const size_t index = PartIndex(key);
    // The length test comes first because size() - 8 is unsigned and would wrap for a shorter key.
    if (key.size() > 8 && key.compare(key.size() - 8, 8, "_DEFAULT") == 0) {
        std::string upper = value;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (upper != "ON" && upper != "OFF") return key + " \"" + value + "\" is not ON or OFF";
        (index < 3 ? s.OptionDefaults[index] : s.ExtensionDefaults[index - 3]) = upper == "ON";
        return {};
    }
    if (value.empty()) return {};  // no folder: the box is only written into the report
    std::string folder = value;
    // FolderProblem works on the copy, and the settings receive the normalised folder only once it
    // has passed.
    if (const std::string problem = FolderProblem(key, folder); !problem.empty()) return problem;
    (index < 3 ? s.OptionFolders[index] : s.ExtensionFolders[index - 3]) = folder;
    return {};
}

std::string CanonicalPartKeys(const PackageSettings& s) {
    std::string out;
    auto add = [&out](const std::string& key, const std::string& value) { out += key + "=\"" + value + "\"\n"; };
    for (size_t i = 0; i < 6; ++i) {
        const std::string key = (i < 3 ? "OPTION" : "EXTENSION") + std::to_string(i % 3 + 1);
        const std::string& folder = i < 3 ? s.OptionFolders[i] : s.ExtensionFolders[i - 3];
        if (!folder.empty()) add(key + "_FOLDER", folder);
        // Only ON is written: OFF is what the settings start with, so a missing line reads back as
        // the same value.
        if (i < 3 ? s.OptionDefaults[i] : s.ExtensionDefaults[i - 3]) add(key + "_DEFAULT", "ON");
    }
    if (s.MinWindows[0] || s.MinWindows[1] || s.MinWindows[2]) add("MIN_WINDOWS", MinWindowsText(s));
    return out;
}

std::string PartFoldersProblem(const PackageSettings& s, const std::vector<std::string>& payloadFolders) {
    const std::vector<Part> parts = Parts(s);
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.Folder->empty()) continue;
        const std::string key = part.Key + "_FOLDER \"" + *part.Folder + "\"";
        const std::string allow = part.Key[0] == 'O' ? "ALLOW_OPTIONS" : "ALLOW_EXTENSIONS";
        if (part.Caption->empty() || !part.Allowed)
            return key + " needs the box that chooses it: " + part.Key + " (its caption) and " + allow + "=ON";
        // The closing slash matches the form of the payload's folders and keeps the prefix test
        // below on whole components: "plugins/" is no prefix of "plugins-extra/", though "plugins"
        // would be one of "plugins-extra".
        const std::string folded = Folded(*part.Folder) + "/";
        bool found = false;
        for (const std::string& f : payloadFolders) found = found || Folded(f) == folded;
        if (!found) return key + " is not a folder of the payload";
        // Comparing with earlier parts only is enough, as each pair comes up once, when the later
        // of the two is reached.
        for (size_t j = 0; j < i; ++j) {
            if (parts[j].Folder->empty()) continue;
            const std::string other = Folded(*parts[j].Folder) + "/";
            const std::string them = parts[j].Key + "_FOLDER \"" + *parts[j].Folder + "\"";
            if (other == folded) return key + " is the folder of " + them + " too (each part's files are its own)";
            if (folded.compare(0, other.size(), other) == 0 || other.compare(0, folded.size(), folded) == 0)
                return key + " and " + them + " lie one in the other (each part's files are its own)";
        }
    }
    return {};
}

bool WindowsMeets(const PackageSettings& s, uint32_t major, uint32_t minor, uint32_t build) {
    const uint32_t have[3] = {major, minor, build};
    // The first number that differs decides. Against a minimum of 10.0.17763, 10.0.19045 passes on
    // the build, while 6.3.9600 fails on the major number without its larger minor being looked
    // at. Equal versions pass, and a minimum of all zeros accepts everything.
    for (size_t i = 0; i < 3; ++i)
        if (have[i] != s.MinWindows[i]) return have[i] > s.MinWindows[i];
    return true;
}

std::string MinWindowsText(const PackageSettings& s) {
    return std::to_string(s.MinWindows[0]) + "." + std::to_string(s.MinWindows[1]) + "." + std::to_string(s.MinWindows[2]);
}

} // namespace tav::pack
