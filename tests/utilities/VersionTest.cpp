/*
 * Covers version numbers from text to comparison and back, and the two forms in which a version
 * service can deliver one: a plain page, which CleanVersionPage tidies, and a JSON answer, which
 * ReadAPIAnswer parses and keeps so that GetDownloadLink can look up dotted paths in it.
 */
#include <gtest/gtest.h>

#include "utilities/Json.h"
#include "utilities/Version.h"

using namespace tav;

namespace {
// For valid texts only: Parse throws on a bad one and the exception reaches the test.
TVersionRec V(const wchar_t* text) {
    TVersionRec v;
    v.Parse(text);
    return v;
}
} // namespace

TEST(Version, ParsesEverySeparatorAndKeepsFourParts) {
    struct Case { const wchar_t* text; TVersionRec expected; };
    // Missing parts count as 0 and a fifth part is dropped without an error.
    const Case cases[] = {
        {L"1.2", MakeVersion(1, 2, 0, 0)},   {L"1,2,3,4", MakeVersion(1, 2, 3, 4)},
        {L"7", MakeVersion(7, 0, 0, 0)},     {L"", MakeVersion(0, 0, 0, 0)},
        {L"1-2-3", MakeVersion(1, 2, 3, 0)}, {L"1.2.3.4.5", MakeVersion(1, 2, 3, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(V(c.text).CompareTo(c.expected), TRelation::Equal) << "for \"" << c.text << "\"";
}

TEST(Version, RejectsPartsThatAreNotWholeNumbers) {
    for (const wchar_t* bad : {L"1.2-beta", L"1..2", L"x", L"1. 2"}) {
        TVersionRec v;
        EXPECT_THROW(v.Parse(bad), EConvertError) << "for \"" << bad << "\"";
    }
    // Parts are stored from left to right as they are read, so 3 is already in place when "x"
    // throws.
    TVersionRec v;
    EXPECT_THROW(v.Parse(L"3.x"), EConvertError);
    EXPECT_EQ(v.Major, 3);  // parts before the bad one are kept
}

TEST(Version, ComparesNumbersNotText) {
    // As text, "1.10" would sort before "1.9"; as numbers, 10 is larger than 9.
    EXPECT_TRUE(V(L"1.10.0").NewerThan(V(L"1.9.9")));
    EXPECT_FALSE(V(L"1.9.9").NewerThan(V(L"1.10.0")));
    EXPECT_EQ(V(L"1.2.0.0").CompareTo(V(L"1.2")), TRelation::Equal);
    EXPECT_EQ(V(L"1.2").CompareTo(V(L"1.2.0.1")), TRelation::Smaller);
    EXPECT_FALSE(V(L"1.2").NewerThan(V(L"1.2")));
}

TEST(Version, TextForms) {
    TVersionRec v = MakeVersion(1, 2, 0, 7);
    // The fourth part is left out unless asked for, even when it is not 0 as here.
    EXPECT_EQ(v.ToString(), L"1.2.0");
    EXPECT_EQ(v.ToString(true), L"1.2.0.7");
    EXPECT_EQ(v.ToString(L',', true), L"1,2,0,7");
    v.Clear();
    EXPECT_EQ(v.ToString(true), L"0.0.0.0");
}

TEST(VersionService, CleansAVersionPage) {
    struct Case { const wchar_t* page; const wchar_t* text; };
    // Line breaks go wherever they stand, outer quotes go as a pair and a doubled quote inside
    // becomes one. A single quote has no partner and stays.
    const Case cases[] = {
        {L"  1.4.2\r\n", L"1.4.2"},
        {L"\t'2.0.1'\r\n", L"2.0.1"},
        {L"'it''s'", L"it's"},
        {L"1.\r2\r", L"1.2"},
        {L"'", L"'"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanVersionPage(c.page), c.text) << "for \"" << c.page << "\"";
}

TEST(VersionService, ReadsTheServiceAnswer) {
    TVersionRec v = MakeVersion(9, 9, 9, 9);
    v.ReadAPIAnswer(R"({"version":"1.5.2","download":{"url":"https://example.invalid/q.exe","size":42}})");
    EXPECT_EQ(v.ToString(true), L"1.5.2.0");
    EXPECT_EQ(v.GetDownloadLink(L"download.url"), L"https://example.invalid/q.exe");
    // A number is handed out as text, while an object or a missing path gives an empty text.
    EXPECT_EQ(v.GetDownloadLink(L"download.size"), L"42");
    EXPECT_EQ(v.GetDownloadLink(L"download"), L"");
    EXPECT_EQ(v.GetDownloadLink(L"missing.path"), L"");

    // Answers that are no object, or have no version, raise; an object is kept either way.
    for (const char* bad : {"[1]", "\"1.2\"", "not json"}) {
        TVersionRec w;
        EXPECT_ANY_THROW(w.ReadAPIAnswer(bad)) << bad;
        EXPECT_EQ(w.APIResponse, nullptr) << bad;
    }
    TVersionRec w;
    // The error comes after the object was stored, so its other members can still be read.
    EXPECT_THROW(w.ReadAPIAnswer(R"({"download":"x"})"), EJSONError);
    EXPECT_EQ(w.GetDownloadLink(L"download"), L"x");
    EXPECT_THROW(w.ReadAPIAnswer(R"({"version":"1.2-beta"})"), EConvertError);
    EXPECT_EQ(TVersionRec().GetDownloadLink(L"x"), L"");
}
