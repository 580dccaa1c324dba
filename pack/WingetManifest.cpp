/*
 * Builds the three YAML texts of a winget manifest in memory and writes them to a folder as a
 * separate step. MakeWingetManifest derives the identifier, checks the address and the short
 * description, and then fills one Yaml builder for each file, with AddInstaller adding an entry
 * per supported scope. Identifier and version are worked out once and repeated in all three texts,
 * so that they agree. WriteWingetManifest names the files after the identifier and does not look
 * at errors itself, so it should get only a result that came with an empty `error`.
 */
#include "pack/WingetManifest.h"

#include <fstream>
#include <string_view>

#include "pack/PackageParts.h"
#include "shared/ProgramEnd.h"
#include "utilities/PathUtf8.h"

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifestVersion = "1.10.0";
constexpr size_t kMaxIdentifierPart = 32;

// The byte is compared unsigned, because a plain char may be negative for the bytes of UTF-8
// letters, which would then be dropped as control characters. The dot goes as well, since it
// separates the identifier's parts: "Acme Inc." becomes "AcmeInc".
bool Dropped(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || std::string_view("\\/:*?\"<>|.").find(c) != std::string_view::npos;
}

// Code points, as winget counts the part's length.
size_t Characters(const std::string& text) {
    size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is C3 A9 and counts
    // as one.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Only `text` is folded, and only its ASCII letters, so the result does not depend on the locale;
// a prefix with a capital letter would never match it.
bool StartsWithNoCase(const std::string& text, const std::string& lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}

// 8 and 7 are the lengths of the two prefixes, so a bare scheme with nothing behind it is no link.
bool WebLink(const std::string& link) {
    return (StartsWithNoCase(link, "https://") && link.size() > 8) || (StartsWithNoCase(link, "http://") && link.size() > 7);
}

// The site a link lies on: its scheme and host.
std::string SiteOf(const std::string& link) {
    // Needs a link that WebLink has accepted, as the result of find is used untested. The search
    // for the next slash starts behind "://", so the scheme's own slashes do not end the site.
    const size_t host = link.find("://") + 3;
    const size_t end = link.find('/', host);
    return (end == std::string::npos ? link : link.substr(0, end)) + "/";
}

// Collects a file's text line by line; the calls return the object so that they can be chained.
// The caller passes the indentation, including the "- " that opens a list item. Value quotes its
// text, Number leaves it bare so that it reads as a number, and Line adds the text unescaped, so
// it suits only fixed or already quoted text.
class Yaml {
public:
    explicit Yaml(const char* type) {
        // The schema's version and the ManifestVersion that End writes come from the same constant
        // and so cannot drift apart.
        text_ = std::string("# yaml-language-server: $schema=https://aka.ms/winget-manifest.") + type + "." +
                kManifestVersion + ".schema.json\n\n";
    }
    Yaml& Value(const std::string& indent, const char* key, const std::string& value) {
        text_ += indent + key + ": " + YamlQuoted(value) + "\n";
        return *this;
    }
    Yaml& Number(const std::string& indent, const char* key, int value) {
        text_ += indent + key + ": " + std::to_string(value) + "\n";
        return *this;
    }
    Yaml& Line(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    Yaml& End(const char* type) {
        Value("", "ManifestType", type);
        Value("", "ManifestVersion", kManifestVersion);
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Pairs an exit status of the installer with the ReturnResponse that AddInstaller writes for it.
struct ReturnCode {
    int Status;
    const char* Response;
};

// The statuses the installer gives that a package manager can act on, by winget's names.
constexpr ReturnCode kReturnCodes[] = {
    {tav::shared::kStatusAnotherInstallRunning, "installInProgress"},
    {tav::shared::kStatusNewerVersionInstalled, "downgrade"},
    {tav::shared::kStatusCancelledByUser, "cancelledByUser"},
    {tav::shared::kStatusApplicationInUse, "packageInUse"},
    {tav::shared::kStatusDiskFull, "diskFull"},
    {tav::shared::kStatusSystemNotSupported, "systemNotSupported"},
    {2, "invalidParameter"},
};

// Changes only a to f, which is enough for the hex digits it is given.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Adds one item to the Installers list. The "- " before Architecture opens the item and the two
// spaces of `in` keep the later keys inside it, so Architecture has to stay first.
void AddInstaller(Yaml& y, const PackageSettings& s, const WingetRequest& request, bool machine, bool bothScopes) {
    y.Value("- ", "Architecture", "x64");
    const std::string in = "  ";
    y.Value(in, "Scope", machine ? "machine" : "user");
    y.Value(in, "InstallerUrl", request.Url);
    y.Value(in, "InstallerSha256", Upper(request.Sha256Hex));
    y.Value(in, "InstallerType", "exe");
    // winget then offers the package only where the installer would not refuse it.
    if (s.MinWindows[0] || s.MinWindows[1] || s.MinWindows[2]) y.Value(in, "MinimumOSVersion", MinWindowsText(s) + ".0");
    y.Line(in + "InstallModes:");
    for (const char* mode : {"interactive", "silent", "silentWithProgress"}) y.Line(in + "- " + YamlQuoted(mode));
    y.Line(in + "InstallerSwitches:");
    // The installer has no progress-only mode: its silent run is the quietest it offers.
    y.Value(in + "  ", "Silent", "-silent").Value(in + "  ", "SilentWithProgress", "-silent");
    y.Value(in + "  ", "InstallLocation", "-installpath \"<INSTALLPATH>\"");
    y.Value(in + "  ", "Log", "-log \"<LOGPATH>\"");
    // With two entries for the same installer file, a switch must tell it which scope was chosen;
    // a package with a single scope gets none.
    if (bothScopes) y.Value(in + "  ", "Custom", machine ? "-alluser" : "-user");
    y.Line(in + "ExpectedReturnCodes:");
    for (const ReturnCode& code : kReturnCodes)
        y.Number(in + "- ", "InstallerReturnCode", code.Status).Value(in + "  ", "ReturnResponse", code.Response);
    y.Value(in, "UpgradeBehavior", "install");
    // Started without rights for an all-users install, the installer restarts itself elevated.
    if (machine) y.Value(in, "ElevationRequirement", "elevatesSelf");
    // The record key the installer writes is the identity.
    y.Value(in, "ProductCode", s.AppId);
    y.Line(in + "AppsAndFeaturesEntries:");
    y.Value(in + "- ", "DisplayName", s.AppFullName);
    y.Value(in + "  ", "Publisher", s.Publisher);
    y.Value(in + "  ", "DisplayVersion", WingetVersion(s.Version));
    y.Value(in + "  ", "ProductCode", s.AppId);
}

} // namespace

// `error` is cleared on each call and then decides the result. A part that is too long is refused,
// not cut: 32 characters pass and 33 fail.
std::string WingetIdentifierPart(const std::string& value, const char* key, std::string& error) {
    std::string part;
    for (char c : value)
        if (!Dropped(c)) part += c;
    error.clear();
    if (part.empty())
        error = std::string(key) + " \"" + value + "\" leaves nothing for the winget identifier";
    else if (Characters(part) > kMaxIdentifierPart)
        error = std::string(key) + " \"" + value + "\" gives \"" + part + "\", longer than the " +
                std::to_string(kMaxIdentifierPart) + " characters of a winget identifier's part";
    return error.empty() ? part : std::string();
}

std::string WingetIdentifier(const PackageSettings& settings, std::string& error) {
    const std::string publisher = WingetIdentifierPart(settings.Publisher, "PUBLISHER", error);
    // Returns at once because the next call clears `error` and would lose the reason.
    if (publisher.empty()) return {};
    const std::string name = WingetIdentifierPart(settings.AppName, "APP_NAME", error);
    return name.empty() ? std::string() : publisher + "." + name;
}

std::string WingetVersion(const uint32_t v[4]) {
    std::string text = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]);
    return v[3] != 0 ? text + "." + std::to_string(v[3]) : text;
}

std::string YamlQuoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes of UTF-8 letters do not pass for control characters and c >> 4
        // stays within the 16 hex digits below.
        const auto c = static_cast<unsigned char>(text[i]);
        // U+0085, U+2028 and U+2029 are line breaks to a YAML reader, even inside quotes.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            out += "\\N";
            // The second byte has been used up with the first; without this step it would be
            // copied as a stray byte. The three-byte case below skips two for the same reason.
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\L" : "\\P";
            i += 2;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Written as two hex digits, so a line feed becomes \x0A and the value stays on one
            // line.
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string WingetUrlProblem(const std::string& url) {
    if (!StartsWithNoCase(url, "https://") || url.size() <= 8)
        return "--url \"" + url + "\" is not an https:// address (winget downloads installers over https only)";
    // Bytes above 0x7F pass, so an address with UTF-8 letters is not refused here.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return "--url \"" + url + "\" holds a space or a control character";
    return {};
}

// After a failure the identifier may already be set while the texts are still empty, so callers
// must go by `error`, not by the identifier.
WingetFiles MakeWingetManifest(const PackageSettings& s, const WingetRequest& request, std::string& error) {
    WingetFiles files;
    files.Identifier = WingetIdentifier(s, error);
    if (files.Identifier.empty()) return files;
    if (error = WingetUrlProblem(request.Url); !error.empty()) return files;
    if (s.ShortDescription.empty()) {
        error = "SHORT_DESCRIPTION is needed for a winget manifest (one line about the application)";
        return files;
    }
    const std::string version = WingetVersion(s.Version);

    Yaml v("version");
    v.Value("", "PackageIdentifier", files.Identifier).Value("", "PackageVersion", version);
    v.Value("", "DefaultLocale", "en-US").End("version");
    files.Version = v.Text();

    Yaml i("installer");
    i.Value("", "PackageIdentifier", files.Identifier).Value("", "PackageVersion", version);
    i.Line("Installers:");
    // InstallSupport 0 gives both entries, the user's first, each with its scope switch; 1 gives
    // only the machine entry and 2 only the user entry.
    if (s.InstallSupport != 1) AddInstaller(i, s, request, false, s.InstallSupport == 0);
    if (s.InstallSupport != 2) AddInstaller(i, s, request, true, s.InstallSupport == 0);
    i.End("installer");
    files.Installer = i.Text();

    Yaml l("defaultLocale");
    l.Value("", "PackageIdentifier", files.Identifier).Value("", "PackageVersion", version);
    l.Value("", "PackageLocale", "en-US").Value("", "Publisher", s.Publisher);
    // HELP_LINK is the record's URLInfoAbout (about the application), SUPPORT_LINK its HelpLink.
    const std::string about = WebLink(s.HelpLink) ? s.HelpLink : WebLink(s.UpdateLink) ? s.UpdateLink : "";
    // The support link serves only as a last source for the publisher's site; it never becomes the
    // PackageUrl, which needs `about`.
    const std::string anyLink = !about.empty() ? about : WebLink(s.SupportLink) ? s.SupportLink : "";
    if (!anyLink.empty()) l.Value("", "PublisherUrl", SiteOf(anyLink));
    if (WebLink(s.SupportLink)) l.Value("", "PublisherSupportUrl", s.SupportLink);
    l.Value("", "PackageName", s.AppFullName);
    if (!about.empty()) l.Value("", "PackageUrl", about);
    // The package format names no licence; its licence text is the publisher's own terms.
    l.Value("", "License", "Proprietary");
    l.Value("", "ShortDescription", s.ShortDescription);
    l.End("defaultLocale");
    files.Locale = l.Text();
    return files;
}

std::string WriteWingetManifest(const WingetFiles& files, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The error of create_directories is not looked at; what counts is that the folder is there
    // now, whether just made or there before.
    if (!fs::is_directory(folder, ec)) return PathToUtf8(folder) + ": the manifest's folder cannot be made";
    const std::pair<std::string, const std::string*> named[] = {
        {files.Identifier + ".yaml", &files.Version},
        {files.Identifier + ".installer.yaml", &files.Installer},
        {files.Identifier + ".locale.en-US.yaml", &files.Locale},
    };
    for (const auto& [name, text] : named) {
        // The identifier is UTF-8 and may hold letters beyond ASCII, so the name is passed to the
        // path as such.
        const fs::path file = folder / fs::path(std::u8string(name.begin(), name.end()));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text->data(), static_cast<std::streamsize>(text->size()));
        out.close();
        // The first failure ends the loop, and files written before it stay in the folder.
        if (!out) return PathToUtf8(file) + ": cannot be written";
    }
    return {};
}

} // namespace tav::pack
