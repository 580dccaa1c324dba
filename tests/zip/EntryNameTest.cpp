/*
 * Checks the gate between names in an archive and paths on disk: bytes are decoded to text by
 * DecodeEntryName, and MakeSafeEntryName turns that text into a relative path or gives a reason
 * for refusing it.
 */
#include <gtest/gtest.h>

#include "tests/zip/Sandbox.h"
#include "zip/EntryName.h"

using namespace tav;
using ziptest::Native;

TEST(EntryName, SafeNamesBecomeRelativePaths) {
    struct Case { const wchar_t* name; const wchar_t* path; bool folder; };
    // "." parts and doubled slashes vanish, so "./" leaves an empty path, the target folder
    // itself. A trailing slash is what marks a folder.
    const Case cases[] = {
        {L"readme.txt", L"readme.txt", false},
        {L"docs/guide/a.txt", L"docs/guide/a.txt", false},
        {L"docs\\guide\\a.txt", L"docs/guide/a.txt", false},  // Windows tools write backslashes
        {L"docs/", L"docs", true},
        {L"./a//b/./c", L"a/b/c", false},
        {L"..a/b..c/.hidden", L"..a/b..c/.hidden", false},
        {L"console.txt/com10/lpt", L"console.txt/com10/lpt", false},  // only exact device names
        {L"./", L"", true},
    };
    for (const auto& c : cases) {
        SafeEntryName safe = MakeSafeEntryName(c.name);
        EXPECT_EQ(safe.Refusal, L"") << "for \"" << c.name << "\"";
        EXPECT_EQ(safe.Path, Native(c.path)) << "for \"" << c.name << "\"";
        EXPECT_EQ(safe.IsFolder, c.folder) << "for \"" << c.name << "\"";
    }
}

TEST(EntryName, NamesThatCouldLeaveTheFolderOrMisbehaveAreRefused) {
    const wchar_t* names[] = {
        L"", L"../evil.txt", L"a/../../evil.txt", L"a\\..\\..\\evil.txt", L"a/..", L"/etc/passwd",
        L"\\evil.txt", L"C:\\evil.txt", L"C:evil.txt", L"\\\\server\\share\\x", L"//server/share/x",
        L"\\\\?\\C:\\evil.txt", L"file.txt:stream", L"file.txt::$DATA", L"CON", L"nul.txt", L"Aux .log",
        L"dir/LPT1", L"COM\u00B9", L"CONOUT$", L"trailing.", L"trailing ", L"dir./x", L"a<b", L"a>b",
        L"a|b", L"a?b", L"a*b", L"a\"b", L"bad\x01name", L"nul\0hidden",
    };
    for (const wchar_t* name : names) {
        SafeEntryName safe = MakeSafeEntryName(name);
        EXPECT_NE(safe.Refusal, L"") << "\"" << name << "\" was accepted as \"" << safe.Path << "\"";
    }
    // An embedded NUL is part of the name, not its end.
    EXPECT_NE(MakeSafeEntryName(std::wstring(L"ok\0..\\..\\x", 10)).Refusal, L"");
}

TEST(EntryName, DecodesUtf8AndCodePage437) {
    std::wstring text;
    // The literal is split because a hex escape takes every hex digit that follows: "\x9Cber"
    // would swallow the b and the e.
    ASSERT_TRUE(DecodeEntryName("\xC3\x9C" "ber/\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xF0\x9F\x98\x80.txt", true, text));
    EXPECT_EQ(text, L"\u00DCber/\u0444\u0430\u0439\u043B \U0001F600.txt");
    ASSERT_TRUE(DecodeEntryName("\x81" "ber \x9A\xE1\xFF", false, text));
    EXPECT_EQ(text, L"\u00FCber \u00DC\u00DF\u00A0");
    // Malformed UTF-8: a cut-off sequence, overlong forms of "/", a surrogate, a value above
    // U+10FFFF, a stray continuation byte and a byte that never occurs. Overlong forms matter
    // most, as they could hide a separator from a check on the bytes.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xFF"})
        EXPECT_FALSE(DecodeEntryName(bad, true, text)) << "accepted bytes of " << bad;
}
