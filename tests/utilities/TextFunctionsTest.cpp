/*
 * Pins down the text helpers with fixed inputs: truth values, splitting, searching, cutting and
 * lower case. Positions in the occurrence and range functions count from 1, and 0 means not found,
 * while IndexOfText counts from 0 and gives -1.
 */
#include <gtest/gtest.h>

#include "utilities/TextFunctions.h"

using namespace tav;

TEST(TextToBool, AcceptsOnlyTrueAndOneAndMinusOne) {
    struct Case { const wchar_t* text; bool expected; };
    const Case cases[] = {
        {L"true", true}, {L"TRUE", true}, {L"True", true}, {L"1", true}, {L"-1", true},
        {L" true", false}, {L"yes", false}, {L"on", false}, {L"2", false}, {L"", false}, {L"false", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToBool(c.text), c.expected) << "for \"" << c.text << "\"";
    EXPECT_EQ(BoolToText(true), L"true");
    EXPECT_EQ(BoolToText(false), L"false");
}

TEST(SplitText, KeepsEmptyPieces) {
    using V = std::vector<std::wstring>;
    // A separator at the end yields a last empty piece, yet an empty text yields no piece at all.
    EXPECT_EQ(SplitText(L"a\rb\r", L"\r"), (V{L"a", L"b", L""}));
    EXPECT_EQ(SplitText(L"a,,b", L","), (V{L"a", L"", L"b"}));
    EXPECT_EQ(SplitText(L"", L","), V{});
    EXPECT_EQ(SplitText(L"abc", L","), V{L"abc"});
    // Only the separator's first character is dropped.
    EXPECT_EQ(SplitText(L"a::b", L"::"), (V{L"a", L":b"}));
}

TEST(IndexOfText, IsCaseSensitiveAndFindsFirst) {
    std::vector<std::wstring> list{L"-help", L"-silent", L"-silent"};
    EXPECT_EQ(IndexOfText(L"-silent", list), 1);
    EXPECT_EQ(IndexOfText(L"-Silent", list), -1);
}

TEST(Occurrences, CountsOverlapsAndLocatesNth) {
    // Matches may overlap: "aa" starts at 1 and at 2.
    EXPECT_EQ(CountOccurrences(L"aa", L"aaa", false), 2);
    EXPECT_EQ(CountOccurrences(L"AB", L"abxab", true), 2);
    EXPECT_EQ(CountOccurrences(L"AB", L"abxab", false), 0);
    EXPECT_EQ(NthOccurrence(L"b", L"abcabc", 1, 0, false), 2);
    EXPECT_EQ(NthOccurrence(L"b", L"abcabc", 2, 0, false), 5);
    EXPECT_EQ(NthOccurrence(L"b", L"abcabc", 3, 0, false), 0);
    EXPECT_EQ(NthOccurrence(L"B", L"abcabc", 2, 0, true), 5);
    // The search begins after the given position: with 2, the b at 2 is passed over and the one at
    // 5 is the first.
    EXPECT_EQ(NthOccurrence(L"b", L"abcabc", 1, 2, false), 5);
}

TEST(Ranges, CutAndCopy) {
    // Both ends belong to the range, so 2 to 4 is "bcd". The last argument of CopyRange leaves the
    // ends out, and a start below 1 is cut to the text.
    EXPECT_EQ(CutRange(L"abcdef", 2, 4), L"aef");
    EXPECT_EQ(CopyRange(L"abcdef", 2, 4, false), L"bcd");
    EXPECT_EQ(CopyRange(L"abcdef", 2, 4, true), L"c");
    EXPECT_EQ(CopyRange(L"abcdef", -3, 2, false), L"ab");
}

// Lower case follows the letters of the user's language, not ASCII alone.
TEST(LowerCase, MapsLettersBeyondAscii) {
    EXPECT_EQ(LowerCase(L"\u00C4\u00D6\u00DC \u00C9\u00D1 \u0141\u0179 \u041F\u0420\u0418\u0412\u0415\u0422 \u0391\u03A3 Stra\u00DFe"),
              L"\u00E4\u00F6\u00FC \u00E9\u00F1 \u0142\u017A \u043F\u0440\u0438\u0432\u0435\u0442 \u03B1\u03C3 stra\u00DFe");
    // The multiplication sign sits among the capital letters of Latin-1 but is no letter; adding
    // 0x20 as for its neighbours would make it a division sign.
    EXPECT_EQ(LowerCase(L"\u00D7 1-2"), L"\u00D7 1-2");
    EXPECT_EQ(CountOccurrences(L"\u00E4", L"\u00C4\u00E4\u00C4", true), 3);
    EXPECT_TRUE(TextToBool(L"TRUE"));
}
