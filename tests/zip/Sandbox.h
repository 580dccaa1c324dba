#pragma once
// A scratch folder per test: "dest" to extract into, "archive.zip" beside it.
#include <filesystem>
#include <string>
#include <vector>

#include "zip/ZipExtractor.h"

namespace ziptest {

namespace fs = std::filesystem;

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    fs::path Root() const { return root_; }
    fs::path Dest() const { return root_ / "dest"; }
    fs::path Archive() const { return root_ / "archive.zip"; }
    // Writes the archive and extracts it into Dest.
    tav::ZipExtractResult Extract(const std::string& archive, unsigned workers = 1) const;

private:
    fs::path root_;
};

// Everything below `folder`, relative, with '/' and a trailing '/' on folders, sorted.
std::vector<std::wstring> Tree(const fs::path& folder);
std::string ReadAll(const fs::path& file);
void WriteAll(const fs::path& file, const std::string& content);
// A relative name with '/' in the platform's form, as the extractor reports it.
std::wstring Native(std::wstring name);

} // namespace ziptest
