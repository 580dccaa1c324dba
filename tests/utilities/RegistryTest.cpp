/*
 * Exercises TWinRegistry and ReadDwordValue against the real Windows registry. Tests mostly work
 * in a ScratchKey, run the class on paths inside it, and check the outcome through the scratch
 * key's own Raw and Has or through direct API calls, so that matching mistakes in writing and
 * reading still show. Failures are followed through the return value, through LastError, which a
 * later success does not clear, and through the dialogs caught by DialogRecorder. Taking the
 * recorded dialogs empties the list, so the order of the checks matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <system_error>

#include "tests/utilities/RegistryTestSupport.h"
#include "utilities/Registry.h"

using namespace tav;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testsupport::DialogRecorder;
using testsupport::ScratchKey;

namespace {

// These texts are compared with the dialogs character by character, so a change of wording in the
// default error handler has to be repeated here.
const std::wstring kAccessDenied = L"Windows Registry Error: Access Denied";
const std::wstring kReadError = L"Windows Registry Error: Cannot read from the Windows Registry";
const std::wstring kKeyNoExist = L"Windows Registry Error: The specified key does not exist";

// Copies raw memory into a vector so that it can be compared with the byte half of the pair that
// Raw returns.
std::vector<uint8_t> Bytes(const void* data, size_t size) {
    auto p = static_cast<const uint8_t*>(data);
    return {p, p + size};
}

} // namespace

TEST(RegistryPaths, EveryHiveSpellingReachesTheSameKey) {
    ScratchKey machine(HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE");
    machine.PutString(L"X", L"Where", L"machine");
    // The same relative path in the current user's hive, so that a wrong hive shows.
    base::UniqueRegKey mirror;
    // RegCreateKeyExW also creates missing parent keys, so the whole relative path can be made in
    // one call.
    RegCreateKeyExW(HKEY_CURRENT_USER, (machine.Relative() + L"\\X").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    mirror.put(), nullptr);
    // The size is in bytes and includes the terminator: five wide characters of two bytes each
    // make 10.
    RegSetValueExW(mirror.get(), L"Where", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"user"), 10);
    // Closes the handle well before the tree is deleted below, since Windows keeps a deleted key
    // until its last handle is closed.
    mirror.reset();

    const std::wstring rel = machine.Relative() + L"\\X";
    struct Case { std::wstring path; const wchar_t* expected; };
    // A hive name is recognised in either case, in its long, short or older form, and with
    // Computer in front. A path that names no hive falls back to the default one, the current
    // user, so both the bare path and Computer plus the bare path must read "user".
    const Case cases[] = {
        {L"HKLM\\" + rel, L"machine"},
        {L"hklm\\" + rel, L"machine"},
        {L"Computer\\HKEY_LOCAL_MACHINE\\" + rel, L"machine"},
        {L"HKEY_LOCAL_MACHINE\\" + rel + L"\\", L"machine"},
        {L"HKEY_MACHINE\\" + rel, L"machine"},
        {L"Hkey_Local_Machine\\" + rel, L"machine"},
        {rel, L"user"},
        {L"HKCU\\" + rel, L"user"},
        {L"Computer\\" + rel, L"user"},
    };
    TWinRegistry reg;
    for (const auto& c : cases) EXPECT_EQ(reg.GetStringValue(c.path, L"Where"), c.expected) << c.path;
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
    RegDeleteTreeW(HKEY_CURRENT_USER, machine.Relative().c_str());
    // RegDeleteKeyW refuses a key that still has subkeys, so this parent goes only when nothing
    // else is left in it.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TavUtilTests");
}

// A scratch key handle serves as the default hive, so keys named after hives land inside it.
TEST(RegistryPaths, WithoutAutomaticHiveTheHiveNameIsAKeyName) {
    ScratchKey scratch(HKEY_CURRENT_USER);
    TWinRegistry manual;
    manual.SetManualHive(scratch.Handle());
    // SetManualHive switches the automatic hive off by itself, while SetDefaultHive needs the
    // separate SetAutomaticHive(false) below. The loop then expects the same behaviour from both
    // objects.
    EXPECT_FALSE(manual.AutomaticHive());
    TWinRegistry automatic;
    automatic.SetDefaultHive(scratch.Handle());
    automatic.SetAutomaticHive(false);

    for (TWinRegistry* reg : {&manual, &automatic}) {
        // The levels are created one by one because CreateKey makes just the last part of a path
        // and fails when the parent is missing.
        EXPECT_TRUE(reg->CreateKey(L"HKEY_LOCAL_MACHINE"));
        EXPECT_TRUE(reg->CreateKey(L"HKEY_LOCAL_MACHINE\\Software"));
        EXPECT_TRUE(reg->CreateKey(L"HKEY_LOCAL_MACHINE\\Software\\X"));
        EXPECT_TRUE(scratch.Has(L"HKEY_LOCAL_MACHINE\\Software\\X"));
        // Deleting the top key takes the levels below with it, which also leaves the scratch key
        // empty for the second object.
        EXPECT_TRUE(reg->DeleteKey(L"HKEY_LOCAL_MACHINE"));
        EXPECT_FALSE(scratch.Has(L"HKEY_LOCAL_MACHINE"));
    }
}

TEST(RegistryHives, NamesAndHandles) {
    // The first name is the one HiveToString must return; the others are accepted as input only.
    struct Case { HKEY hive; std::vector<const wchar_t*> names; };
    const Case cases[] = {
        {HKEY_CLASSES_ROOT, {L"HKEY_CLASSES_ROOT", L"HKCR", L"HKEY_CLASSES"}},
        {HKEY_CURRENT_USER, {L"HKEY_CURRENT_USER", L"HKCU", L"HKEY_USER"}},
        {HKEY_LOCAL_MACHINE, {L"HKEY_LOCAL_MACHINE", L"HKLM", L"HKEY_MACHINE"}},
        {HKEY_USERS, {L"HKEY_USERS", L"HKU"}},
        {HKEY_CURRENT_CONFIG, {L"HKEY_CURRENT_CONFIG", L"HKCC", L"HKEY_CONFIG"}},
        {HKEY_PERFORMANCE_DATA, {L"HKEY_PERFORMANCE_DATA", L"HKPD"}},
        {HKEY_DYN_DATA, {L"HKEY_DYN_DATA", L"HKEY_DD"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TWinRegistry::HiveToString(c.hive), c.names[0]);
        for (const wchar_t* name : c.names) {
            HKEY found = nullptr;
            EXPECT_TRUE(TWinRegistry::StringToHiveEx(name, found)) << name;
            EXPECT_EQ(found, c.hive) << name;
            EXPECT_EQ(TWinRegistry::StringToHive(name, nullptr), c.hive) << name;
        }
    }
    // A handle that is not one of the predefined hives gets a fixed text instead of an error.
    EXPECT_EQ(TWinRegistry::HiveToString(reinterpret_cast<HKEY>(0x1234)), L"Unknown");
    HKEY untouched = HKEY_USERS;
    // These two functions match the whole name exactly. Lower case, a leading space or a trailing
    // backslash fails here, although the path "hklm\..." works in the reading methods, so those
    // must do more than this lookup.
    for (const wchar_t* notAHive : {L"hklm", L"", L" HKLM", L"HKLM\\", L"Computer"}) {
        EXPECT_FALSE(TWinRegistry::StringToHiveEx(notAHive, untouched)) << notAHive;
        // On failure StringToHive hands back its second argument.
        EXPECT_EQ(TWinRegistry::StringToHive(notAHive, HKEY_CURRENT_USER), HKEY_CURRENT_USER) << notAHive;
    }
    // StringToHiveEx must leave its output variable alone when it returns false, so the starting
    // value has survived all five failed lookups.
    EXPECT_EQ(untouched, HKEY_USERS);
}

TEST(RegistryObjectState, DefaultsAndModes) {
    TWinRegistry reg;
    EXPECT_EQ(reg.DefaultHive(), HKEY_CURRENT_USER);
    EXPECT_EQ(reg.ErrorKind(), TRegistryErrorKind::Receive);
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
    EXPECT_TRUE(reg.AutomaticHive());
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::Unloaded);
    EXPECT_TRUE(static_cast<bool>(reg.OnRaiseError()));
    // This call has a side effect: it replaces Unloaded with the mode detected for the system,
    // Windows64 here.
    EXPECT_TRUE(reg.WinModeLoaded());
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::Windows64);
    reg.SetNewRegistryMode(TRegistryMode::Automatic);
    // Once a mode has been chosen, a second call keeps it, so Automatic is not overwritten.
    EXPECT_TRUE(reg.WinModeLoaded());
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::Automatic);
    reg.ResetRegistryMode();
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::Windows64);
}

// HKLM\Software is kept apart for 32-bit and 64-bit programs; the mode picks the view.
TEST(RegistryObjectState, RegistryModeChoosesTheView) {
    const std::wstring rel = L"Software\\TavUtilTests\\View" + std::to_wstring(GetCurrentProcessId());
    struct Case { TRegistryMode mode; REGSAM lands, absent; };
    const Case cases[] = {
        {TRegistryMode::Windows32, KEY_WOW64_32KEY, KEY_WOW64_64KEY},
        {TRegistryMode::Windows64, KEY_WOW64_64KEY, KEY_WOW64_32KEY},
        {TRegistryMode::Unloaded, KEY_WOW64_64KEY, KEY_WOW64_32KEY},  // a 64-bit program's own view
    };
    for (const auto& c : cases) {
        TWinRegistry reg;
        reg.SetRegistryMode(c.mode);
        // The parent has to exist in the same view before the next line can create the key below
        // it, and without either key the checks that follow would mean nothing.
        ASSERT_TRUE(reg.CreateKey(L"HKLM\\Software\\TavUtilTests"));
        ASSERT_TRUE(reg.CreateKey(L"HKLM\\" + rel));
        base::UniqueRegKey k;
        // Opens the key directly with an explicit view flag, so the check does not depend on how
        // the class picks its view. For Windows32 the key must be found with KEY_WOW64_32KEY and
        // be absent with KEY_WOW64_64KEY.
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, rel.c_str(), 0, KEY_READ | c.lands, k.put()), ERROR_SUCCESS);
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, rel.c_str(), 0, KEY_READ | c.absent, k.put()), ERROR_SUCCESS);
        // The handle is closed first so that the deletion below can take full effect.
        k.reset();
        EXPECT_TRUE(reg.DeleteKey(L"HKLM\\" + rel));
        reg.DeleteKey(L"HKLM\\Software\\TavUtilTests");
        EXPECT_EQ(reg.LastError(), TRegistryError::None);
    }
}

TEST(RegistryValues, TypedWritesReadBack) {
    ScratchKey key(HKEY_CURRENT_USER);
    TWinRegistry reg;
    const std::wstring k = key.Full();
    reg.WriteValue(k, L"Text", L"hello");
    reg.WriteValue(k, L"Text2", std::wstring(L"world"));
    // A negative number checks that the sign survives storage as a DWORD, which is unsigned.
    reg.WriteValue(k, L"Number", int32_t(-42));
    reg.WriteValue(k, L"Flag", true);
    reg.WriteValue(k, L"Real", 2.5);
    reg.WriteCurrency(k, L"Money", 12.3456);
    reg.WriteValue(k, L"When", TDateTime{45000.75});
    reg.WriteValue(k, L"Day", TDate{45000});
    reg.WriteValue(k, L"Hour", TTime{0.25});

    EXPECT_EQ(reg.GetStringValue(k, L"Text"), L"hello");
    EXPECT_EQ(reg.GetStringValue(k, L"Text2"), L"world");
    EXPECT_EQ(reg.GetIntValue(k, L"Number"), -42);
    EXPECT_TRUE(reg.GetBooleanValue(k, L"Flag"));
    EXPECT_DOUBLE_EQ(reg.GetFloatValue(k, L"Real"), 2.5);
    EXPECT_DOUBLE_EQ(reg.GetCurrencyValue(k, L"Money"), 12.3456);
    EXPECT_DOUBLE_EQ(reg.GetDateTimeValue(k, L"When").Value, 45000.75);
    EXPECT_DOUBLE_EQ(reg.GetDateValue(k, L"Day").Value, 45000);
    EXPECT_DOUBLE_EQ(reg.GetTimeValue(k, L"Hour").Value, 0.25);
    EXPECT_EQ(reg.LastError(), TRegistryError::None);

    // Stored the way other programs see them.
    EXPECT_EQ(key.Raw(L"", L"Number").first, DWORD(REG_DWORD));
    // A flag is stored as a four-byte number, so true becomes 1 followed by three zero bytes in
    // little-endian order.
    EXPECT_EQ(key.Raw(L"", L"Flag").second, Bytes("\1\0\0\0", 4));
    const double real = 2.5;
    // A floating-point number is stored as its eight raw bytes under REG_BINARY; the registry has
    // no type of its own for it.
    EXPECT_EQ(key.Raw(L"", L"Real"), std::make_pair(DWORD(REG_BINARY), Bytes(&real, 8)));
    // Currency is kept as a 64-bit integer scaled by 10000, so 12.3456 is stored as 123456 with
    // four exact decimals.
    const int64_t money = 123456;
    EXPECT_EQ(key.Raw(L"", L"Money").second, Bytes(&money, 8));

    EXPECT_EQ(reg.GetValueType(k, L"Text"), DWORD(REG_SZ));
    EXPECT_EQ(reg.GetValueType(k, L"Number"), DWORD(REG_DWORD));
    EXPECT_EQ(reg.GetValueType(k, L"Real"), DWORD(REG_BINARY));
    // A missing value is answered with REG_NONE rather than with an exception.
    EXPECT_EQ(reg.GetValueType(k, L"Missing"), DWORD(REG_NONE));
    // The registry promises no order for value names, so the comparison ignores it.
    EXPECT_THAT(reg.GetValueNames(k),
                UnorderedElementsAre(L"Text", L"Text2", L"Number", L"Flag", L"Real", L"Money", L"When", L"Day",
                                     L"Hour"));
    EXPECT_TRUE(reg.GetValueExists(k, L"Flag"));
    EXPECT_TRUE(reg.DeleteValue(k, L"Flag"));
    EXPECT_FALSE(reg.GetValueExists(k, L"Flag"));
    // The value is already gone, so a second deletion reports false.
    EXPECT_FALSE(reg.DeleteValue(k, L"Flag"));
}

TEST(RegistryValues, ValuesAsText) {
    ScratchKey key(HKEY_CURRENT_USER);
    key.PutString(L"", L"Text", L"abc");
    const wchar_t expand[] = L"%TEMP%\\x";
    // The size counts the terminating null as well, as the registry expects for string data.
    key.Put(L"", L"Expand", REG_EXPAND_SZ, expand, sizeof expand);
    const int32_t number = -7;
    key.Put(L"", L"Number", REG_DWORD, &number, 4);
    const uint8_t blob[] = {0x01, 0xAB, 0xFF};
    key.Put(L"", L"Blob", REG_BINARY, blob, 3);
    // The literal's own terminator follows the last written null, which gives the double null that
    // ends a REG_MULTI_SZ list.
    const wchar_t multi[] = L"one\0two\0";
    key.Put(L"", L"Multi", REG_MULTI_SZ, multi, sizeof multi);
    // Larger than 32 bits can hold, so a conversion that cut the number down to a DWORD would
    // show.
    const int64_t big = 5000000000LL;
    key.Put(L"", L"Big", REG_QWORD, &big, 8);

    DialogRecorder dialogs;
    TWinRegistry reg;
    const std::wstring k = key.Full();
    struct Case { const wchar_t* name; const wchar_t* asString; const wchar_t* asStringEx; };
    // The plain method answers for strings and DWORDs and gives an empty text for the other types
    // in this table. The Ex method also joins a string list with line breaks and prints a QWORD in
    // decimal. Neither expands %TEMP%, and a missing value is no error for either.
    const Case cases[] = {
        {L"Text", L"abc", L"abc"},          {L"Expand", L"%TEMP%\\x", L"%TEMP%\\x"},
        {L"Number", L"-7", L"-7"},          {L"Multi", L"", L"one\r\ntwo"},
        {L"Big", L"", L"5000000000"},       {L"Missing", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reg.GetValueAsString(k, c.name), c.asString) << c.name;
        EXPECT_EQ(reg.GetValueAsStringEx(k, c.name), c.asStringEx) << c.name;
    }
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
    EXPECT_THAT(dialogs.Take(), IsEmpty());

    // A binary value takes the string read, which fails.
    EXPECT_EQ(reg.GetValueAsString(k, L"Blob"), L"");
    EXPECT_EQ(reg.LastError(), TRegistryError::ReadError);
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(kReadError));
    // The Ex method writes binary data as two upper-case hex digits per byte: 01, AB and FF become
    // 01ABFF.
    EXPECT_EQ(reg.GetValueAsStringEx(k, L"Blob"), L"01ABFF");
}

TEST(RegistryErrors, MissingKeysAndValues) {
    ScratchKey key(HKEY_CURRENT_USER);
    DialogRecorder dialogs;
    TWinRegistry reg;

    // A missing value reads as empty without an error.
    EXPECT_EQ(reg.GetStringValue(key.Full(), L"Nothing"), L"");
    // A missing key is treated like a missing value when a string is read.
    EXPECT_EQ(reg.GetStringValue(key.Full(L"NoKey"), L"Nothing"), L"");
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
    EXPECT_THAT(dialogs.Take(), IsEmpty());

    // Writes never create the key.
    reg.WriteStringValue(key.Full(L"NoKey"), L"V", L"x");
    EXPECT_EQ(reg.LastError(), TRegistryError::AccessDenied);
    EXPECT_FALSE(key.Has(L"NoKey"));
    const auto lines = dialogs.Take();
    // Stops the test before lines[0] is read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    // A recorded dialog has its parts joined by bars, with the message and the button at the end.
    // The part in front is left open here.
    EXPECT_THAT(lines[0], testing::EndsWith(L"|" + kAccessDenied + L"|OK"));

    // A successful operation leaves the last error alone.
    EXPECT_TRUE(reg.CreateKey(key.Full(L"Now")));
    EXPECT_EQ(reg.LastError(), TRegistryError::AccessDenied);

    // A number that is missing or of another type is a read error.
    key.PutString(L"", L"Text", L"12");
    // The stored text "12" is not converted to a number; the type has to match.
    EXPECT_EQ(reg.GetIntValue(key.Full(), L"Text"), 0);
    EXPECT_EQ(reg.GetIntValue(key.Full(), L"Nothing"), 0);
    EXPECT_FALSE(reg.GetBooleanValue(key.Full(), L"Nothing"));
    EXPECT_EQ(reg.GetFloatValue(key.Full(), L"Text"), 0.0);
    EXPECT_EQ(reg.LastError(), TRegistryError::ReadError);
    // Each of the four failed reads raises its own dialog, even though the error code stays the
    // same.
    EXPECT_EQ(dialogs.TakeTexts(), std::vector<std::wstring>(4, kReadError));

    // A key whose parent is missing cannot be made.
    EXPECT_FALSE(reg.CreateKey(key.Full(L"A\\B")));
    EXPECT_FALSE(key.Has(L"A"));
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(kAccessDenied));
    // Asking about, deleting or listing a missing key is answered with false or an empty list and
    // raises no dialog, unlike creating one.
    EXPECT_FALSE(reg.KeyExists(key.Full(L"A\\B")));
    EXPECT_FALSE(reg.DeleteKey(key.Full(L"A")));
    EXPECT_THAT(reg.GetKeyNames(key.Full(L"A")), IsEmpty());
    EXPECT_THAT(dialogs.Take(), IsEmpty());
}

TEST(RegistryErrors, ErrorModes) {
    ScratchKey key(HKEY_CURRENT_USER);
    DialogRecorder dialogs;
    const std::wstring missing = key.Full(L"Missing");

    TWinRegistry disabled;
    disabled.SetErrorKind(TRegistryErrorKind::Disabled);
    // Disabled still records the error in LastError but shows nothing; the dialog check further
    // down covers this object too.
    disabled.WriteIntValue(missing, L"V", 1);
    EXPECT_EQ(disabled.LastError(), TRegistryError::AccessDenied);

    TWinRegistry receive;
    std::vector<TRegistryError> received;
    // A handler set here replaces the default one, so the errors arrive in the vector and no
    // dialog appears.
    receive.SetOnRaiseError([&](TRegistryError e) { received.push_back(e); });
    receive.WriteIntValue(missing, L"V", 1);
    receive.GetIntValue(key.Full(), L"V");
    EXPECT_THAT(received, ElementsAre(TRegistryError::AccessDenied, TRegistryError::ReadError));
    // An empty handler must be tolerated: the error is still recorded, and nothing is called.
    receive.SetOnRaiseError(nullptr);
    receive.GetIntValue(key.Full(), L"V");
    EXPECT_EQ(receive.LastError(), TRegistryError::ReadError);
    EXPECT_THAT(dialogs.Take(), IsEmpty());

    TWinRegistry system;
    system.SetErrorKind(TRegistryErrorKind::OperatingSystem);
    // In this mode a failure leaves the method as an exception, so callers cannot rely on a return
    // value.
    EXPECT_THROW(system.WriteIntValue(missing, L"V", 1), std::system_error);
    EXPECT_THAT(dialogs.Take(), IsEmpty());

    // The default handler's texts.
    TWinRegistry shown;
    // Four errors go in and three texts come out, because the default handler shows nothing for
    // None.
    for (TRegistryError e : {TRegistryError::AccessDenied, TRegistryError::KeyNoExist, TRegistryError::ReadError,
                             TRegistryError::None})
        shown.RegistryReceiveError(e);
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(kAccessDenied, kKeyNoExist, kReadError));
}

TEST(RegistryKeys, CreateListAndDeleteWithEverythingBelow) {
    ScratchKey key(HKEY_CURRENT_USER);
    TWinRegistry reg;
    EXPECT_TRUE(reg.CreateKey(key.Full(L"A")));
    EXPECT_TRUE(reg.CreateKey(key.Full(L"A\\B")));
    // A trailing backslash is ignored and does not count as another, empty level.
    EXPECT_TRUE(reg.CreateKey(key.Full(L"A\\B\\C\\")));
    EXPECT_TRUE(reg.CreateKey(key.Full(L"D")));
    key.PutString(L"A\\B\\C", L"V", L"deep");
    EXPECT_TRUE(reg.KeyExists(key.Full(L"A\\B\\C")));
    // Only direct subkeys are listed, so B and C do not appear.
    EXPECT_THAT(reg.GetKeyNames(key.Full()), UnorderedElementsAre(L"A", L"D"));
    EXPECT_TRUE(reg.DeleteKey(key.Full(L"A")));
    EXPECT_FALSE(key.Has(L"A"));
    EXPECT_FALSE(reg.KeyExists(key.Full(L"A")));
    EXPECT_THAT(reg.GetKeyNames(key.Full()), ElementsAre(L"D"));
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
}

namespace {

// A small tree with values of several types, to copy around.
void PlantTree(const ScratchKey& key, const std::wstring& at) {
    key.PutString(at, L"Name", L"tree");
    const uint8_t blob[] = {0, 1, 2, 250};
    key.Put(at, L"Blob", REG_BINARY, blob, sizeof blob);
    const wchar_t multi[] = L"a\0b\0";
    key.Put(at, L"Multi", REG_MULTI_SZ, multi, sizeof multi);
    const wchar_t expand[] = L"%WINDIR%";
    key.Put(at, L"Expand", REG_EXPAND_SZ, expand, sizeof expand);
    key.Put(at, L"Empty", REG_NONE, nullptr, 0);
    const DWORD n = 7;
    key.Put(at + L"\\Sub", L"N", REG_DWORD, &n, 4);
    key.PutString(at + L"\\Sub\\Deeper", L"", L"default value");
}

// Compares type and bytes of each value in the list, which has to be kept in step with PlantTree:
// a value added there is not checked until it is named here too. Extra values in the target go
// unnoticed.
void ExpectSameTree(const ScratchKey& key, const std::wstring& from, const std::wstring& to) {
    for (const auto& [sub, name] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"", L"Name"}, {L"", L"Blob"}, {L"", L"Multi"}, {L"", L"Expand"}, {L"", L"Empty"},
             {L"\\Sub", L"N"}, {L"\\Sub\\Deeper", L""}}) {
        EXPECT_TRUE(key.Has(to + sub)) << to + sub;
        EXPECT_EQ(key.Raw(to + sub, name), key.Raw(from + sub, name)) << to + sub << L" " << name;
    }
}

} // namespace

TEST(RegistryKeys, CopyAndMoveKeepEveryValueAndSubkey) {
    ScratchKey key(HKEY_CURRENT_USER);
    PlantTree(key, L"Src");
    // A twin of the source, needed because the move below deletes the source and leaves nothing to
    // compare with.
    PlantTree(key, L"Reference");
    TWinRegistry reg;

    // The source is a full path with its hive, while the target is given relative to the hive.
    EXPECT_TRUE(reg.CopyKey(key.Full(L"Src"), key.Relative() + L"\\Copy"));
    ExpectSameTree(key, L"Src", L"Copy");
    EXPECT_TRUE(key.Has(L"Src"));

    // Into a deeper place that does not exist yet, deleting the source.
    EXPECT_TRUE(reg.MoveKey(key.Full(L"Src"), key.Relative() + L"\\New\\Place\\", true));
    ExpectSameTree(key, L"Reference", L"New\\Place");
    EXPECT_FALSE(key.Has(L"Src"));
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
}

TEST(RegistryKeys, CopyRefusesMissingSourcesAndItsOwnSubtree) {
    ScratchKey key(HKEY_CURRENT_USER);
    PlantTree(key, L"Src");
    DialogRecorder dialogs;
    TWinRegistry reg;

    EXPECT_FALSE(reg.CopyKey(key.Full(L"Nothing"), key.Relative() + L"\\Copy"));
    EXPECT_FALSE(key.Has(L"Copy"));
    // A target inside the source has to be refused: the copy would feed on itself, and deleting
    // the source afterwards would take the result with it.
    EXPECT_FALSE(reg.MoveKey(key.Full(L"Src"), key.Relative() + L"\\Src\\Sub\\Inside", true));
    // Registry key names ignore case, so src is the source itself and the comparison must ignore
    // case too.
    EXPECT_FALSE(reg.CopyKey(key.Full(L"Src"), key.Relative() + L"\\src"));
    EXPECT_FALSE(key.Has(L"Src\\Sub\\Inside"));
    EXPECT_TRUE(key.Has(L"Src"));
    EXPECT_EQ(reg.LastError(), TRegistryError::AccessDenied);
    // Each refusal raises exactly one dialog.
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(kAccessDenied, kAccessDenied, kAccessDenied));
}

TEST(RegistryKeys, CloneNumbersTheCopies) {
    ScratchKey key(HKEY_CURRENT_USER);
    PlantTree(key, L"Settings");
    TWinRegistry reg;
    // The answer is the new key's name without its path. Numbering starts at 2 and moves on past
    // names already in use, so the second call gives 3.
    EXPECT_EQ(reg.CloneKey(key.Full(L"Settings")), L"Settings(2)");
    EXPECT_EQ(reg.CloneKey(key.Full(L"Settings")), L"Settings(3)");
    ExpectSameTree(key, L"Settings", L"Settings(2)");
    ExpectSameTree(key, L"Settings", L"Settings(3)");

    DialogRecorder dialogs;
    // With nothing to copy the name comes back empty, and no empty key may be left behind.
    EXPECT_EQ(reg.CloneKey(key.Full(L"Nothing")), L"");
    EXPECT_FALSE(key.Has(L"Nothing(2)"));
    EXPECT_EQ(reg.LastError(), TRegistryError::AccessDenied);
}

TEST(RegistryKeys, RenameMovesWithinTheParent) {
    ScratchKey key(HKEY_CURRENT_USER);
    PlantTree(key, L"Old");
    PlantTree(key, L"Reference");
    key.PutString(L"Taken", L"Mine", L"yes");
    DialogRecorder dialogs;
    TWinRegistry reg;

    // The second argument is a bare name, not a path; the key stays under the same parent.
    EXPECT_TRUE(reg.RenameKey(key.Full(L"Old"), L"Renamed"));
    EXPECT_FALSE(key.Has(L"Old"));
    ExpectSameTree(key, L"Reference", L"Renamed");
    EXPECT_EQ(reg.LastError(), TRegistryError::None);

    // Onto an existing key nothing moves, and the answer is that a key of the new name exists.
    EXPECT_TRUE(reg.RenameKey(key.Full(L"Renamed"), L"Taken"));
    EXPECT_TRUE(key.Has(L"Renamed"));
    // Raw gives REG_NONE for a value that is not there, so this shows that nothing was merged into
    // the existing key.
    EXPECT_EQ(key.Raw(L"Taken", L"Name").first, DWORD(REG_NONE));
    EXPECT_EQ(reg.LastError(), TRegistryError::None);
    EXPECT_THAT(dialogs.Take(), IsEmpty());
    // From a missing key nothing moves either.
    EXPECT_FALSE(reg.RenameKey(key.Full(L"Old"), L"Other"));
    EXPECT_FALSE(key.Has(L"Other"));
    EXPECT_EQ(reg.LastError(), TRegistryError::KeyNoExist);
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(kKeyNoExist));
}

// A path that is only a hive names no key: every operation on a key answers through the error
// mode instead of acting on the hive itself.
TEST(RegistryErrors, BareHiveNamesNoKey) {
    DialogRecorder dialogs;
    // Covers a short and a long hive name, the Computer prefix, several trailing backslashes and
    // an empty path, which stands for the default hive.
    for (const wchar_t* path : {L"HKCU", L"HKEY_CURRENT_USER\\", L"Computer\\HKEY_LOCAL_MACHINE", L"hklm\\\\", L""}) {
        // The trace needs narrow text; copying character by character is enough because these
        // paths are plain ASCII.
        SCOPED_TRACE(std::string(path, path + wcslen(path)));
        TWinRegistry reg;
        // Keeps the dialogs away while LastError still tells which error was raised.
        reg.SetErrorKind(TRegistryErrorKind::Disabled);
        struct Case { std::function<bool()> op; TRegistryError error; };
        const Case cases[] = {
            {[&] { return reg.KeyExists(path); }, TRegistryError::ReadError},
            {[&] { return reg.CreateKey(path); }, TRegistryError::AccessDenied},
            {[&] { return reg.DeleteKey(path); }, TRegistryError::AccessDenied},
            {[&] { return !reg.CloneKey(path).empty(); }, TRegistryError::AccessDenied},
            {[&] { return reg.RenameKey(path, L"TavNowhere"); }, TRegistryError::KeyNoExist},
            {[&] { return reg.MoveKey(path, L"Software\\TavNowhere", true); }, TRegistryError::AccessDenied},
            {[&] { return reg.CopyKey(path, L"Software\\TavNowhere"); }, TRegistryError::AccessDenied},
        };
        // The order of the table matters, as the operations share one object and LastError carries
        // over from one to the next.
        for (const auto& c : cases) {
            EXPECT_FALSE(c.op());
            EXPECT_EQ(reg.LastError(), c.error);
        }
    }
    // A real key directly under the hive must still be found, so the refusal is limited to the
    // bare hive.
    EXPECT_TRUE(TWinRegistry().KeyExists(L"HKCU\\Software"));
    // Also confirms that the refused move and copy left no target behind, since their relative
    // target lies in the current user's hive.
    EXPECT_FALSE(TWinRegistry().KeyExists(L"HKCU\\Software\\TavNowhere"));
    EXPECT_THAT(dialogs.Take(), IsEmpty());
    TWinRegistry shown;
    // With the default error mode the same refusal does reach the user as a dialog.
    EXPECT_FALSE(shown.KeyExists(L"HKCU"));
    EXPECT_THAT(dialogs.TakeTexts(), ElementsAre(kReadError));
}

// The quiet read the appearance settings use: a value only when it is there as a DWORD.
TEST(RegistryDwordRead, AnswersOnlyForAStoredDword) {
    ScratchKey scratch(HKEY_CURRENT_USER);
    // The top bit is set, so a read that went through a signed number would be noticed.
    const DWORD accent = 0xFF3C78D7;
    scratch.Put(L"Dwm", L"AccentColor", REG_DWORD, &accent, sizeof accent);
    scratch.PutString(L"Dwm", L"Text", L"1");
    // The hive is passed separately to ReadDwordValue, so the key path must not contain it.
    const std::wstring key = scratch.Relative() + L"\\Dwm";
    EXPECT_EQ(ReadDwordValue(HKEY_CURRENT_USER, key, L"AccentColor"), accent);
    EXPECT_EQ(ReadDwordValue(HKEY_CURRENT_USER, key, L"Text"), std::nullopt) << "a string is no DWORD";
    EXPECT_EQ(ReadDwordValue(HKEY_CURRENT_USER, key, L"Missing"), std::nullopt);
    // A missing key gives the same empty answer as a missing value, so callers have one case to
    // handle.
    EXPECT_EQ(ReadDwordValue(HKEY_CURRENT_USER, scratch.Relative() + L"\\NoKey", L"AccentColor"), std::nullopt);
}
