#pragma once
// Authenticode signing (SHA-256) through osslsigncode. The password reaches it only through
// the file the publisher named, never on a command line.
#include <filesystem>
#include <string>

namespace tav::pack {

struct SigningKey {
    std::filesystem::path Pfx;           // PKCS#12 file with the certificate and its key
    std::filesystem::path PasswordFile;  // its password, the file's first line
};

// Signs `in` into `out` (a new file). Empty text on success; otherwise why, and `out` is gone.
std::string SignFile(const SigningKey& key, const std::filesystem::path& in, const std::filesystem::path& out);

} // namespace tav::pack
