#pragma once
// Scratch registry keys and a record of the dialogs a test caused, for tests that run against
// the real registry of the test prefix. Header only: the utilities' and the framework's tests use it.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/UniqueHandle.h"
#include "utilities/FolderPath.h"

namespace testsupport {

// A key of the test's own below Software of the given hive, removed with everything below it
// when the object goes.
class ScratchKey {
public:
    explicit ScratchKey(HKEY hive, const std::wstring& hiveName = L"HKEY_CURRENT_USER");
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    // "Software\TavUtilTests\<unique>" (no hive) and the same with the hive name in front.
    const std::wstring& Relative() const { return FRelative; }
    std::wstring Full(const std::wstring& sub = L"") const;
    HKEY Handle() const { return FKey.get(); }

    // Raw access that does not go through the classes under test.
    void Put(const std::wstring& sub, const std::wstring& name, DWORD type, const void* data, DWORD size) const;
    void PutString(const std::wstring& sub, const std::wstring& name, const std::wstring& value) const;
    bool Has(const std::wstring& sub) const;
    // Type and bytes of a value; type REG_NONE and no bytes when missing.
    std::pair<DWORD, std::vector<uint8_t>> Raw(const std::wstring& sub, const std::wstring& name) const;

private:
    HKEY FHive;
    std::wstring FHiveName, FRelative;
    platform::UniqueRegKey FKey;
};

// Answers every dialog with OK and records it; restores the environment afterwards.
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // One "title|text|buttons" line per dialog since the last call.
    std::vector<std::wstring> Take();
    // The texts only.
    std::vector<std::wstring> TakeTexts();

private:
    std::wstring FFile, FOldAnswer, FOldLog;
    bool FHadAnswer, FHadLog;
};

std::wstring TempPath(const std::wstring& name);
std::wstring Env(const std::wstring& name);

// ---- definitions
namespace detail {

inline bool GetEnv(const wchar_t* name, std::wstring& value) {
    wchar_t buf[4096];
    DWORD n = GetEnvironmentVariableW(name, buf, 4096);
    if (n == 0 || n >= 4096) return false;
    value.assign(buf, n);
    return true;
}

inline void Restore(const wchar_t* name, bool had, const std::wstring& value) {
    SetEnvironmentVariableW(name, had ? value.c_str() : nullptr);
}

inline std::wstring ReadUtf8File(const std::wstring& file) {
    std::string bytes;
    if (FILE* f = _wfopen(file.c_str(), L"rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        fclose(f);
    }
    if (bytes.empty()) return {};
    int len = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(len), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), len);
    return text;
}

} // namespace detail

inline std::wstring Env(const std::wstring& name) {
    std::wstring v;
    detail::GetEnv(name.c_str(), v);
    return v;
}

inline std::wstring TempPath(const std::wstring& name) {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    return std::wstring(buf, n) + name;
}

// The folder path of a scratch path a test made up (absolute already).
inline tav::FolderPath Folder(const std::wstring& path) { return tav::FolderPath::FromSystem(path).value(); }

inline ScratchKey::ScratchKey(HKEY hive, const std::wstring& hiveName) : FHive(hive), FHiveName(hiveName) {
    static std::atomic<int> counter{0};
    FRelative = L"Software\\TavUtilTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
    RegCreateKeyExW(hive, FRelative.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, FKey.put(), nullptr);
}

inline ScratchKey::~ScratchKey() {
    FKey.reset();
    RegDeleteTreeW(FHive, FRelative.c_str());
    // The shared parent goes too when no other test run uses it.
    RegDeleteKeyW(FHive, L"Software\\TavUtilTests");
}

inline std::wstring ScratchKey::Full(const std::wstring& sub) const {
    return FHiveName + L"\\" + FRelative + (sub.empty() ? L"" : L"\\" + sub);
}

inline void ScratchKey::Put(const std::wstring& sub, const std::wstring& name, DWORD type, const void* data,
                     DWORD size) const {
    platform::UniqueRegKey k;
    RegCreateKeyExW(FKey.get(), sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr);
    RegSetValueExW(k.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

inline void ScratchKey::PutString(const std::wstring& sub, const std::wstring& name, const std::wstring& value) const {
    Put(sub, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

inline bool ScratchKey::Has(const std::wstring& sub) const {
    platform::UniqueRegKey k;
    return RegOpenKeyExW(FKey.get(), sub.c_str(), 0, KEY_READ, k.put()) == ERROR_SUCCESS;
}

inline std::pair<DWORD, std::vector<uint8_t>> ScratchKey::Raw(const std::wstring& sub, const std::wstring& name) const {
    DWORD type = REG_NONE, size = 0;
    if (RegGetValueW(FKey.get(), sub.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return {REG_NONE, {}};
    std::vector<uint8_t> data(size);
    RegGetValueW(FKey.get(), sub.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size);
    data.resize(size);
    return {type, data};
}

inline DialogRecorder::DialogRecorder() {
    static std::atomic<int> counter{0};
    FFile = TempPath(L"tav-dialogs-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                     L".log");
    DeleteFileW(FFile.c_str());
    FHadAnswer = detail::GetEnv(L"TAV_TEST_DIALOG_ANSWER", FOldAnswer);
    FHadLog = detail::GetEnv(L"TAV_TEST_DIALOG_LOG", FOldLog);
    SetEnvironmentVariableW(L"TAV_TEST_DIALOG_ANSWER", L"ok");
    SetEnvironmentVariableW(L"TAV_TEST_DIALOG_LOG", FFile.c_str());
}

inline DialogRecorder::~DialogRecorder() {
    detail::Restore(L"TAV_TEST_DIALOG_ANSWER", FHadAnswer, FOldAnswer);
    detail::Restore(L"TAV_TEST_DIALOG_LOG", FHadLog, FOldLog);
    DeleteFileW(FFile.c_str());
}

inline std::vector<std::wstring> DialogRecorder::Take() {
    const std::wstring text = detail::ReadUtf8File(FFile);
    DeleteFileW(FFile.c_str());
    std::vector<std::wstring> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

inline std::vector<std::wstring> DialogRecorder::TakeTexts() {
    std::vector<std::wstring> texts;
    for (const auto& line : Take()) {
        size_t a = line.find(L'|'), b = line.rfind(L'|');
        texts.push_back(a == b ? line : line.substr(a + 1, b - a - 1));
    }
    return texts;
}

} // namespace testsupport
