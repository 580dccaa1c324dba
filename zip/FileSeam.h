#pragma once
// The only place the ZIP reader touches the file system: positioned reads of the archive and
// creation of folders and files. One implementation per platform (Win32, POSIX).
// Paths are full paths as FolderRoot returns them, joined with PathSeparator.
// Failures return the system's error number (0 = success) or one of the codes below.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#ifdef _WIN32
namespace tav { class FolderPath; }
#endif

namespace tav::zipfs {

#ifdef _WIN32
inline constexpr wchar_t PathSeparator = L'\\';
#else
inline constexpr wchar_t PathSeparator = L'/';
#endif

// An existing name on the way is a link (a folder link, or a file link where a folder belongs).
inline constexpr int LinkRefused = -1;
// The name exists but is no folder.
inline constexpr int NotAFolder = -2;

// The archive, opened for reading. ReadAt may move the file position: one object per thread.
// (Positioned reads through one shared handle cost an extra Wine server request per read.)
class SourceFile {
public:
    SourceFile();
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Opens the file, or a window of it (`length` bytes from `offset`: an archive carried inside
    // another file, read where it lies); offsets below count from the window's start.
    int Open(const std::wstring& path, uint64_t offset = 0, uint64_t length = UINT64_MAX);
    uint64_t Size() const;
    // Reads up to `size` bytes at `offset`; returns how many arrived (0 at the end or on error).
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A file being written; Create replaces whatever file had the name (read-only or a link too).
class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int Create(const std::wstring& path);
    int Write(const void* data, size_t size);
    int Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The absolute form of an existing folder that the calls below take; error when it is no folder.
int FolderRoot(const std::wstring& folder, std::wstring& root);
#ifdef _WIN32
// The same for a folder in its one form already.
int FolderRoot(const FolderPath& folder, std::wstring& root);
#endif
// Creates a folder whose parent exists. An existing folder is fine unless it is a link
// (writing through it could land outside the destination).
int CreateFolder(const std::wstring& path);

} // namespace tav::zipfs
