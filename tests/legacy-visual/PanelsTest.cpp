// The legacy panel and the accent-colour cache it paints from.
#include "legacy-visual/Panels.h"
#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/GraphicControl.h"
#include "base/UniqueHandle.h"
#include <gtest/gtest.h>
#include <windows.h>

using namespace tav;

namespace {
const wchar_t kDwm[] = L"Software\\Microsoft\\Windows\\DWM\\";

// Sets or removes the window manager's accent value for one test and puts it back afterwards.
class AccentValue {
public:
    // Opens the key, creating it if necessary, and remembers the present value. The value belongs
    // to the current user and not to the test, so it has to be saved before the first Set or
    // Remove.
    AccentValue() {
        HKEY raw = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kDwm, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &raw, nullptr);
        key_.reset(raw);
        // Holds the buffer's size on entry and the size of the stored data on return.
        DWORD size = sizeof(saved_);
        had_ = ::RegQueryValueExW(key_.get(), L"AccentColor", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved_), &size) ==
               ERROR_SUCCESS;
    }
    // Runs even when an assertion leaves the test early. If there was no value before, it is
    // removed and not written as 0, because a missing value has a meaning of its own for the
    // cache.
    ~AccentValue() {
        if (had_) Set(saved_);
        else Remove();
    }
    void Set(DWORD v) {
        ::RegSetValueExW(key_.get(), L"AccentColor", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
    }
    void Remove() { ::RegDeleteValueW(key_.get(), L"AccentColor"); }

private:
    base::UniqueRegKey key_;
    DWORD saved_ = 0;
    bool had_ = false;
};

class Sheet : public platform::Form {
public:
    Sheet() : platform::Form(nullptr) {
        SetBorderStyle(platform::BorderStyle::None);
        SetBounds(0, 0, 300, 200);
    }
};

// Builds a Windows colour with red in the low byte: Rgb(0, 120, 212) is 0xD47800.
constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
} // namespace

// Brightness is the whole-number mean of the three channels. Below 110 it is raised to 110, above
// 155 it is lowered to 155, and every channel moves by the same amount. For (255, 255, 60) the
// mean is 570 / 3 = 190, so 35 is taken from each, giving (220, 220, 25).
TEST(AccentColors, AdjustedColourHasAMiddleBrightness) {
    struct Case { TColor in, out; } cases[] = {
        {Rgb(20, 20, 20), Rgb(110, 110, 110)},    // brightness 20: +90
        {Rgb(250, 250, 250), Rgb(155, 155, 155)}, // brightness 250: -95
        {Rgb(0, 120, 212), Rgb(0, 120, 212)},     // brightness 110: in range
        {Rgb(0, 120, 215), Rgb(0, 120, 215)},     // 111
        {Rgb(0, 0, 90), Rgb(80, 80, 170)},        // brightness 30: +80
        {Rgb(255, 255, 60), Rgb(220, 220, 25)},   // brightness 190: -35
    };
    for (const auto& k : cases) EXPECT_EQ(AdjustAccentBrightness(k.in), k.out) << std::hex << k.in;
}

TEST(AccentColors, ReadsTheStoredAccentAtMostEveryThirtySeconds) {
    AccentValue value;
    value.Set(0xFFD47800); // alpha 255, blue 212, green 120, red 0
    // The test has its own clock, so no real waiting is needed. The cache calls the lambda, which
    // reads the variable by reference, so adding to it moves the cache's time.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    AccentColorCache cache([&] { return now; });
    EXPECT_EQ(cache.ColorOf(CAccentColor::Accent), Rgb(0, 120, 212));
    EXPECT_EQ(cache.ColorOf(CAccentColor::AccentAdjust), Rgb(0, 120, 212)) << "brightness 110 is in range";
    EXPECT_EQ(cache.ColorOf(CAccentColor::AccentCustom), Rgb(23, 117, 197));
    EXPECT_EQ(cache.ColorOf(CAccentColor::None), Rgb(0, 120, 212));
    // Four questions at the same moment cost one registry read: all kinds are answered from what
    // was read for the first.
    EXPECT_EQ(cache.Reads(), 1);

    value.Set(0xFF141414); // a very dark accent
    // Exactly 30 seconds still returns the old colour although the stored value has changed. One
    // second more makes the age 31 and triggers the second read.
    now += std::chrono::seconds(30);
    EXPECT_EQ(cache.ColorOf(CAccentColor::Accent), Rgb(0, 120, 212)) << "30 seconds are not more than 30";
    now += std::chrono::seconds(1);
    EXPECT_EQ(cache.ColorOf(CAccentColor::Accent), Rgb(20, 20, 20));
    EXPECT_EQ(cache.ColorOf(CAccentColor::AccentAdjust), Rgb(110, 110, 110));
    EXPECT_EQ(cache.Reads(), 2);

    value.Remove();
    now += std::chrono::seconds(31);
    // With the value removed, the cache falls back to a fixed blue and does not keep the last
    // colour read. Its brightness is 335 / 3 = 111, so the adjusted colour is the same.
    EXPECT_EQ(cache.ColorOf(CAccentColor::Accent), Rgb(0, 120, 215)) << "without a stored value";
    EXPECT_EQ(cache.ColorOf(CAccentColor::AccentAdjust), Rgb(0, 120, 215));
}

