/*
 * Builds a single installer executable from a package folder, and on request signs it and writes a
 * winget manifest for it. Pack first checks the package, resources, programs and output folder,
 * then prepares the stub and uninstaller, lets WriteInstaller join them with the package's parts,
 * and finally renames the result into place. The work happens in temporary files beside the
 * output, which are removed on success and on the failures Pack catches. Helpers report trouble by
 * throwing Failure, which Pack turns into a message and an exit code. The order matters: program
 * resources go in before anything is appended, and signing comes after the last change to a file's
 * contents.
 */
#include "pack/Packer.h"

#include "pack/PackageLanguages.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "pack/PackageBlock.h"
#include "pack/PackageCheck.h"
#include "pack/PayloadZip.h"
#include "pack/ProgramResources.h"
#include "pack/Sha256.h"
#include "pack/UninstallerBlock.h"
#include "pack/WingetManifest.h"
#include "utilities/PathUtf8.h"
#include "zip/ZstdFile.h"

#ifdef _WIN32
#include <io.h>
// The Windows runtime spells these with an underscore; the macros let Progress use the POSIX names
// on both platforms.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace tav::pack {

namespace fs = std::filesystem;

namespace {

// Carries a message ready to be shown. Pack catches it, removes the temporary files and returns 1.
struct Failure {
    std::string Text;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The result is null when the file cannot be opened, which callers must test; unique_ptr does not
// call fclose on a null pointer.
File Open(const fs::path& p, const char* mode) {
#ifdef _WIN32
    // Windows needs the wide call for paths outside the current code page. Widening the mode one
    // character at a time works because modes are plain ASCII.
    const std::wstring m(mode, mode + std::char_traits<char>::length(mode));
    return File(_wfopen(p.c_str(), m.c_str()), std::fclose);
#else
    return File(std::fopen(p.c_str(), mode), std::fclose);
#endif
}

// Appends at the current position of `out`, in chunks of 1 MiB, and leaves in `length` the number
// of bytes actually copied rather than a size asked for beforehand.
void CopyInto(std::FILE* out, const fs::path& from, uint64_t& length) {
    File in = Open(from, "rb");
    if (!in) throw Failure{PathToUtf8(from) + ": cannot be read"};
    std::vector<char> buffer(1 << 20);
    length = 0;
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0; length += got)
        if (std::fwrite(buffer.data(), 1, got, out) != got) throw Failure{"the output cannot be written"};
    // fread returns 0 both at the end and on an error; without this test a file that failed
    // halfway would be packed cut short.
    if (std::ferror(in.get())) throw Failure{PathToUtf8(from) + ": cannot be read"};
}

// Reads through a handle of its own, so whatever was written to the file must have been flushed
// first. Exactly `length` bytes must be there: a short read is a failure, not an early end.
void HashRange(const fs::path& file, uint64_t from, uint64_t length, Sha256& digest) {
    File in = Open(file, "rb");
    if (!in || !Seek(in.get(), from)) throw Failure{PathToUtf8(file) + ": cannot be read back"};
    std::vector<char> buffer(1 << 20);
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(length, buffer.size()));
        if (std::fread(buffer.data(), 1, want, in.get()) != want) throw Failure{PathToUtf8(file) + ": cannot be read back"};
        digest.Update(buffer.data(), want);
        length -= want;
    }
}

// Counts 1024 * 1024 bytes to the megabyte: 1572864 bytes give "1.5 MB".
std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// One line that grows on a terminal; in a log, a line at each quarter.
class Progress {
public:
    explicit Progress(uint64_t total) : total_(total), terminal_(isatty(fileno(stdout)) != 0) {}
    void operator()(uint64_t done) {
        // An empty payload counts as finished, which also avoids dividing by zero.
        const int percent = total_ ? static_cast<int>(done * 100 / total_) : 100;
        // Called far more often than the number changes, so a repeated percentage prints nothing.
        // `shown_` starts at -1 to let 0% through.
        if (percent == shown_ || (!terminal_ && percent % 25 != 0 && percent != 100)) return;
        shown_ = percent;
        std::cout << (terminal_ ? "\r" : "") << "Packing the payload: " << percent << "% (" << Megabytes(done)
                  << " of " << Megabytes(total_) << ")" << (terminal_ ? "" : "\n") << std::flush;
    }
    // Reports the full total in case the last call fell short of it; if 100% is already shown,
    // only the line break is added on a terminal.
    void Done() {
        (*this)(total_);
        if (terminal_) std::cout << "\n";
    }

private:
    uint64_t total_;
    bool terminal_;
    int shown_ = -1;
};

