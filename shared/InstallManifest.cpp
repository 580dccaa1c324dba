/*
 * Holds what an installation placed in its folder, and converts that list to text and back. The
 * adding methods skip entries already listed and keep the order of the rest. FormatInstallManifest
 * writes a header and then key=value lines, which ParseInstallManifest reads again;
 * WriteInstallManifest and ReadInstallManifest wrap these two with the file access.
 */
#include "shared/InstallManifest.h"

#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "base/UniqueHandle.h"
#include "shared/AppRegistrations.h"
#include "utilities/Paths.h"
#include "utilities/Utf8.h"

namespace tav {
namespace {

constexpr char kHeader[] = "Tavren Install Manifest 1";

// Names are compared exactly, so two spellings that differ in case are two entries.
void AddUnique(std::vector<std::wstring>& list, const std::wstring& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// A payload names thousands of entries: one by one, the duplicate check would grow with the square.
void AddAllUnique(std::vector<std::wstring>& list, const std::vector<std::wstring>& items) {
    // Starting from the list itself catches both repeats of it and repeats within `items`: {a, b}
    // with {b, c, c} added becomes {a, b, c}.
    std::unordered_set<std::wstring> seen(list.begin(), list.end());
    for (const auto& item : items)
        if (seen.insert(item).second) list.push_back(item);
}

} // namespace

void TInstallManifest::AddFile(const std::wstring& relative) { AddUnique(Files, relative); }
void TInstallManifest::AddFolder(const std::wstring& relative) { AddUnique(Folders, relative); }
void TInstallManifest::AddFiles(const std::vector<std::wstring>& relative) { AddAllUnique(Files, relative); }
void TInstallManifest::AddFolders(const std::vector<std::wstring>& relative) { AddAllUnique(Folders, relative); }

// Takes over files and folders alone: the name, CreatedFolder and the registrations stay those of
// this manifest, so a caller that wants the earlier ones must copy them.
void TInstallManifest::Merge(const TInstallManifest& earlier) {
    AddFiles(earlier.Files);
    AddFolders(earlier.Folders);
}

std::string FormatInstallManifest(const TInstallManifest& m) {
    std::string text = std::string(kHeader) + "\r\n";
    text += "app=" + WideToUtf8(m.AppName) + "\r\n";
    text += std::string("created-folder=") + (m.CreatedFolder ? "1" : "0") + "\r\n";
    for (const auto& d : m.Folders) text += "folder=" + WideToUtf8(d) + "\r\n";
    for (const auto& f : m.Files) text += "file=" + WideToUtf8(f) + "\r\n";
    // A registration is already a whole line with its own key, and the parser stores it whole
    // again, not just the part after the equals sign.
    for (const auto& r : m.Registrations) text += WideToUtf8(r) + "\r\n";
    return text;
}

bool ParseInstallManifest(const std::string& text, TInstallManifest& m) {
    m = TInstallManifest{};
    // Collected first and added in one go after the loop, so that the duplicate check builds its
    // set once for each list.
    std::vector<std::wstring> files, folders;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // Unlike in the journal, a last line without a line end is read too.
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            if (line != kHeader) return false;
            first = false;
            continue;
        }
        // Only the first equals sign divides, so "file=a=b.txt" names the file "a=b.txt". Lines
        // without one are skipped, as are unknown keys.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::wstring value = Utf8ToWide(line.substr(eq + 1));
        if (key == "app") m.AppName = value;
        else if (key == "created-folder") m.CreatedFolder = value == L"1";
        else if (key == "folder") folders.push_back(value);
        else if (key == "file") files.push_back(value);
        else if (shared::IsRegistrationKey(key)) AddUnique(m.Registrations, Utf8ToWide(line));
    }
    m.AddFolders(folders);
    m.AddFiles(files);
    // Empty text is no manifest, while a header alone is a valid one without entries.
    return !first;
}

bool WriteInstallManifest(const std::wstring& path, const TInstallManifest& manifest) {
    const std::string text = FormatInstallManifest(manifest);
    // Opened without sharing, so a reader that comes during the write fails to open the file
    // instead of seeing half of it.
    base::UniqueFile f(
        CreateFileW(LongPathForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) return false;
    DWORD written = 0;
    return WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

bool ReadInstallManifest(const std::wstring& path, TInstallManifest& manifest) {
    base::UniqueFile f(
        CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!f) return false;
    LARGE_INTEGER size{};
    // The limit is 64 * 1048576 = 67108864 bytes, tested before memory is taken for the text; it
    // also keeps the size within the DWORD that ReadFile takes.
    if (!GetFileSizeEx(f.get(), &size) || size.QuadPart > (64LL << 20)) return false;
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and is then refused by the parser. Fewer bytes than the size
    // promised count as a failure.
    if (!text.empty() && (!ReadFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) || read != text.size()))
        return false;
    return ParseInstallManifest(text, manifest);
}

} // namespace tav
