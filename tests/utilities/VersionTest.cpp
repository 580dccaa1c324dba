#include <gtest/gtest.h>

#include "utilities/Version.h"

using namespace tav;

namespace {
TVersionRec V(const wchar_t* text) {
    TVersionRec v;
    v.Parse(text);
    return v;
}
} // namespace

TEST(Version, ParsesEverySeparatorAndKeepsFourParts) {
    struct Case { const wchar_t* text; TVersionRec expected; };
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
    TVersionRec v;
    EXPECT_THROW(v.Parse(L"3.x"), EConvertError);
    EXPECT_EQ(v.Major, 3);  // parts before the bad one are kept
}

TEST(Version, ComparesNumbersNotText) {
    EXPECT_TRUE(V(L"1.10.0").NewerThan(V(L"1.9.9")));
    EXPECT_FALSE(V(L"1.9.9").NewerThan(V(L"1.10.0")));
    EXPECT_EQ(V(L"1.2.0.0").CompareTo(V(L"1.2")), TRelation::Equal);
    EXPECT_EQ(V(L"1.2").CompareTo(V(L"1.2.0.1")), TRelation::Smaller);
    EXPECT_FALSE(V(L"1.2").NewerThan(V(L"1.2")));
}

TEST(Version, TextForms) {
    TVersionRec v = MakeVersion(1, 2, 0, 7);
    EXPECT_EQ(v.ToString(), L"1.2.0");
    EXPECT_EQ(v.ToString(true), L"1.2.0.7");
    EXPECT_EQ(v.ToString(L',', true), L"1,2,0,7");
    v.Clear();
    EXPECT_EQ(v.ToString(true), L"0.0.0.0");
}
