// tavpack PACKAGE_DIR [-o OUTPUT.exe] [--sign PFX --password-file FILE [--timestamp URL]] [--winget OUTDIR --url URL]
#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "pack/Packer.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: tavpack PACKAGE_DIR [-o OUTPUT.exe] [--sign PFX --password-file FILE [--timestamp URL]] [--winget OUTDIR --url URL]\n"
    "\n"
    "Turns a package folder (package.ini, payload/, optional logo.png, license.txt, cover.png)\n"
    "into an installer. Without -o it is <APP_NAME>Setup.exe in the current folder.\n"
    "--sign signs the uninstaller and then the installer (Authenticode, SHA-256) with the\n"
    "certificate in the PKCS#12 file PFX; its password is the first line of FILE. The signature\n"
    "names APP_FULL_NAME and HELP_LINK. --timestamp has it countersigned by the RFC 3161 server\n"
    "at URL, so that it stays valid after the certificate expires. The signing time is\n"
    "SOURCE_DATE_EPOCH when set, else the newest modification time of the package's files:\n"
    "the same folder signed again gives the same bytes (without --timestamp).\n"
    "--winget writes the three files of a winget manifest for the installer into OUTDIR;\n"
    "URL is the https:// address the installer will be downloaded from.\n"
    "\n"
    "For the project's own build: --stub SETUP.exe and --uninstaller UNINSTALL.exe replace the\n"
    "programs beside tavpack; --payload-archive ZIP packs a ready archive as it is instead of\n"
    "payload/ (tests of the installer's own archive checks).\n";

// Where tavpack itself lies: the stub and the uninstaller are beside it.
fs::path OwnFolder(const char* argv0) {
#ifdef _WIN32
    (void)argv0;
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    return fs::path(std::wstring(self, n)).parent_path();
#else
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::absolute(argv0).parent_path() : self.parent_path();
#endif
}

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::u8string u = fs::path(wargv[i]).u8string();
        args.emplace_back(u.begin(), u.end());
    }
    SetConsoleOutputCP(CP_UTF8);
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
#endif
    std::setlocale(LC_CTYPE, "C.UTF-8");
    tav::pack::PackRequest request;
    const fs::path own = OwnFolder(args[0].c_str());
    request.Stub = own / "Setup.exe";
    request.Uninstaller = own / "Uninstall.exe";
    std::optional<fs::path> pfx, passwordFile;
    bool url = false;
    auto fail = [](const std::string& text) {
        std::cerr << "tavpack: " << text << "\n" << kUsage;
        return 2;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](fs::path& into) {
            if (i + 1 >= args.size()) return false;
            into = FromUtf8(args[++i]);
            return true;
        };
        fs::path p;
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a == "-o") {
            if (!value(request.Output)) return fail("-o needs a file name");
        } else if (a == "--sign") {
            if (!value(p)) return fail("--sign needs a PKCS#12 file");
            pfx = p;
        } else if (a == "--password-file") {
            if (!value(p)) return fail("--password-file needs a file");
            passwordFile = p;
        } else if (a == "--timestamp") {
            if (i + 1 >= args.size()) return fail("--timestamp needs an address");
            request.TimestampUrl = args[++i];
        } else if (a == "--winget") {
            if (!value(p)) return fail("--winget needs a folder");
            request.WingetFolder = p;
        } else if (a == "--url") {
            if (i + 1 >= args.size()) return fail("--url needs an address");
            request.WingetUrl = args[++i];
            url = true;
        } else if (a == "--stub") {
            if (!value(request.Stub)) return fail("--stub needs a file");
        } else if (a == "--uninstaller") {
            if (!value(request.Uninstaller)) return fail("--uninstaller needs a file");
        } else if (a == "--payload-archive") {
            if (!value(p)) return fail("--payload-archive needs a file");
            request.PayloadArchive = p;
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option " + a);
        } else if (request.Package.empty()) {
            request.Package = FromUtf8(a);
        } else {
            return fail("one package folder only (" + a + ")");
        }
    }
    if (request.Package.empty()) return fail("no package folder given");
    if (pfx.has_value() != passwordFile.has_value()) return fail("--sign and --password-file go together");
    if (!request.TimestampUrl.empty() && !pfx) return fail("--timestamp goes with --sign");
    if (request.WingetFolder.has_value() != url) return fail("--winget and --url go together");
    if (pfx) request.Key = tav::pack::SigningKey{fs::absolute(*pfx), fs::absolute(*passwordFile)};
    return tav::pack::Pack(request);
}
