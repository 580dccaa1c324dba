// The floor of the extraction benchmark: writes the files of a list (one "size<TAB>name" line
// each, names relative with backslashes) into a folder with the same sizes, without reading or
// decompressing anything. bench_floor LIST FOLDER [THREADS]
// With "delete" after THREADS it is the uninstall's floor instead: it deletes those files (on
// THREADS threads), then their folders and the folder itself.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/UniqueHandle.h"

namespace {

struct Item {
    unsigned long long size;
    std::wstring name;
};

// Loads the whole list in one read and cuts it at line feeds. Returns false when the file can't be
// opened, measured or read; a list without usable lines is still a success with no items.
bool ReadList(const std::wstring& path, std::vector<Item>& items) {
    base::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) return false;
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr)) return false;
    // Keeps only the bytes that really arrived, so the parser never sees the zero padding.
    text.resize(got);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // The last line may lack its line feed; at then becomes text.size() + 1, which ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // strtoull stops at the tab, so "1200<TAB>a\b.txt" gives size 1200 and name a\b.txt. Lines
        // without a tab were skipped above.
        items.push_back({std::strtoull(line.c_str(), nullptr, 10), std::wstring(line.begin() + tab + 1, line.end())});
    }
    return true;
}

// Every folder on the way to a listed file, parents before children.
std::vector<std::wstring> FoldersOf(const std::vector<Item>& items) {
    // A file a\b\c.txt adds "a" and "a\b". Sorting puts a prefix before the longer names that
    // start with it, which gives the parent-first order, and brings duplicates together for
    // unique().
    std::vector<std::wstring> folders;
    for (const Item& item : items)
        for (size_t at = item.name.find(L'\\'); at != std::wstring::npos; at = item.name.find(L'\\', at + 1))
            folders.push_back(item.name.substr(0, at));
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

bool CreateFolders(const std::wstring& root, const std::vector<Item>& items) {
    // A folder that already exists is fine, so a run can repeat over the same tree. The root
    // itself is not created here and must exist.
    for (const auto& folder : FoldersOf(items))
        if (!CreateDirectoryW((root + folder).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    return true;
}

// Creates or truncates the file and writes the buffer over and over until size is used up: 600 KiB
// with a 256 KiB buffer goes out as 256, 256 and 88. A size of 0 leaves an empty file. The buffer
// must not be empty, or size would never shrink.
bool WriteOne(const std::wstring& path, unsigned long long size, const std::vector<char>& buffer) {
    base::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    while (size > 0) {
        // The minimum is taken in 64 bits before narrowing, so sizes above 4 GiB are not cut off.
        const DWORD chunk = static_cast<DWORD>(std::min<unsigned long long>(size, buffer.size()));
        DWORD written = 0;
        if (!WriteFile(file.get(), buffer.data(), chunk, &written, nullptr) || written != chunk) return false;
        size -= chunk;
    }
    return true;
}

} // namespace

bool DeleteAll(const std::wstring& root, const std::vector<Item>& items, unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        // Each fetch of next hands an index to one thread only, so no file is taken twice. A
        // failed delete is noted and the others go on.
        for (size_t i; (i = next++) < items.size();)
            if (!DeleteFileW((root + items[i].name).c_str())) ok = false;
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    // The folders can be removed only once all workers have finished, since RemoveDirectoryW
    // refuses a folder that still holds files.
    for (auto& t : pool) t.join();
    bool result = ok;
    const std::vector<std::wstring> folders = FoldersOf(items);
    // Reverse order takes children before parents. The call stands left of && so that it runs even
    // after an earlier failure.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) result = RemoveDirectoryW((root + *it).c_str()) && result;
    return RemoveDirectoryW(root.c_str()) && result;
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    std::vector<Item> items;
    if (!ReadList(argv[1], items)) return 1;
    const std::wstring root = std::wstring(argv[2]) + L"\\";
    // A count of 0 or text that is no number becomes 1; the calling thread is one of the workers,
    // so 1 starts no extra thread.
    const unsigned threads = argc > 3 ? std::max(1u, static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10))) : 1;
    if (argc > 4 && std::wstring(argv[4]) == L"delete") return DeleteAll(root, items, threads) ? 0 : 1;
    if (!CreateFolders(root, items)) return 1;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // Each worker fills its buffer once and only reads it afterwards, so filling costs nothing
        // per file.
        std::vector<char> buffer(256 * 1024, 'x');
        for (size_t i; (i = next++) < items.size();)
            if (!WriteOne(root + items[i].name, items[i].size, buffer)) failed = true;
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return failed ? 1 : 0;
}
