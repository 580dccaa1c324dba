#include "zip/ZipExtractor.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "zip/EntryCopier.h"
#include "zip/FileSeam.h"
#include "zip/ZipDirectory.h"

namespace tav {

namespace {

constexpr unsigned kMostWorkers = 64;

std::wstring Quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

std::wstring SystemError(int code) {
    if (code == zipfs::LinkRefused) return L"a folder on the way is a link";
    if (code == zipfs::NotAFolder) return L"a file is in the way";
    return L"system error " + std::to_wstring(code);
}

// Names that Windows treats as one file; other case differences are left to the file system,
// which refuses a second writer (the files are opened without write sharing).
std::wstring FoldCase(std::wstring name) {
    for (auto& c : name)
        if (c >= L'A' && c <= L'Z') c += L'a' - L'A';
    return name;
}

// What to create: every folder once, parents first, then the files (a name that occurs twice
// is extracted once, from its last entry, so two workers never write one file).
struct Plan {
    std::vector<std::wstring> Folders;
    std::vector<size_t> Files;  // indices into the directory, archive order
};

class FolderSet {
public:
    // Adds the folders on the way to `name`, and `name` itself when it is a folder.
    void AddFor(const std::wstring& name, bool isFolder) {
        const size_t parentEnd = isFolder ? name.size() : name.rfind(zipfs::PathSeparator);
        if (parentEnd == std::wstring::npos) return;
        // Entries of one folder usually follow each other: its parents are known already.
        if (name.compare(0, parentEnd, lastParent_) == 0 && parentEnd == lastParent_.size()) return;
        lastParent_.assign(name, 0, parentEnd);
        for (size_t at = name.find(zipfs::PathSeparator); at < parentEnd; at = name.find(zipfs::PathSeparator, at + 1))
            Add(name.substr(0, at));
        Add(lastParent_);
    }
    // Parents first: a parent's key is a prefix of its children's keys.
    std::vector<std::wstring> Sorted() {
        std::sort(folders_.begin(), folders_.end());
        std::vector<std::wstring> names;
        names.reserve(folders_.size());
        for (auto& folder : folders_) names.push_back(std::move(folder.second));
        return names;
    }

private:
    void Add(std::wstring name) {
        std::wstring key = FoldCase(name);
        if (seen_.insert(key).second) folders_.emplace_back(std::move(key), std::move(name));
    }

    std::unordered_set<std::wstring> seen_;
    std::vector<std::pair<std::wstring, std::wstring>> folders_;  // folded key, name
    std::wstring lastParent_;
};

Plan MakePlan(const ZipDirectory& directory, const ZipEntryFilter& filter) {
    Plan plan;
    FolderSet folders;
    std::unordered_map<std::wstring, size_t> lastEntry;
    std::vector<std::wstring> keys(directory.Entries.size());
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        const ZipEntry& entry = directory.Entries[i];
        if (filter && !filter(entry.Name)) continue;
        folders.AddFor(entry.Name, entry.IsFolder);
        if (entry.IsFolder) continue;
        keys[i] = FoldCase(entry.Name);
        lastEntry[keys[i]] = i;
    }
    for (size_t i = 0; i < directory.Entries.size(); ++i)
        if (!directory.Entries[i].IsFolder && !keys[i].empty() && lastEntry[keys[i]] == i) plan.Files.push_back(i);
    plan.Folders = folders.Sorted();
    return plan;
}

// Joins its threads however the scope is left.
struct Workers {
    std::vector<std::thread> list;
    ~Workers() {
        for (auto& thread : list) thread.join();
    }
};

class Extraction {
public:
    Extraction(const ZipArchiveSource& archive, const ZipDirectory& directory, const std::wstring& root,
               const Plan& plan)
        : archive_(archive), directory_(directory), root_(root), plan_(plan), opened_(plan.Files.size()) {}

    void Run(unsigned workers, ZipExtractResult& result);

private:
    // What one worker takes at a time: a file, or a solid group with the planned files in it.
    struct Unit {
        size_t File = SIZE_MAX;  // position in plan_.Files
        uint32_t Group = ZipEntry::kNoGroup;
        uint64_t Weight = 0;     // bytes to read
    };

    size_t CreateFolders();
    void MakeUnits();
    void Work() noexcept;
    bool OpenFile(size_t file, zipfs::OutputFile& out);
    void ExtractFile(EntryCopier& copier, size_t file);
    void ExtractGroup(EntryCopier& copier, uint32_t group);
    void Fail(const std::wstring& reason);
    std::wstring FullPath(const std::wstring& name) const { return root_ + zipfs::PathSeparator + name; }

