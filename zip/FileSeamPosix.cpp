/*
 * Does the file work with POSIX calls. Names pass through Utf8 on their way to the system, and
 * each open file belongs to a Descriptor that closes it when its owner goes. A SourceFile turns
 * offsets in its window into offsets in the file at each read; an OutputFile must be created
 * before it is written. Failures come back as error numbers, except from ReadAt, which just
 * returns fewer bytes.
 */
#include <algorithm>
#include "zip/FileSeam.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::zipfs {

namespace {

// Names are UTF-8 on disk.
std::string Utf8(const std::wstring& text) {
    // Takes each wchar_t as a whole code point and does not join surrogate pairs. U+00E9 becomes
    // C3 A9: 0xC0 | 3, then 0x80 | 0x29.
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }
    int Get() const noexcept { return fd_; }
    // Returns the error of closing the old descriptor, or 0. The old number is forgotten even when
    // close fails, so the destructor cannot close it a second time.
    int Reset(int fd = -1) noexcept {
        int rc = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) rc = errno;
        fd_ = fd;
        return rc;
    }

private:
    int fd_;
};

} // namespace

struct SourceFile::Impl {
    Descriptor fd;
    uint64_t base = 0;
    uint64_t size = 0;
};

SourceFile::SourceFile() : impl_(std::make_unique<Impl>()) {}
SourceFile::~SourceFile() = default;

int SourceFile::Open(const std::wstring& path, uint64_t offset, uint64_t length) {
    int fd = ::open(Utf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Ownership passes before the checks below, so their early returns do not leak the descriptor.
    impl_->fd.Reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    const auto whole = static_cast<uint64_t>(st.st_size);
    if (offset > whole) return EINVAL;
    impl_->base = offset;
    // The window is cut to the file: 1000 bytes opened from 600 with the default length give a
    // size of 400.
    impl_->size = std::min(whole - offset, length);
    return 0;
}

uint64_t SourceFile::Size() const { return impl_->size; }

size_t SourceFile::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    if (offset >= impl_->size) return 0;
    size = static_cast<size_t>(std::min<uint64_t>(size, impl_->size - offset));
    offset += impl_->base;
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    // pread may deliver less than asked, so it repeats until the request is full. End of file and
    // errors both end the loop, and the caller sees only a short count.
    while (done < size) {
        ssize_t n = ::pread(impl_->fd.Get(), out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

struct OutputFile::Impl {
    Descriptor fd;
};

OutputFile::OutputFile() : impl_(std::make_unique<Impl>()) {}
OutputFile::~OutputFile() = default;

int OutputFile::Create(const std::wstring& path) {
    const std::string name = Utf8(path);
    // O_EXCL never follows a link; whatever had the name is removed first, so a link or a
    // read-only file is replaced rather than written through or refused.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(name.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST) {
        if (::unlink(name.c_str()) != 0) return errno;
        // Still O_EXCL: if the name has reappeared since the unlink, this fails instead of opening
        // what is there.
        fd = ::open(name.c_str(), flags, 0666);
    }
    if (fd < 0) return errno;
    impl_->fd.Reset(fd);
    return 0;
}

int OutputFile::Write(const void* data, size_t size) {
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(impl_->fd.Get(), in, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that accepts nothing counts as an I/O error; otherwise the loop could run
        // forever.
        if (n <= 0) return n < 0 ? errno : EIO;
        in += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// Reports an error that shows only at close; the destructor would discard it. A second call finds
// no descriptor and returns 0.
int OutputFile::Close() { return impl_->fd.Reset(); }

int FolderRoot(const std::wstring& folder, std::wstring& root) {
    root = folder;
    while (root.size() > 1 && root.back() == L'/') root.pop_back();
    struct stat st {};
    // stat follows links, so the destination itself may be a link to a folder, unlike the folders
    // made by CreateFolder.
    if (::stat(Utf8(root).c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : NotAFolder;
}

int CreateFolder(const std::wstring& path) {
    const std::string name = Utf8(path);
    if (::mkdir(name.c_str(), 0777) == 0) return 0;
    if (errno != EEXIST) return errno;
    struct stat st {};
    // lstat looks at the name itself; stat would report a link to a folder as a folder and
    // LinkRefused would never be returned.
    if (::lstat(name.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return LinkRefused;
    return S_ISDIR(st.st_mode) ? 0 : NotAFolder;
}

} // namespace tav::zipfs