// Stub, then the parts, then the block's tail, into `partial`.
void WriteInstaller(const PackRequest& request, const CheckedPackage& package, const fs::path& stub,
                    const fs::path& uninstaller, const fs::path& partial) {
    File out = Open(partial, "wb");
    if (!out) throw Failure{PathToUtf8(partial) + ": cannot be written"};
    uint64_t stubLength = 0;
    CopyInto(out.get(), stub, stubLength);
    std::vector<PackagePart> parts;
    // Notes where the part begins, lets `write` append the bytes and set the length, then lists
    // it. Offsets count from the end of the stub: with a configuration of 300 bytes, that part has
    // offset 0 and the next one 300.
    auto part = [&](const char* tag, const auto& write) {
        PackagePart p{tag, Tell(out.get()) - stubLength, 0};
        write(p.Length);
        parts.push_back(p);
    };
    const std::string config = CanonicalPackageIni(package.Settings);
    part(kPartConfig, [&](uint64_t& n) {
        if (std::fwrite(config.data(), 1, config.size(), out.get()) != config.size())
            throw Failure{"the output cannot be written"};
        n = config.size();
    });
    // A logo, licence or cover the package lacks gets no entry at all, rather than one of length
    // 0.
    if (package.Logo) part(kPartLogo, [&](uint64_t& n) { CopyInto(out.get(), *package.Logo, n); });
    if (package.License) part(kPartLicense, [&](uint64_t& n) { CopyInto(out.get(), *package.License, n); });
    for (const auto& [language, file] : package.Licenses) {
        const std::string tag = LicensePartTag(language);
        part(tag.c_str(), [&](uint64_t& n) { CopyInto(out.get(), file, n); });
    }
    if (package.Cover) part(kPartCover, [&](uint64_t& n) { CopyInto(out.get(), *package.Cover, n); });
    part(kPartUninstaller, [&](uint64_t& n) {
        // Compressed against the stub, whose code it shares for the most part.
        std::ifstream stubFile(stub, std::ios::binary);
        const std::string program((std::istreambuf_iterator<char>(stubFile)), std::istreambuf_iterator<char>());
        // A stream that fails to open or stops early just yields fewer bytes, so the size is
        // compared with what was copied into the output. The prefix has to be the same stub.
        if (program.size() != stubLength) throw Failure{PathToUtf8(stub) + ": cannot be read back"};
        if (std::string why = WriteCompressedFile(out.get(), uninstaller, n, tav::ZstdFilePrefix(program)); !why.empty())
            throw Failure{why};
    });
    part(kPartProgram, [&](uint64_t& n) {
        // A ready archive is copied byte for byte, so the package's compression setting and part
        // folders play no role in writing it. The return leaves only this lambda; `part` still
        // records the length.
        if (request.PayloadArchive) {
            std::cout << "Payload: the archive " << PathToUtf8(*request.PayloadArchive) << ", as it is\n";
            CopyInto(out.get(), *request.PayloadArchive, n);
            return;
        }
        Progress progress(package.PayloadBytes);
        const std::string& method = package.Settings.Compression;
        // The folder names of the optional parts, options first, handed to the archive writer.
        // This vector hides the outer `parts`, the list of what has been written so far. Unset
        // folders stay in it as empty strings.
        std::vector<std::string> parts(package.Settings.OptionFolders.begin(), package.Settings.OptionFolders.end());
        parts.insert(parts.end(), package.Settings.ExtensionFolders.begin(), package.Settings.ExtensionFolders.end());
        // std::ref keeps a single Progress object in use, so the percentage last shown survives
        // from call to call. A method other than the three named here, "lzma" included, gives
        // solid LZMA.
        const std::string why = WritePayloadZip(out.get(), package.Payload, std::ref(progress), n,
                                                method == "deflate"      ? kMethodDeflate
                                                : method == "zstd"       ? kMethodZstd
                                                : method == "zstd-solid" ? kMethodSolidZstd
                                                                         : kMethodSolidLzma,
                                                parts);
        if (!why.empty()) throw Failure{why};
        progress.Done();
    });
    const uint64_t partsLength = Tell(out.get()) - stubLength;
    // HashRange opens the file anew and would miss bytes still held in this stream's buffer.
    if (std::fflush(out.get()) != 0) throw Failure{"the output cannot be written"};
    Sha256 digest;
    HashRange(partial, stubLength, partsLength, digest);
    // The digest covers the parts alone, neither the stub before them nor this tail, which is
    // built from the digest.
    const std::string tail = BlockTail(parts, partsLength, stubLength, digest);
    if (std::fwrite(tail.data(), 1, tail.size(), out.get()) != tail.size()) throw Failure{"the output cannot be written"};
    const uint64_t length = Tell(out.get());
    // release() hands the file over so that the deleter does not close it a second time. The
    // result is checked because closing writes out the last buffered bytes and can still fail, on
    // a full disk for instance.
    if (std::fclose(out.release()) != 0) throw Failure{"the output cannot be written"};
    // A file the archive writer stored after trying to compress it may leave longer bytes behind.
    fs::resize_file(partial, length);
}