    const ZipArchiveSource& archive_;
    const ZipDirectory& directory_;
    const std::wstring& root_;
    const Plan& plan_;
    std::vector<Unit> units_;             // largest first
    std::vector<size_t> planned_;         // per directory entry, its position in plan_.Files or SIZE_MAX
    std::vector<unsigned char> opened_;   // per file, written only by the worker that created it
    std::atomic<size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex reasonLock_;
    std::wstring reason_;
};

// Folders come first, on the calling thread: the workers then only create files.
size_t Extraction::CreateFolders() {
    for (size_t i = 0; i < plan_.Folders.size(); ++i) {
        if (int rc = zipfs::CreateFolder(FullPath(plan_.Folders[i]))) {
            Fail(L"cannot create the folder " + Quoted(plan_.Folders[i]) + L" (" + SystemError(rc) + L")");
            return i;
        }
    }
    return plan_.Folders.size();
}

void Extraction::Fail(const std::wstring& reason) {
    std::lock_guard<std::mutex> lock(reasonLock_);
    if (!failed_.exchange(true)) reason_ = reason;
}

bool Extraction::OpenFile(size_t file, zipfs::OutputFile& out) {
    const ZipEntry& entry = directory_.Entries[plan_.Files[file]];
    if (int rc = out.Create(FullPath(entry.Name))) {
        Fail(L"cannot create the file " + Quoted(entry.Name) + L" (" + SystemError(rc) + L")");
        return false;
    }
    opened_[file] = 1;
    return true;
}

void Extraction::ExtractFile(EntryCopier& copier, size_t file) {
    const ZipEntry& entry = directory_.Entries[plan_.Files[file]];
    zipfs::OutputFile out;
    if (!OpenFile(file, out)) return;
    std::wstring error = copier.Copy(entry, directory_.DataEnd, out, failed_);
    const int closed = out.Close();
    if (error.empty() && closed) error = L"cannot write the file (" + SystemError(closed) + L")";
    if (!error.empty()) Fail(Quoted(entry.Name) + L": " + error);
}

// The stream is decoded from its start up to the last member the plan wants; members it does not
// want (left out, or named again later) are decoded and passed over.
void Extraction::ExtractGroup(EntryCopier& copier, uint32_t group) {
    const ZipGroup& g = directory_.Groups[group];
    size_t last = g.First + g.Count;
    while (last > g.First && planned_[last - 1] == SIZE_MAX) --last;
    const ZipEntry* entry = &directory_.Entries[g.First];
    std::wstring error = copier.BeginGroup(g, *entry, directory_.DataEnd);
    for (size_t i = g.First; error.empty() && i < last && !failed_; ++i) {
        entry = &directory_.Entries[i];
        if (planned_[i] == SIZE_MAX) {
            error = copier.CopyMember(*entry, nullptr, failed_);
            continue;
        }
        zipfs::OutputFile out;
        if (!OpenFile(planned_[i], out)) return;
        error = copier.CopyMember(*entry, &out, failed_);
        const int closed = out.Close();
        if (error.empty() && closed) error = L"cannot write the file (" + SystemError(closed) + L")";
    }
    if (error.empty() && !failed_ && last == g.First + g.Count) error = copier.EndGroup();
    if (!error.empty()) Fail(Quoted(entry->Name) + L": " + error);
}

void Extraction::MakeUnits() {
    planned_.assign(directory_.Entries.size(), SIZE_MAX);
    std::vector<unsigned char> groupWanted(directory_.Groups.size());
    for (size_t i = 0; i < plan_.Files.size(); ++i) {
        const ZipEntry& entry = directory_.Entries[plan_.Files[i]];
        planned_[plan_.Files[i]] = i;
        if (entry.Group == ZipEntry::kNoGroup) units_.push_back({i, ZipEntry::kNoGroup, entry.CompressedSize});
        else groupWanted[entry.Group] = 1;
    }
    for (uint32_t g = 0; g < groupWanted.size(); ++g)
        if (groupWanted[g]) units_.push_back({SIZE_MAX, g, directory_.Entries[directory_.Groups[g].First].CompressedSize});
    // Largest first, so that one big entry does not run alone at the end.
    std::stable_sort(units_.begin(), units_.end(), [](const Unit& a, const Unit& b) { return a.Weight > b.Weight; });
}

void Extraction::Work() noexcept {
    try {
        // Each worker reads through its own handle (see SourceFile).
        zipfs::SourceFile archive;
        if (int rc = archive.Open(archive_.Path, archive_.Offset, archive_.Length)) {
            Fail(L"cannot open the archive (" + SystemError(rc) + L")");
            return;
        }
        EntryCopier copier(archive);
        while (!failed_.load()) {
            const size_t next = next_.fetch_add(1);
            if (next >= units_.size()) break;
            const Unit& unit = units_[next];
            if (unit.Group == ZipEntry::kNoGroup) ExtractFile(copier, unit.File);
            else ExtractGroup(copier, unit.Group);
        }
    } catch (const std::bad_alloc&) {
        Fail(L"out of memory");
    } catch (...) {
        Fail(L"unexpected error");
    }
}

void Extraction::Run(unsigned workers, ZipExtractResult& result) {
    const size_t folders = CreateFolders();
    if (!failed_) {
        MakeUnits();
        if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
        workers = static_cast<unsigned>(std::min<size_t>({workers, kMostWorkers, std::max<size_t>(units_.size(), 1)}));
        Workers threads;
        try {
            for (unsigned i = 1; i < workers; ++i) threads.list.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the ones there are and this one do the work.
        }
        Work();
    }
    result.Success = !failed_;
    result.Reason = reason_;
    result.Placed.assign(plan_.Folders.begin(), plan_.Folders.begin() + static_cast<ptrdiff_t>(folders));
    result.PlacedFolders = folders;
    for (size_t i = 0; i < plan_.Files.size(); ++i)
        if (opened_[i]) result.Placed.push_back(directory_.Entries[plan_.Files[i]].Name);
}

} // namespace

