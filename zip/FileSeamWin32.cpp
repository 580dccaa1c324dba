#include "zip/FileSeam.h"

#include <algorithm>

#include "platform/UniqueHandle.h"
#include "utilities/FolderPath.h"
#include "utilities/LongPath.h"

namespace tav::zipfs {

namespace {

int LastError() { return static_cast<int>(::GetLastError()); }

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// The paths come from FolderRoot joined with checked entry names (no device name, no trailing dot
// or space, no colon), so the system's one long-path form serves them at any length.
using tav::LongPathForm;

// A file opened for writing that must be replaced: a link is removed (never written through),
// attributes that make CREATE_ALWAYS fail (read-only, hidden, system) are cleared. `path` is in
// its long-path form already, as in OpenForWriting.
bool PrepareReplace(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::SetLastError(ERROR_DIRECTORY);
        return false;
    }
    if (IsLink(attributes)) return ::DeleteFileW(path.c_str()) != 0;
    const DWORD blocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (attributes & blocking) return ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
    return true;
}

// Plain buffered, synchronous writes. Measured under Wine on both benchmark payloads, each of
// these was slower: overlapped writes (Wine completes them at once in the caller, with extra
// server requests), FILE_FLAG_NO_BUFFERING (Wine does not pass it on to the host, so only the
// sector-sized tail and its truncation remain) and setting the size before writing (a server
// request per file; FileAllocationInfo is not implemented there at all). On Windows, writes that
// extend a file complete synchronously too, so overlapping would need the size set first.
HANDLE OpenForWriting(const std::wstring& path, DWORD disposition) {
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// `full` is absolute; "C:\\" keeps its delimiter, which joining adds again.
int ExistingFolderRoot(const std::wstring& full, std::wstring& root) {
    root = full;
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    const DWORD attributes = ::GetFileAttributesW(LongPathForm(full).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : NotAFolder;
}

} // namespace

struct SourceFile::Impl {
    platform::UniqueFile file;
    uint64_t base = 0;
    uint64_t size = 0;
};

SourceFile::SourceFile() : impl_(std::make_unique<Impl>()) {}
SourceFile::~SourceFile() = default;

int SourceFile::Open(const std::wstring& path, uint64_t offset, uint64_t length) {
    // Shared for deletion too: the archive may be the running installer itself.
    impl_->file.reset(::CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!impl_->file) return LastError();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(impl_->file.get(), &size)) return LastError();
    const auto whole = static_cast<uint64_t>(size.QuadPart);
    if (offset > whole) return ERROR_INVALID_PARAMETER;
    impl_->base = offset;
    impl_->size = std::min(whole - offset, length);
    return 0;
}

uint64_t SourceFile::Size() const { return impl_->size; }

size_t SourceFile::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    // Seek and read rather than a read with an OVERLAPPED offset: under Wine the latter makes an
    // extra server request each time, which is a large share of extracting a small file.
    if (offset >= impl_->size) return 0;
    size = static_cast<size_t>(std::min<uint64_t>(size, impl_->size - offset));
    auto* out = static_cast<char*>(buffer);
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(impl_->base + offset);
    if (!::SetFilePointerEx(impl_->file.get(), position, nullptr, FILE_BEGIN)) return 0;
    size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(impl_->file.get(), out + done, chunk, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

struct OutputFile::Impl {
    platform::UniqueFile file;
};

OutputFile::OutputFile() : impl_(std::make_unique<Impl>()) {}
OutputFile::~OutputFile() = default;

int OutputFile::Create(const std::wstring& name) {
    const std::wstring path = LongPathForm(name);
    // CREATE_NEW first: it succeeds on a fresh install with one call and never follows a link.
    impl_->file.reset(OpenForWriting(path, CREATE_NEW));
    if (!impl_->file && ::GetLastError() == ERROR_FILE_EXISTS) {
        if (!PrepareReplace(path)) return LastError();
        impl_->file.reset(OpenForWriting(path, CREATE_ALWAYS));
    }
    return impl_->file ? 0 : LastError();
}

int OutputFile::Write(const void* data, size_t size) {
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(impl_->file.get(), in, chunk, &written, nullptr)) return LastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        in += written;
        size -= written;
    }
    return 0;
}

int OutputFile::Close() {
    HANDLE h = impl_->file.release();
    if (h != INVALID_HANDLE_VALUE && !::CloseHandle(h)) return LastError();
    return 0;
}

int FolderRoot(const std::wstring& folder, std::wstring& root) {
    DWORD needed = ::GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return LastError();
    std::wstring full(needed, L'\0');
    DWORD length = ::GetFullPathNameW(folder.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return length == 0 ? LastError() : ERROR_BAD_PATHNAME;
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return ExistingFolderRoot(full, root);
}

// Its text is the one form already: nothing is worked out again.
int FolderRoot(const FolderPath& folder, std::wstring& root) { return ExistingFolderRoot(folder.Text(), root); }

int CreateFolder(const std::wstring& name) {
    const std::wstring path = LongPathForm(name);
    if (::CreateDirectoryW(path.c_str(), nullptr)) return 0;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return LastError();
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return NotAFolder;
    return IsLink(attributes) ? LinkRefused : 0;
}

} // namespace tav::zipfs
