/*
 * FXRegistry and its one-call companion FXQuickReg are run against the real registry, with test
 * data kept in scratch keys below HKEY_CURRENT_USER. The path tests compare FXRegistry with
 * tav::TWinRegistry on the same input to fix where the two differ. The error tests record the
 * message dialogs and match their texts and order with the failing calls, so a recorder has to
 * exist before the first failure. The last test checks folder, path and version helpers against
 * their tav counterparts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/FXRegistry.h"
#include "framework/FXUtilities.h"
#include "tests/utilities/RegistryTestSupport.h"
#include "utilities/Paths.h"
#include "utilities/Registry.h"

using namespace orva;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::DialogRecorder;
using testsupport::ScratchKey;

// Only the five full hive names, exactly as written, name a hive; anything else is a key name
// below the default hive (a scratch key handle here).
TEST(FXRegistryPaths, OnlyFullHiveNamesAsWritten) {
    ScratchKey scratch(HKEY_CURRENT_USER);
    scratch.PutString(L"Probe", L"Where", L"in the hive");
    FXRegistry reg;
    EXPECT_EQ(reg.GetStringValue(scratch.Full(L"Probe"), L"Where"), L"in the hive");
    EXPECT_EQ(reg.GetStringValue(L"Computer\\" + scratch.Full(L"Probe"), L"Where"), L"in the hive");

    // With the scratch key as default hive, a first path part that isn't a hive name is looked up
    // below it, where the loop has just put a key of that name.
    reg.SetDefaultHive(scratch.Handle());
    for (const wchar_t* notAHive : {L"HKCU", L"hkey_current_user", L"HKEY_USER", L"HKEY_MACHINE"}) {
        scratch.PutString(notAHive, L"Where", L"a key so named");
        EXPECT_EQ(reg.GetStringValue(notAHive, L"Where"), L"a key so named") << notAHive;
    }
    // The utilities' class takes the short name as a hive.
    tav::TWinRegistry win;
    win.SetDefaultHive(scratch.Handle());
    EXPECT_EQ(win.GetStringValue(L"HKCU\\" + scratch.Relative() + L"\\Probe", L"Where"), L"in the hive");
    // The same path gives different results: here HKCU is the key the loop made below the scratch
    // key. It has no such subkeys, so the read returns an empty string.
    EXPECT_EQ(reg.GetStringValue(L"HKCU\\" + scratch.Relative() + L"\\Probe", L"Where"), L"");

    FXRegistry manual;
    // A manual hive switches off hive detection, so even a full hive name is taken as an ordinary
    // key name below the handle.
    manual.SetManualHive(scratch.Handle());
    EXPECT_FALSE(manual.AutomaticHive());
    scratch.PutString(L"HKEY_LOCAL_MACHINE\\Software", L"Where", L"below the scratch key");
    EXPECT_EQ(manual.GetStringValue(L"HKEY_LOCAL_MACHINE\\Software", L"Where"), L"below the scratch key");
}

// An empty path opens nothing, where the utilities' class opens the hive's root.
TEST(FXRegistryPaths, EmptyPathOpensNoKey) {
    EXPECT_THAT(FXRegistry().GetKeyNames(L"HKEY_CURRENT_USER"), IsEmpty());
    EXPECT_THAT(tav::TWinRegistry().GetKeyNames(L"HKEY_CURRENT_USER"), testing::Contains(L"Software"));
}

TEST(FXRegistryErrors, MessagesAndLastError) {
    ScratchKey scratch(HKEY_CURRENT_USER);
    DialogRecorder dialogs;
    FXRegistry reg;
    EXPECT_TRUE(reg.ErrorMessage());
    EXPECT_EQ(reg.LastError(), TRegistryError::reNone);
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::rmUnloaded);

    EXPECT_EQ(reg.GetStringValue(scratch.Full(), L"Missing"), L"");
    EXPECT_THAT(dialogs.Take(), IsEmpty());
    // Writing does not create a missing key. It fails and reports access denied, whereas renaming
    // a missing key reports that the key doesn't exist.
    reg.WriteStringValue(scratch.Full(L"Missing"), L"V", L"x");
    EXPECT_EQ(reg.LastError(), TRegistryError::reAccessDenied);
    EXPECT_FALSE(reg.RenameKey(scratch.Full(L"Missing"), L"Other"));
    EXPECT_EQ(reg.LastError(), TRegistryError::reKeyNoExist);
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(L"Windows Registry Error: Access Denied",
                                                 L"Windows Registry Error: The specified key does not exist"));

    // This silences only the dialogs; LastError is still set by the failing read that follows.
    reg.SetErrorMessage(false);
    reg.GetIntValue(scratch.Full(), L"Missing");
    EXPECT_EQ(reg.LastError(), TRegistryError::reReadError);
    EXPECT_THAT(dialogs.Take(), IsEmpty());
}

// A path that is only a hive names no key: the operation fails with its message.
TEST(FXRegistryErrors, BareHiveNamesNoKey) {
    DialogRecorder dialogs;
    FXRegistry reg;
    // The hive itself exists, but with no key name after it the answer is false and a read error
    // is shown. The two changing calls report access denied instead, and a trailing backslash
    // makes no difference.
    EXPECT_FALSE(reg.KeyExists(L"HKEY_CURRENT_USER"));
    EXPECT_FALSE(reg.DeleteKey(L"Computer\\HKEY_LOCAL_MACHINE"));
    EXPECT_FALSE(reg.CreateKey(L"HKEY_CURRENT_USER\\"));
    EXPECT_FALSE(FXQuickReg::KeyExists(L"HKEY_LOCAL_MACHINE"));
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(L"Windows Registry Error: Cannot read from the Windows Registry",
                                                 L"Windows Registry Error: Access Denied",
                                                 L"Windows Registry Error: Access Denied",
                                                 L"Windows Registry Error: Cannot read from the Windows Registry"));
}

TEST(FXQuickReg, OneCallOperations) {
    // The steps form a chain, each needing the state left by the one before: create, fill, delete
    // the value, rename, delete the key. RenameKey takes only the new last part of the path, so
    // the key stays under the same parent. The final check goes through the scratch key and not
    // through the class under test.
    ScratchKey scratch(HKEY_CURRENT_USER);
    const std::wstring key = scratch.Full(L"Quick");
    EXPECT_FALSE(FXQuickReg::KeyExists(key));
    EXPECT_TRUE(FXQuickReg::CreateKey(key));
    EXPECT_TRUE(FXQuickReg::KeyExists(key));
    scratch.PutString(L"Quick", L"Name", L"value");
    EXPECT_TRUE(FXQuickReg::GetValueExists(key, L"Name"));
    EXPECT_EQ(FXQuickReg::GetStringValue(key, L"Name"), L"value");
    EXPECT_TRUE(FXQuickReg::DeleteValue(key, L"Name"));
    EXPECT_FALSE(FXQuickReg::GetValueExists(key, L"Name"));
    EXPECT_TRUE(FXQuickReg::RenameKey(key, L"Renamed"));
    EXPECT_TRUE(FXQuickReg::KeyExists(scratch.Full(L"Renamed")));
    EXPECT_TRUE(FXQuickReg::DeleteKey(scratch.Full(L"Renamed")));
    EXPECT_FALSE(scratch.Has(L"Renamed"));
}

TEST(FXUtilities, FoldersAndFileSize) {
    for (tav::UserFolderKind kind : {UserFolder::Profile, UserFolder::Desktop, UserFolder::Programs})
        EXPECT_EQ(orva::UserShellFolder(kind), tav::UserShellFolder(kind)) << int(kind);
    EXPECT_EQ(orva::ExpandPath(L"shell:desktop\\%USERNAME%"), tav::ExpandPath(L"shell:desktop\\%USERNAME%"));
    EXPECT_EQ(orva::WindowsVersionNumber(), tav::WindowsVersionNumber());

    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::wstring file = testsupport::TempPath(L"tav-fx-size-" + std::to_wstring(GetCurrentProcessId()));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its size is read.
    std::ofstream(std::filesystem::path(file), std::ios::binary) << "12345";
    EXPECT_EQ(FileSize(file), 5);
    DeleteFileW(file.c_str());
    // A missing file gives -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(FileSize(file), -1);
}