ZipExtractResult ExtractZipArchive(const std::wstring& archive, const std::wstring& destination,
                                   unsigned workers, const ZipBeforeWrite& beforeWrite,
                                   const ZipEntryFilter& filter) noexcept {
    return ExtractZipArchive(ZipArchiveSource{archive}, destination, workers, beforeWrite, filter);
}

namespace {

// `Destination`: the folder as the caller gave it, handed to the file seam's FolderRoot.
template <typename Destination>
ZipExtractResult Extract(const ZipArchiveSource& archive, const Destination& destination, unsigned workers,
                         const ZipBeforeWrite& beforeWrite, const ZipEntryFilter& filter) noexcept {
    ZipExtractResult result;
    try {
        zipfs::SourceFile file;
        if (int rc = file.Open(archive.Path, archive.Offset, archive.Length)) {
            result.Reason = L"cannot open the archive (" + SystemError(rc) + L")";
            return result;
        }
        ZipDirectory directory;
        result.Reason = ReadZipDirectory(file, directory);
        if (!result.Reason.empty()) return result;
        std::wstring root;
        if (int rc = zipfs::FolderRoot(destination, root)) {
            result.Reason = L"cannot use the destination folder (" + SystemError(rc) + L")";
            return result;
        }
        const Plan plan = MakePlan(directory, filter);
        if (beforeWrite) {
            std::vector<std::wstring> files;
            for (size_t i : plan.Files) files.push_back(directory.Entries[i].Name);
            if (!beforeWrite(plan.Folders, files)) {
                result.Reason = L"what the archive holds could not be recorded";
                return result;
            }
        }
        Extraction(archive, directory, root, plan).Run(workers, result);
        for (size_t i : plan.Files) result.Bytes += directory.Entries[i].Size;
    } catch (const std::bad_alloc&) {
        result = {};
        result.Reason = L"out of memory";
    } catch (...) {
        result = {};
        result.Reason = L"unexpected error";
    }
    return result;
}

} // namespace

ZipExtractResult ExtractZipArchive(const ZipArchiveSource& archive, const std::wstring& destination,
                                   unsigned workers, const ZipBeforeWrite& beforeWrite,
                                   const ZipEntryFilter& filter) noexcept {
    return Extract(archive, destination, workers, beforeWrite, filter);
}

#ifdef _WIN32
ZipExtractResult ExtractZipArchive(const ZipArchiveSource& archive, const FolderPath& destination,
                                   unsigned workers, const ZipBeforeWrite& beforeWrite,
                                   const ZipEntryFilter& filter) noexcept {
    return Extract(archive, destination, workers, beforeWrite, filter);
}
#endif

} // namespace tav