// What the signature says, and when it was made: the package's files give the time.
SignatureDetails Details(const PackRequest& request, const fs::path& folder, const CheckedPackage& package) {
    // The time starts at 0 and is filled in below from the files collected here.
    SignatureDetails details{package.Settings.AppFullName, package.Settings.HelpLink, request.TimestampUrl, 0};
    std::vector<fs::path> files{folder / "package.ini"};
    for (const auto& f : {package.Logo, package.Cover, package.License})
        if (f) files.push_back(*f);
    // The icon is optional: the error_code form makes a missing file a plain false instead of an
    // exception.
    if (std::error_code ec; fs::is_regular_file(folder / "icon.ico", ec)) files.push_back(folder / "icon.ico");
    if (request.PayloadArchive) files.push_back(*request.PayloadArchive);
    // Entries without a Source have no file on disk to take a time from.
    for (const PayloadEntry& e : package.Payload)
        if (!e.Source.empty()) files.push_back(e.Source);
    if (std::string why = SigningTime(files, details.Time); !why.empty()) throw Failure{why};
    return details;
}

} // namespace

// Returns 0 on success, 2 when the package or the request is at fault, and 1 when a program beside
// tavpack is missing or the work itself fails. The checks up to the output folder write nothing.
int Pack(const PackRequest& request) {
    const fs::path folder = fs::absolute(request.Package).lexically_normal();
    CheckedPackage package;
    if (auto problem = CheckPackage(folder, package, request.PayloadArchive.has_value())) {
        std::cerr << "tavpack: " << problem->File << ": " << problem->Message << "\n";
        return 2;
    }
    ProgramResources resources;
    if (auto problem = LoadProgramResources(folder, package.Settings, resources)) {
        std::cerr << "tavpack: " << problem->File << ": " << problem->Message << "\n";
        return 2;
    }
    // Refused before anything is written, as every other fault of the package.
    if (request.WingetFolder) {
        if (const std::string why = WingetUrlProblem(request.WingetUrl); !why.empty()) {
            std::cerr << "tavpack: " << why << "\n";
            return 2;
        }
        std::string why;
        // A trial run made only for `why`; the manifest itself is dropped. The installer's digest
        // is not known yet, so a text of the same length, 64 hex digits, takes its place.
        MakeWingetManifest(package.Settings, {request.WingetUrl, std::string(64, '0')}, why);
        if (!why.empty()) {
            std::cerr << "tavpack: " << PathToUtf8(folder / "package.ini") << ": " << why << "\n";
            return 2;
        }
    }
    for (const fs::path& needed : {request.Stub, request.Uninstaller}) {
        std::error_code ec;
        if (!fs::is_regular_file(needed, ec)) {
            std::cerr << "tavpack: " << PathToUtf8(needed) << ": missing (it belongs beside tavpack)\n";
            return 1;
        }
    }
    // Without a requested name, an AppName of Demo gives DemoSetup.exe in the current folder.
    // Making the path absolute matters for the next check, since a bare file name has an empty
    // parent path.
    fs::path output = request.Output.empty() ? fs::path(package.Settings.AppName + "Setup.exe") : request.Output;
    output = fs::absolute(output).lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(output.parent_path(), ec)) {
        std::cerr << "tavpack: " << PathToUtf8(output.parent_path()) << ": no such folder for the output\n";
        return 2;
    }
    // Temporary names extend the output's full name, as in DemoSetup.exe.partial. Lying in the
    // same folder, they can be moved into place by a rename instead of a copy.
    const fs::path partial = fs::path(output).concat(".partial");
    const fs::path signedUninstaller = fs::path(output).concat(".uninstall.partial");
    const fs::path signedPartial = fs::path(output).concat(".signed.partial");
    const fs::path stub = fs::path(output).concat(".stub.partial");
    const fs::path preparedUninstaller = fs::path(output).concat(".uninstaller.partial");
    const fs::path uninstallerWithBlock = fs::path(output).concat(".uninstaller-block.partial");
    // Runs after success and after failure, when some of these files were never made or have been
    // renamed away; the error_code form of remove keeps that from throwing.
    auto cleanUp = [&] {
        for (const fs::path& p : {partial, signedUninstaller, signedPartial, stub, preparedUninstaller, uninstallerWithBlock})
            fs::remove(p, ec);
    };
    try {
        std::cout << "Packing " << PathToUtf8(folder) << ": " << package.Settings.AppFullName << " "
                  << package.Settings.Version[0] << "." << package.Settings.Version[1] << "."
                  << package.Settings.Version[2] << "." << package.Settings.Version[3] << "\n";
        if (!request.PayloadArchive)
            std::cout << "Payload: " << package.Payload.size() << " files and folders, "
                      << Megabytes(package.PayloadBytes) << "\n";
        // Gathered only when there is a key, so an unsigned run does not look at the files' times.
        const SignatureDetails details = request.Key ? Details(request, folder, package) : SignatureDetails{};
        // Version information and icon go in first: everything after them is appended.
        if (std::string why = WritePrograms(resources, {request.Stub, stub}, {request.Uninstaller, preparedUninstaller});
            !why.empty())
            throw Failure{why};
        // Last before signing: the block follows the program's final image, and the signature
        // then covers it.
        if (std::string why = WriteUninstallerWithBlock(preparedUninstaller, package, uninstallerWithBlock); !why.empty())
            throw Failure{why};
        // Follows the uninstaller through its stages: the copy with the block first, then the
        // signed copy if there is one. WriteInstaller packs whichever it names last.
        fs::path uninstaller = uninstallerWithBlock;
        // The PE checksum is computed over the whole file, so it has to be renewed once the block
        // is appended, and before the signature is made.
        if (std::string why = FixPeChecksum(uninstaller); !why.empty()) throw Failure{why};
        if (request.Key) {
            std::cout << "Signing the uninstaller\n";
            if (std::string why = SignFile(*request.Key, details, uninstaller, signedUninstaller); !why.empty())
                throw Failure{why};
            uninstaller = signedUninstaller;
        }
        // An installer from an earlier run goes away here, so a failure while writing or signing
        // does not leave the old one looking like the new. Failures before this point leave it
        // alone.
        fs::remove(output, ec);
        WriteInstaller(request, package, stub, uninstaller, partial);
        // The parts and the tail were appended after the stub's own checksum was set, so the
        // joined file needs a new one, again ahead of signing.
        if (std::string why = FixPeChecksum(partial); !why.empty()) throw Failure{why};
        fs::path finished = partial;
        if (request.Key) {
            std::cout << "Signing the installer\n";
            if (std::string why = SignFile(*request.Key, details, partial, signedPartial); !why.empty())
                throw Failure{why};
            finished = signedPartial;
        }
        // The output name appears only now, with the file complete. This form of rename throws on
        // failure, which the second handler below catches.
        fs::rename(finished, output);
        cleanUp();
        // Read back from the finished file, signature included. This is the digest of the whole
        // download, unlike the one in the block's tail, which covers only the parts.
        Sha256 digest;
        const uint64_t size = fs::file_size(output);
        HashRange(output, 0, size, digest);
        const std::string hex = HexDigest(digest.Final());
        std::cout << "Wrote " << PathToUtf8(output) << "\n"
                  << "Size: " << size << " bytes (" << Megabytes(size) << ")\n"
                  << "SHA-256: " << hex << "\n";
        if (request.WingetFolder) {
            std::string why;
            // The same call as in the trial run, now with the real digest. If this or the writing
            // fails, the result is 1 although the installer stays in place, since cleanUp does not
            // touch the output.
            const WingetFiles files = MakeWingetManifest(package.Settings, {request.WingetUrl, hex}, why);
            if (why.empty()) why = WriteWingetManifest(files, fs::absolute(*request.WingetFolder).lexically_normal());
            if (!why.empty()) throw Failure{why};
            std::cout << "Wrote the winget manifest " << files.Identifier << " " << WingetVersion(package.Settings.Version)
                      << " into " << PathToUtf8(fs::absolute(*request.WingetFolder).lexically_normal()) << "\n";
        }
        return 0;
    } catch (const Failure& failure) {
        cleanUp();
        std::cerr << "tavpack: " << failure.Text << "\n";
        return 1;
    } catch (const fs::filesystem_error& error) {
        // Reached by filesystem calls used without an error_code, such as rename, resize_file and
        // file_size.
        cleanUp();
        std::cerr << "tavpack: " << error.what() << "\n";
        return 1;
    }
}

} // namespace tav::pack
