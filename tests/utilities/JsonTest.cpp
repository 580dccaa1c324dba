/*
 * Checks the JSON reader, the object writer and the UTF-8 conversion they rely on for text outside
 * ASCII. Reading is tested on one document holding every kind of value, then on malformed texts
 * that must raise, and writing is compared byte for byte. A last step feeds written text back to
 * the reader, so escapes must agree in both directions.
 */
#include <gtest/gtest.h>

#include "utilities/Json.h"
#include "utilities/Utf8.h"

using namespace tav;
using Kind = TJSONValue::TKind;

TEST(Json, ReadsEveryKindOfValue) {
    const TJSONValue v = ParseJSON(
        " {\"version\":\"1.4.0\",\"n\":-12.5e3,\"ok\":true,\"no\":false,\"nothing\":null,"
        "\"list\":[1,{\"name\":\"x\"},[]],\"text\":\"a\\\"b\\\\c\\/\\n\\u00e9\\ud83d\\ude00\",\"\":0} ");
    ASSERT_EQ(v.Kind, Kind::Object);
    // The member with the empty name counts as well, which makes eight.
    ASSERT_EQ(v.Members.size(), 8u);
    EXPECT_EQ(v.Members[0].Name, L"version");
    EXPECT_EQ(v.Find(L"version")->Text, L"1.4.0");
    EXPECT_EQ(v.Find(L"n")->Kind, Kind::Number);
    EXPECT_EQ(v.Find(L"n")->AsText(), L"-12.5e3");  // as written
    EXPECT_EQ(v.Find(L"ok")->AsText(), L"true");
    EXPECT_EQ(v.Find(L"no")->AsText(), L"false");
    EXPECT_EQ(v.Find(L"nothing")->Kind, Kind::Null);
    // Null and arrays have no text form, unlike numbers and booleans, so AsText gives nothing
    // instead of an empty string.
    EXPECT_FALSE(v.Find(L"nothing")->AsText());
    EXPECT_FALSE(v.Find(L"list")->AsText());
    EXPECT_EQ(v.Find(L"list[1].name")->AsText(), L"x");
    EXPECT_EQ(v.Find(L"list[0]")->AsText(), L"1");
    EXPECT_EQ(v.Find(L"text")->Text, L"a\"b\\c/\n\u00e9" + Utf8ToWide("\xF0\x9F\x98\x80"));
    // An empty path means the value itself, even though this object has a member with an empty
    // name.
    EXPECT_EQ(v.Find(L""), &v);
    // Indexes count from 0, so the list of three ends at list[2]. Malformed paths, and steps into
    // a value of the wrong kind, give null and do not raise.
    for (const wchar_t* missing : {L"absent", L"list[3]", L"list[x]", L"list[]", L"version.more", L"list.name", L"["})
        EXPECT_EQ(v.Find(missing), nullptr) << missing;
}

TEST(Json, RefusesWhatIsNotExactlyOneValue) {
    for (const char* bad : {"", "{", "{\"a\"}", "{\"a\":1,}", "[1,]", "tru", "01", "1.", "-", "\"open", "\"tab\there\"",
                            "\"\\x\"", "\"\\u12\"", "{} {}", "{a:1}", "'x'", "nul", "[1 2]"}) {
        EXPECT_THROW(ParseJSON(bad), EJSONError) << bad;
    }
    // Nesting has a limit between the 50 levels accepted below and the 100000 refused here.
    EXPECT_THROW(ParseJSON(std::string(100000, '[') + std::string(100000, ']')), EJSONError);  // no stack overflow
    EXPECT_EQ(ParseJSON(std::string(50, '[') + std::string(50, ']')).Kind, Kind::Array);
}

TEST(Json, WritesObjectsInAscii) {
    EXPECT_EQ(WriteJSONObject({{L"mode", L"getversion"}, {L"app", L"Quillfetch"}}),
              "{\"mode\":\"getversion\",\"app\":\"Quillfetch\"}");
    EXPECT_EQ(WriteJSONObject({{L"a", L"q\"b\\\n\u00e9\u4e2d\x7f"}}),
              "{\"a\":\"q\\\"b\\\\\\u000a\\u00e9\\u4e2d\x7f\"}");
    EXPECT_EQ(WriteJSONObject({{L"s", Utf8ToWide("\xF0\x9F\x98\x80")}}), "{\"s\":\"\\ud83d\\ude00\"}");
    EXPECT_EQ(WriteJSONObject({}), "{}");
    // What is written reads back.
    const std::wstring odd = L"x\u00e9\u4e2d\"\\\t" + Utf8ToWide("\xF0\x9F\x98\x80");
    EXPECT_EQ(ParseJSON(WriteJSONObject({{L"k", odd}})).Find(L"k")->Text, odd);
}

TEST(Utf8, RoundTripsAndReplacesMalformedInput) {
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
    EXPECT_EQ(Utf8ToWide(text).substr(0, 3), L"a\u00e9\u4e2d");
    // In order: a sequence cut short, an overlong form, an encoded surrogate, a value beyond
    // U+10FFFF and a stray continuation byte. Only the first resulting character is checked, so
    // the number of replacements stays open.
    for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\x80"})
        EXPECT_EQ(Utf8ToWide(bad).substr(0, 1), L"\uFFFD") << static_cast<int>(static_cast<unsigned char>(bad[0]));
}
