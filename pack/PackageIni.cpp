/*
 * Turns the text of package.ini into PackageSettings and writes settings back as text of one fixed
 * form. ParsePackageIni goes line by line, looks each key up in kKeys and hands the value to
 * Apply, which checks it by its Kind and stores it; captions in a language are stored directly.
 * What depends on several keys waits until all lines are read, because keys may come in any order:
 * required keys, the languages of captions, and the names that ResolveNames derives. Checks report
 * by text, and an empty text means no problem.
 */
#include "pack/PackageIni.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "pack/PackageLanguages.h"
#include "pack/PackageParts.h"
#include "utilities/AppNames.h"
#include "utilities/RegistrationNames.h"
#include "utilities/Utf8.h"

namespace tav::pack {

namespace {

// AppName: one of the names the programs make folders, keys and shortcuts of; FileName: a payload file.
enum class Kind { Text, AppName, FileName, Version, Support, Switch, Part, FileType, Protocol, PathFolder };

// Type decides which check Apply makes; Required means that the key must be in the file and must
// not be empty.
struct Key {
    const char* Name;
    Kind Type;
    bool Required;
};

// The only list of plain keys: a name without a row here is unknown. A new row also needs a place
// in Apply that stores its value, and absent required keys are reported in this order.
constexpr Key kKeys[] = {
    {"APP_NAME", Kind::AppName, true},       {"APP_FULL_NAME", Kind::AppName, true},
    {"PUBLISHER", Kind::Text, true},         {"VERSION", Kind::Version, true},
    {"HELP_LINK", Kind::Text, false},        {"UPDATE_LINK", Kind::Text, false},
    {"SUPPORT_LINK", Kind::Text, false},     {"EXECUTABLE", Kind::FileName, true},
    {"INSTALL_SUPPORT", Kind::Support, false}, {"ENABLE_UNINSTALLER", Kind::Switch, false},
    {"ADD_RECORD_TO_REGISTRY", Kind::Switch, false}, {"ALLOW_CUSTOM_PATH", Kind::Switch, false},
    {"ALLOW_OPTIONS", Kind::Switch, false},  {"ALLOW_EXTENSIONS", Kind::Switch, false},
    {"ALLOW_CREATE_SHORTCUT", Kind::Switch, false}, {"HAS_EULA", Kind::Switch, false},
    {"OPTION1", Kind::Text, false},          {"OPTION2", Kind::Text, false},
    {"OPTION3", Kind::Text, false},          {"EXTENSION1", Kind::Text, false},
    {"EXTENSION2", Kind::Text, false},       {"EXTENSION3", Kind::Text, false},
    {"SHORT_DESCRIPTION", Kind::Text, false}, {"COPYRIGHT", Kind::Text, false},
    {"APP_ID", Kind::AppName, false},        {"PUBLISHER_FOLDER", Kind::AppName, false},
    {"COMPRESSION", Kind::Text, false},
    {"LANGUAGES", Kind::Text, false},
    // Optional parts and requirements (PackageParts.cpp).
    {"OPTION1_FOLDER", Kind::Part, false},   {"OPTION2_FOLDER", Kind::Part, false},
    {"OPTION3_FOLDER", Kind::Part, false},   {"EXTENSION1_FOLDER", Kind::Part, false},
    {"EXTENSION2_FOLDER", Kind::Part, false}, {"EXTENSION3_FOLDER", Kind::Part, false},
    {"OPTION1_DEFAULT", Kind::Part, false},  {"OPTION2_DEFAULT", Kind::Part, false},
    {"OPTION3_DEFAULT", Kind::Part, false},  {"EXTENSION1_DEFAULT", Kind::Part, false},
    {"EXTENSION2_DEFAULT", Kind::Part, false}, {"EXTENSION3_DEFAULT", Kind::Part, false},
    {"MIN_WINDOWS", Kind::Part, false},
    {"FILE_TYPE1", Kind::FileType, false},   {"FILE_TYPE2", Kind::FileType, false},
    {"FILE_TYPE3", Kind::FileType, false},   {"FILE_TYPE4", Kind::FileType, false},
    {"FILE_TYPE5", Kind::FileType, false},   {"PROTOCOL1", Kind::Protocol, false},
    {"PROTOCOL2", Kind::Protocol, false},    {"PROTOCOL3", Kind::Protocol, false},
    {"PROTOCOL4", Kind::Protocol, false},    {"PROTOCOL5", Kind::Protocol, false},
    {"ADD_TO_PATH", Kind::PathFolder, false},
};

// "en,de, fr": the known codes, each once; the reason when not.
std::string ParseLanguages(const std::string& value, std::vector<std::string>& codes) {
    // `start` may equal the size, so a comma at the end leads to one more, empty code. "en,de" has
    // size 5: `start` goes 0, 3, 6 and the loop ends.
    for (size_t start = 0; start <= value.size();) {
        size_t end = value.find(',', start);
        if (end == std::string::npos) end = value.size();
        std::string code = value.substr(start, end - start);
        while (!code.empty() && code.front() == ' ') code.erase(0, 1);
        while (!code.empty() && code.back() == ' ') code.pop_back();
        start = end + 1;
        if (LanguageIndex(code) == kLanguageCount)
            return "LANGUAGES: \"" + code + "\" is not a language code of the installer (en, de, fr, es, it, pt-BR, nl, "
                   "pl, ru, tr, ja, zh-CN, ko)";
        for (const std::string& c : codes)
            if (c == code) return "LANGUAGES names " + code + " twice";
        // The order of the value is kept, and CanonicalPackageIni writes the codes in it.
        codes.push_back(code);
    }
    return {};
}

// OPTION1.de, EXTENSION3.pt-BR: a caption key of the plain keys' kind, with a known code.
const Key* CaptionKey(const std::string& keyName, std::string& code) {
    // Splits at the first dot, so EXTENSION3.pt-BR gives the base EXTENSION3 and the code pt-BR.
    // `code` is set even when the result is null.
    const size_t dot = keyName.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string base = keyName.substr(0, dot);
    code = keyName.substr(dot + 1);
    if ((base.compare(0, 6, "OPTION") != 0 && base.compare(0, 9, "EXTENSION") != 0) ||
        LanguageIndex(code) == kLanguageCount)
        return nullptr;
    // The base must have a row of its own: OPTION4.de finds none and is reported as an unknown
    // key.
    for (const Key& k : kKeys)
        if (base == k.Name) return &k;
    return nullptr;
}

std::string Trim(const std::string& s) {
    // A carriage return is cut only at the end, where lines that end in CR LF leave one.
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Changes only ASCII letters, so the bytes of longer UTF-8 characters stay intact and the result
// does not hang on a locale.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of bytes that must follow the lead byte, and 4 stands for a byte that
        // cannot lead: 0x41 gives 0, 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives 3, 0x80 gives 4.
        const size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        // A sequence cut off by the end of the text fails before its bytes are read: a single 0xC3
        // has i + n = 1 and size 1. With n = 0 the comparison is never true.
        if (n == 4 || i + n >= s.size() + (n == 0)) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

bool HasControl(const std::string& s) {
    // Without the cast, bytes from 0x80 up could be negative and would count as control
    // characters. A tab inside a value counts as one.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// Takes one to four numbers. On failure `out` may already hold the first of them.
bool ParseVersion(const std::string& v, uint32_t out[4]) {
    size_t part = 0, i = 0;
    while (true) {
        // Each round must begin with a digit, which refuses an empty text, "1." and "1..2"; a
        // fifth number is refused by part == 4.
        if (part == 4 || i >= v.size() || v[i] < '0' || v[i] > '9') return false;
        uint64_t n = 0;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
            n = n * 10 + static_cast<uint64_t>(v[i++] - '0');
            // Tested after each digit, so n stays far from the limit of 64 bits however long the
            // number is.
            if (n > 0xFFFFFFFFu) return false;
        }
        out[part++] = static_cast<uint32_t>(n);
        if (i == v.size()) break;
        if (v[i++] != '.') return false;
    }
    // Numbers not given are zero: "1.2" becomes 1, 2, 0, 0.
    for (; part < 4; ++part) out[part] = 0;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A file type is "<.ext>|<description>"; each extension and protocol once (Windows ignores case).
std::string ApplyRegistration(const Key& key, const std::string& value, PackageSettings& s) {
    const std::string name = key.Name;
    // An empty value registers nothing, which is also what CanonicalPackageIni writes for an
    // unused slot.
    if (value.empty()) return {};
    // The last digit of the key gives the slot: FILE_TYPE3 gives 2. ADD_TO_PATH has no digit and
    // returns before the index is used.
    const size_t index = static_cast<size_t>(name.back() - '1');
    if (key.Type == Kind::PathFolder) {
        if (const std::wstring problem = tav::PathFolderProblem(tav::Utf8ToWide(value)); !problem.empty())
            return name + " \"" + value + "\" " + tav::WideToUtf8(problem);
        s.AddToPath = value;
        return {};
    }
    if (key.Type == Kind::Protocol) {
        if (const std::wstring problem = tav::ProtocolProblem(tav::Utf8ToWide(value)); !problem.empty())
            return name + " \"" + value + "\" " + tav::WideToUtf8(problem);
        // Unused slots are empty and cannot equal the value, which is not empty here.
        for (const auto& other : s.Protocols)
            if (Lower(other) == Lower(value)) return name + " \"" + value + "\" is given twice";
        s.Protocols[index] = value;
        return {};
    }
    // In ".qfx|Quillfetch document" the bar is at 4 and the extension is ".qfx". Without a bar the
    // extension is the whole value, and the next test refuses it.
    const size_t bar = value.find('|');
    const std::string extension = value.substr(0, bar);
    if (bar == std::string::npos || value.find('|', bar + 1) != std::string::npos || bar + 1 == value.size())
        return name + " \"" + value + "\" is not <.extension>|<description> (e.g. .qfx|Quillfetch document)";
    if (const std::wstring problem = tav::ExtensionProblem(tav::Utf8ToWide(extension)); !problem.empty())
        return name + " \"" + extension + "\" " + tav::WideToUtf8(problem);
    // Only the part before the bar is compared, so one extension with two different descriptions
    // is still given twice.
    for (const auto& other : s.FileTypes)
        if (!other.empty() && Lower(other.substr(0, other.find('|'))) == Lower(extension))
            return name + " \"" + extension + "\" is given twice";
    s.FileTypes[index] = value;
    return {};
}

// Makes the checks common to all kinds, then those of the kind. Cases that store the value
// themselves return; those that break leave it to the list of names at the end.
std::string Apply(const Key& key, const std::string& value, PackageSettings& s) {
    if (HasControl(value)) return "a control character in the value of " + std::string(key.Name);
    if (key.Required && value.empty()) return std::string(key.Name) + " is empty";
    const std::string name = key.Name;
    switch (key.Type) {
    case Kind::AppName:
        if (value.empty()) break;  // an optional name left empty takes its default
        if (const std::wstring problem = tav::AppNameProblem(tav::Utf8ToWide(value)); !problem.empty())
            return name + " \"" + value + "\" " + tav::WideToUtf8(problem);
        break;
    case Kind::FileName:
        if (const std::string problem = WindowsNameProblem(value); !problem.empty())
            return name + " \"" + value + "\" " + problem;
        break;
    case Kind::Version:
        if (!ParseVersion(value, s.Version))
            return "VERSION \"" + value + "\" is not a version (one to four whole numbers with dots, e.g. 1.2.0)";
        return {};
    case Kind::Support:
        // CanonicalPackageIni uses these numbers as an index into its own list of words, so both
        // must keep the same order.
        if (value == "Both") s.InstallSupport = 0;
        else if (value == "AllUser") s.InstallSupport = 1;
        else if (value == "ThisUser") s.InstallSupport = 2;
        else return "INSTALL_SUPPORT \"" + value + "\" is not Both, AllUser or ThisUser";
        return {};
    case Kind::Switch: {
        // ON and OFF may be written in any case, unlike the keys and the words of INSTALL_SUPPORT,
        // which must match exactly.
        const std::string u = Upper(value);
        if (u != "ON" && u != "OFF") return name + " \"" + value + "\" is not ON or OFF";
        const bool on = u == "ON";
        if (name == "ENABLE_UNINSTALLER") s.EnableUninstaller = on;
        else if (name == "ADD_RECORD_TO_REGISTRY") s.AddRecordToRegistry = on;
        else if (name == "ALLOW_CUSTOM_PATH") s.AllowCustomPath = on;
        else if (name == "ALLOW_OPTIONS") s.AllowOptions = on;
        else if (name == "ALLOW_EXTENSIONS") s.AllowExtensions = on;
        else if (name == "ALLOW_CREATE_SHORTCUT") s.AllowCreateShortcut = on;
        else if (name == "HAS_EULA") s.HasEula = on;
        return {};
    }
    case Kind::Part: return ApplyPartKey(name, value, s);
    case Kind::FileType:
    case Kind::Protocol:
    case Kind::PathFolder: return ApplyRegistration(key, value, s);
    case Kind::Text: break;
    }
    if (name == "COMPRESSION") {
        // Any case is accepted and one lower-case spelling stored, so later code can compare it
        // directly. An empty value is refused: to get the default, the key has to be left out.
        const std::string u = Upper(value);
        if (u != "LZMA" && u != "ZSTD-SOLID" && u != "ZSTD" && u != "DEFLATE")
            return "COMPRESSION \"" + value + "\" is not lzma, zstd-solid, zstd or deflate";
        s.Compression = u == "LZMA" ? "lzma" : u == "ZSTD-SOLID" ? "zstd-solid" : u == "ZSTD" ? "zstd" : "deflate";
    }
    // The tests for OPTION and EXTENSION look only at the beginning of the name. That is enough
    // because keys such as OPTION1_FOLDER are of Kind::Part and have returned above. The digit
    // gives the slot: OPTION2 has '2' at 6 and goes to slot 1.
    if (name == "APP_NAME") s.AppName = value;
    else if (name == "APP_FULL_NAME") s.AppFullName = value;
    else if (name == "PUBLISHER") s.Publisher = value;
    else if (name == "HELP_LINK") s.HelpLink = value;
    else if (name == "UPDATE_LINK") s.UpdateLink = value;
    else if (name == "SUPPORT_LINK") s.SupportLink = value;
    else if (name == "EXECUTABLE") s.Executable = value;
    else if (name == "SHORT_DESCRIPTION") s.ShortDescription = value;
    else if (name == "APP_ID") s.AppId = value;
    else if (name == "PUBLISHER_FOLDER") s.PublisherFolder = value;
    else if (name == "COPYRIGHT") s.Copyright = value;
    else if (name == "LANGUAGES") return ParseLanguages(value, s.Languages);
    else if (name.compare(0, 6, "OPTION") == 0) s.Options[static_cast<size_t>(name[6] - '1')] = value;
    else if (name.compare(0, 9, "EXTENSION") == 0) s.Extensions[static_cast<size_t>(name[9] - '1')] = value;
    return {};
}

// The optional names' defaults, then the paths the install makes of all names.
std::string ResolveNames(PackageSettings& s) {
    // An absent APP_ID and an empty one are the same here. This has to wait for the end of the
    // file, as APP_NAME may stand below APP_ID.
    if (s.AppId.empty()) s.AppId = s.AppName;
    if (s.PublisherFolder.empty()) {
        s.PublisherFolder = tav::WideToUtf8(tav::FolderSafeName(tav::Utf8ToWide(s.Publisher)));
        if (s.PublisherFolder.empty())
            return "PUBLISHER \"" + s.Publisher + "\" gives no folder name the programs can hold: set PUBLISHER_FOLDER";
    }
    // The uninstaller takes a data folder outside the maker's folder only when the record names it.
    if (!s.AddRecordToRegistry && Upper(s.PublisherFolder) != "TAVRENSOFTWARE")
        return "PUBLISHER_FOLDER \"" + s.PublisherFolder +
               "\" needs ADD_RECORD_TO_REGISTRY=ON (the uninstaller removes a data folder outside TavrenSoftware "
               "only when the uninstall record names its folder)";
    // Built only now, when the defaults are filled in, because the paths are made of all five
    // names together.
    const tav::TPackageNames names{tav::Utf8ToWide(s.AppName), tav::Utf8ToWide(s.AppId), tav::Utf8ToWide(s.AppFullName),
                                   tav::Utf8ToWide(s.PublisherFolder), tav::Utf8ToWide(s.Executable)};
    return tav::WideToUtf8(tav::PackagePathProblem(names));
}

} // namespace

// The result is a phrase that callers put behind the name, such as "is empty"; an empty result
// means that the name can be used.
std::string WindowsNameProblem(const std::string& v) {
    for (char c : v)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "holds a control character";
    if (const size_t at = v.find_first_of("\\/:*?\"<>|"); at != std::string::npos)
        return std::string("holds a character Windows forbids in names (") + v[at] + ")";
    if (v.empty()) return "is empty";
    if (v.back() == '.' || v.back() == ' ') return "ends with a dot or a space";
    // The part before the first dot decides, without spaces at its end: "con.txt" gives CON and
    // "NUL .log" gives NUL, both device names in spite of the extension.
    std::string base = Upper(v.substr(0, v.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static const char* devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    bool device = false;
    for (const char* d : devices) device = device || base == d;
    // Exactly four characters: COM1 and LPT9 are devices, COM10 is not.
    if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '0' &&
        base[3] <= '9')
        device = true;
    return device ? "is a device name on Windows" : "";
}

// Settings start from their defaults, so nothing of an earlier package stays. After a false result
// they may be partly filled and only `error` counts.
bool ParsePackageIni(const std::string& input, PackageSettings& settings, std::string& error) {
    settings = PackageSettings{};
    std::string text = input;
    // Some editors put this mark at the start; left in, it would become part of the first line and
    // spoil its key.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (!ValidUtf8(text)) {
        error = "the file is not UTF-8 text";
        return false;
    }
    // Key to the line that set it. Captions are entered under their full name, so OPTION1.de and
    // OPTION1.fr do not clash.
    std::map<std::string, int> seen;
    size_t start = 0;
    // Empty lines and comments are counted too, so the number in a message is the one an editor
    // shows. A line break at the end of the text gives one more empty line, which is skipped.
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = Trim(text.substr(start, end - start));
        start = end + 1;
        // Only a # at the start of a line makes a comment; further on it belongs to the value.
        if (raw.empty() || raw[0] == '#') continue;
        // The first equals sign divides, so a link may hold others in its query.
        const size_t eq = raw.find('=');
        const std::string at = std::to_string(line) + ": ";
        if (eq == std::string::npos) {
            error = at + "not a KEY=VALUE line";
            return false;
        }
        const std::string keyName = Trim(raw.substr(0, eq));
        std::string value = Trim(raw.substr(eq + 1));
        // Takes off one outer pair of quotes, which lets a value begin or end with spaces. Quotes
        // inside stay, and the size test keeps a single quote from being taken for a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const Key* key = nullptr;
        for (const Key& k : kKeys)
            if (keyName == k.Name) key = &k;
        std::string code;
        // Tried only when the table has no such key, since plain keys hold no dot.
        const Key* caption = key ? nullptr : CaptionKey(keyName, code);
        if (caption) {
            if (seen.count(keyName)) {
                error = at + keyName + " is set twice (first on line " + std::to_string(seen[keyName]) + ")";
                return false;
            }
            seen[keyName] = line;
            if (HasControl(value)) {
                error = at + "a control character in the value of " + keyName;
                return false;
            }
            const std::string base = caption->Name;
            // The first letter is enough to tell OPTION from EXTENSION. The brackets create the
            // entry of the language even for an empty caption, so the language check below sees it
            // as well.
            auto& captions = base[0] == 'O' ? settings.LocalOptions[code] : settings.LocalExtensions[code];
            captions[static_cast<size_t>(base.back() - '1')] = value;
            continue;
        }
        if (!key) {
            error = at + "unknown key \"" + keyName + "\"";
            return false;
        }
        if (seen.count(keyName)) {
            error = at + keyName + " is set twice (first on line " + std::to_string(seen[keyName]) + ")";
            return false;
        }
        seen[keyName] = line;
        if (const std::string problem = Apply(*key, value, settings); !problem.empty()) {
            error = at + problem;
            return false;
        }
    }
    // Apply sees only the keys that are in the file, so absent ones must be found here. No line
    // belongs to them, and the message carries no number.
    for (const Key& k : kKeys)
        if (k.Required && !seen.count(k.Name)) {
            error = std::string("missing key ") + k.Name;
            return false;
        }
    // A caption in a language the package does not offer would never show.
    const auto offered = [&](const std::string& code) {
        // No LANGUAGES key means that captions in any known language are accepted.
        return settings.Languages.empty() ||
               std::find(settings.Languages.begin(), settings.Languages.end(), code) != settings.Languages.end();
    };
    // Follows the loop because LANGUAGES may stand below the captions it has to cover.
    for (const auto* local : {&settings.LocalOptions, &settings.LocalExtensions})
        for (const auto& [code, captions] : *local)
            if (!offered(code)) {
                error = "captions in " + code + ", which LANGUAGES does not name";
                return false;
            }
    error = ResolveNames(settings);
    return error.empty();
}

// Order and spelling do not depend on how package.ini was written. Expects settings that
// ParsePackageIni has accepted, with the names already resolved.
std::string CanonicalPackageIni(const PackageSettings& s) {
    auto sw = [](bool on) { return on ? "ON" : "OFF"; };
    static const char* support[] = {"Both", "AllUser", "ThisUser"};
    std::string out;
    // Every value is put in quotes, so spaces at its ends survive; quotes inside need no escape,
    // because the parser removes only the outer pair.
    auto add = [&out](const char* key, const std::string& value) { out += std::string(key) + "=\"" + value + "\"\n"; };
    add("APP_NAME", s.AppName);
    add("APP_FULL_NAME", s.AppFullName);
    add("APP_ID", s.AppId);
    add("PUBLISHER_FOLDER", s.PublisherFolder);
    add("PUBLISHER", s.Publisher);
    // All four numbers are written, so 1.2 in the package becomes 1.2.0.0.
    add("VERSION", std::to_string(s.Version[0]) + "." + std::to_string(s.Version[1]) + "." +
                       std::to_string(s.Version[2]) + "." + std::to_string(s.Version[3]));
    add("HELP_LINK", s.HelpLink);
    add("UPDATE_LINK", s.UpdateLink);
    add("SUPPORT_LINK", s.SupportLink);
    add("EXECUTABLE", s.Executable);
    add("INSTALL_SUPPORT", support[s.InstallSupport]);
    add("ENABLE_UNINSTALLER", sw(s.EnableUninstaller));
    add("ADD_RECORD_TO_REGISTRY", sw(s.AddRecordToRegistry));
    add("ALLOW_CUSTOM_PATH", sw(s.AllowCustomPath));
    add("ALLOW_OPTIONS", sw(s.AllowOptions));
    add("ALLOW_EXTENSIONS", sw(s.AllowExtensions));
    add("ALLOW_CREATE_SHORTCUT", sw(s.AllowCreateShortcut));
    add("HAS_EULA", sw(s.HasEula));
    // Empty captions are written too; the keys count from 1, the slots from 0.
    for (size_t i = 0; i < 3; ++i) add(("OPTION" + std::to_string(i + 1)).c_str(), s.Options[i]);
    for (size_t i = 0; i < 3; ++i) add(("EXTENSION" + std::to_string(i + 1)).c_str(), s.Extensions[i]);
    // Only a package that names them carries these: every other one keeps its bytes.
    if (!s.Languages.empty()) {
        std::string codes;
        for (const std::string& c : s.Languages) codes += (codes.empty() ? "" : ",") + c;
        add("LANGUAGES", codes);
    }
    // Unlike the plain captions, empty ones are left out here. The names come out as they are
    // read, such as OPTION2.de.
    for (const auto& [prefix, local] : {std::pair{"OPTION", &s.LocalOptions}, std::pair{"EXTENSION", &s.LocalExtensions}})
        for (const auto& [code, captions] : *local)
            for (size_t i = 0; i < 3; ++i)
                if (!captions[i].empty()) add((prefix + std::to_string(i + 1) + "." + code).c_str(), captions[i]);
    out += CanonicalPartKeys(s);
    // All five slots are written, used or not, and an empty one reads back as no registration.
    for (size_t i = 0; i < 5; ++i) add(("FILE_TYPE" + std::to_string(i + 1)).c_str(), s.FileTypes[i]);
    for (size_t i = 0; i < 5; ++i) add(("PROTOCOL" + std::to_string(i + 1)).c_str(), s.Protocols[i]);
    add("ADD_TO_PATH", s.AddToPath);
    return out;
}

} // namespace tav::pack
