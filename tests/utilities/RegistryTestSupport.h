#pragma once
// Scratch registry keys and a record of the dialogs a test caused, for tests that run against
// the real registry of the test prefix.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/UniqueHandle.h"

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

} // namespace testsupport
