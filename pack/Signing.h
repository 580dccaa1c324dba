#pragma once
// Authenticode signing (SHA-256) through osslsigncode. The password reaches it only through
// the file the publisher named, never on a command line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tav::pack {

struct SigningKey {
    std::filesystem::path Pfx;           // PKCS#12 file with the certificate and its key
    std::filesystem::path PasswordFile;  // its password, the file's first line
};

// What the signature says besides the key's certificate.
struct SignatureDetails {
    std::string Description, Link;  // the program's name and web page, shown in the signature
    std::string TimestampUrl;       // an RFC 3161 server; empty: no timestamp
    int64_t Time = 0;               // the signing time (Unix seconds): the same bytes at every signing
};

// The signing time: SOURCE_DATE_EPOCH when it is set, else the newest modification time of
// `files` (the package's own). Empty text on success.
std::string SigningTime(const std::vector<std::filesystem::path>& files, int64_t& time);

// Signs `in` into `out` (a new file). Empty text on success; otherwise why, and `out` is gone.
std::string SignFile(const SigningKey& key, const SignatureDetails& details, const std::filesystem::path& in,
                     const std::filesystem::path& out);

} // namespace tav::pack