TEST(AccentColors, APartlyTransparentAccentKeepsItsColour) {
    AccentValue value;
    value.Set(0x80102030); // alpha 128: the modulo alone would leave a system-colour reference
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    AccentColorCache cache([&] { return now; });
    // The low three bytes are blue 0x10, green 0x20 and red 0x30. The alpha of 128 must not leak
    // into the result, where the top bit would make the colour negative.
    EXPECT_EQ(cache.ColorOf(CAccentColor::Accent), Rgb(0x30, 0x20, 0x10));
    EXPECT_GE(cache.ColorOf(CAccentColor::AccentAdjust), 0);
}

TEST(CPanelTest, WithoutAnAccentItKeepsItsParentsColourAndReadsNothing) {
    Sheet form;
    form.SetColor(0x123456);
    // The shared cache lives longer than one test and may have been read already, so the count is
    // compared with its value at the start and not with zero.
    const int reads = AccentColors().Reads();
    auto* p = new CPanel(&form);
    p->SetParent(&form);
    EXPECT_EQ(p->UseAccentColor(), CAccentColor::None);
    EXPECT_EQ(p->BevelOuter(), platform::BevelCut::None);
    EXPECT_EQ(p->BevelKind(), platform::BevelKind::None);
    EXPECT_TRUE(p->ParentColor());
    EXPECT_EQ(p->Color(), 0x123456);
    p->Invalidate();
    form.SetColor(0x654321);
    EXPECT_EQ(p->Color(), 0x654321);
    EXPECT_EQ(AccentColors().Reads(), reads) << "no registry read for a plain panel";
}

TEST(CPanelTest, AnAccentKindPaintsTheCachedColour) {
    Sheet form;
    form.SetColor(0x123456);
    auto* p = new CPanel(&form);
    p->SetParent(&form);
    p->SetUseAccentColor(CAccentColor::AccentCustom);
    EXPECT_FALSE(p->ParentColor());
    // This test stores no accent value, so the expected colour must hold whatever accent the user
    // has chosen. Accent itself does depend on the user, which is why it is compared with the
    // cache below.
    EXPECT_EQ(p->Color(), Rgb(23, 117, 197));
    form.SetColor(0x000000);
    EXPECT_EQ(p->Color(), Rgb(23, 117, 197)) << "the parent's colour no longer reaches it";
    p->SetUseAccentColor(CAccentColor::Accent);
    EXPECT_EQ(p->Color(), AccentColors().Accent);
    platform::Bitmap b(p->Width(), p->Height());
    p->PaintTo(b.Canvas().Handle());
    EXPECT_EQ(b.PixelColor(5, 5), AccentColors().Accent);
}

// A child that says it covers its bounds but draws nothing: what shows there is what its parent
// left, so the panel's own fill is seen only where the parent painted.
class CoverProbe : public platform::GraphicControl {
public:
    CoverProbe(platform::Component* owner, bool opaque) : platform::GraphicControl(owner), opaque_(opaque) {}
    // The panel's painting takes this answer at its word, so the two settings give different
    // results for a child that never draws.
    bool Opaque() const noexcept override { return opaque_; }

private:
    bool opaque_;
};

TEST(CPanelTest, PaintsNothingUnderAnOpaqueChildAndEverythingUnderATransparentOne) {
    for (const bool opaque : {true, false}) {
        Sheet form;
        auto* p = new CPanel(&form);
        p->SetParent(&form);
        p->SetBounds(0, 0, 100, 80);
        p->SetUseAccentColor(CAccentColor::AccentCustom);
        auto* child = new CoverProbe(p, opaque);
        child->SetParent(p);
        child->SetBounds(10, 10, 40, 30);
        platform::Bitmap b(p->Width(), p->Height());
        // Magenta marks the pixels that the panel leaves untouched, as it differs from the panel's
        // own colour.
        b.Canvas().Brush().Color = Rgb(255, 0, 255);
        b.Canvas().FillRect(RECT{0, 0, p->Width(), p->Height()});
        p->PaintTo(b.Canvas().Handle());
        EXPECT_EQ(b.PixelColor(5, 5), Rgb(23, 117, 197)) << "opaque child: " << opaque;
        // The child covers x from 10 to 50 and y from 10 to 40, so this is the one sample inside
        // it; (5, 5) and (60, 60) lie outside. Under an opaque child the magenta survives, under a
        // transparent one the panel has filled it.
        EXPECT_EQ(b.PixelColor(30, 25), opaque ? Rgb(255, 0, 255) : Rgb(23, 117, 197)) << "opaque child: " << opaque;
        EXPECT_EQ(b.PixelColor(60, 60), Rgb(23, 117, 197)) << "opaque child: " << opaque;
    }
}
