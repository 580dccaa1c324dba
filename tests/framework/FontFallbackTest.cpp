// Text in a script the face lacks, and icon glyphs of a missing icon font, drawn into bitmaps:
// what shows must be real glyphs or the built-in shapes, never the empty box a face draws for a
// character it does not have.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/FontFallback.h"

namespace {

constexpr int kSize = 48;

struct Sheet : platform::Bitmap {
    Sheet() : platform::Bitmap(kSize, kSize) {
        Canvas().Brush().Color = 0xFFFFFF;
        Canvas().FillRect(RECT{0, 0, kSize, kSize});
        Canvas().Brush().Style = platform::BrushStyle::Clear;
        Canvas().Font().SetColor(0x000000);
        Canvas().Font().SetHeight(-28);
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> p;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) p.push_back(PixelColor(x, y));
        return p;
    }
};

using Pixels = std::vector<COLORREF>;

int Ink(const Pixels& p) {
    int n = 0;
    for (COLORREF c : p) n += c != 0xFFFFFF;
    return n;
}

// The face's own rendering of a character through GDI alone, fallback or not.
Pixels Plain(const std::wstring& face, const std::wstring& text) {
    Sheet s;
    s.Canvas().Font().SetName(face);
    s.Canvas().RequireFont();
    RECT r{0, 0, kSize, kSize};
    ::DrawTextW(s.Canvas().Handle(), text.c_str(), static_cast<int>(text.size()), &r,
                DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    return s.Pixels();
}

// Through the framework's text helper, as every control draws.
Pixels Framework(const std::wstring& face, const std::wstring& text) {
    Sheet s;
    s.Canvas().Font().SetName(face);
    orva::DrawTextRect(s.Canvas(), RECT{0, 0, kSize, kSize}, text,
                       orva::FXTextFlags{orva::FXTextFlag::Center, orva::FXTextFlag::VerticalCenter});
    return s.Pixels();
}

// A private-use character no text face has: what the face draws for a missing glyph.
const std::wstring kNoGlyph = L"\xF8FE";

} // namespace

// "DejaVu Serif" has no CJK and no system font link under Wine, so only the framework's own
// fallback can draw these; "Segoe UI" is what the programs ask for.
TEST(FontFallback, JapaneseChineseAndKoreanDrawAsGlyphsNotBoxes) {
    const struct {
        const wchar_t* Language;
        std::wstring A, B;
    } cases[] = {{L"Japanese", L"\x3042", L"\x30A4"},  // あ イ
                 {L"Chinese", L"\x4E2D", L"\x6587"},   // 中 文
                 {L"Korean", L"\xD55C", L"\xAE00"}};   // 한 글
    for (const wchar_t* face : {L"DejaVu Serif", L"Segoe UI"}) {
        const Pixels box = Framework(face, kNoGlyph);
        ASSERT_GT(Ink(box), 0) << "the face draws its box for a missing glyph";
        for (const auto& c : cases) {
            const Pixels a = Framework(face, c.A), b = Framework(face, c.B);
            EXPECT_GT(Ink(a), 0) << c.Language << " in " << face;
            EXPECT_NE(a, box) << c.Language << " in " << face << " drew the missing-glyph box";
            EXPECT_NE(a, b) << c.Language << " in " << face << ": two characters drew alike";
        }
    }
    // The fault the fallback mends: the face alone draws the box.
    EXPECT_EQ(Plain(L"DejaVu Serif", L"\x4E2D"), Plain(L"DejaVu Serif", kNoGlyph));
}

TEST(FontFallback, MeasuringAndDrawingTakeTheSameFace) {
    platform::Bitmap b(200, 60);
    auto& c = b.Canvas();
    c.Font().SetName(L"DejaVu Serif");
    c.Font().SetHeight(-20);
    const std::wstring text = L"\x65E5\x672C\x8A9E\x306E\x30C6\x30AD\x30B9\x30C8";  // 日本語のテキスト
    const std::wstring face = platform::FallbackFace(L"DejaVu Serif", text);
    ASSERT_FALSE(face.empty()) << "no face of the fallback list has Japanese";
    platform::Font f;
    f.SetName(face);
    f.SetHeight(-20);
    platform::Bitmap probe(10, 10);
    probe.Canvas().SetFont(f);
    EXPECT_EQ(c.TextWidth(text), probe.Canvas().TextWidth(text)) << "measured in another face than " << face;
    EXPECT_TRUE(platform::FallbackFace(L"DejaVu Serif", L"Latin text").empty());
    // After a text that needed it, the font's own face is back.
    const int latin = c.TextWidth(L"Latin");
    platform::Bitmap own(10, 10);
    own.Canvas().Font().SetName(L"DejaVu Serif");
    own.Canvas().Font().SetHeight(-20);
    EXPECT_EQ(latin, own.Canvas().TextWidth(L"Latin"));
}

// Glyphs of the icon font where it is missing (under Wine), or where the face the program names
// lacks them: the built-in shape, or nothing at all.
TEST(IconGlyphFallback, AMissingGlyphDrawsItsShapeOrNothingButNeverABox) {
    const struct {
        const wchar_t* Face;
        wchar_t Glyph;
        bool Shape;
    } cases[] = {
        {L"Segoe MDL2 Assets", 0xE10A, true},   // close: the font is not installed here
        {L"Segoe Fluent Icons", 0xF0E3, true},  // the package sheet's icon
        {L"DejaVu Sans", 0xE10A, true},         // an installed face without the glyph
        {L"Segoe MDL2 Assets", 0xE9F9, false},  // no built-in shape: nothing
        {L"DejaVu Sans", 0xE9F9, false},
    };
    for (const auto& c : cases) {
        Sheet drawn;
        drawn.Canvas().Font().SetName(c.Face);
        orva::DrawIconGlyphs(drawn.Canvas(), RECT{0, 0, kSize, kSize}, std::wstring(1, c.Glyph));
        const Pixels box = Plain(c.Face, std::wstring(1, c.Glyph));
        const std::wstring what = std::wstring(c.Face) + L" U+" + std::to_wstring(static_cast<int>(c.Glyph));
        if (c.Shape) {
            EXPECT_GT(Ink(drawn.Pixels()), 20) << "no shape for " << testing::PrintToString(what);
        } else {
            EXPECT_EQ(Ink(drawn.Pixels()), 0) << "something drawn for " << testing::PrintToString(what);
        }
        if (Ink(box) > 0) {
            EXPECT_NE(drawn.Pixels(), box) << "the box for " << testing::PrintToString(what);
        }
    }
}
