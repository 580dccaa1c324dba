// The blur material: the blur routine, colour resolution and tint, cropping the shared images
// at the control's screen position, and when the images are rebuilt.
#include "UiTestSupport.h"
#include "framework/BlurMaterial.h"
#include "framework/FXUtilities.h"
#include "framework/Forms.h"
#include "platform/ScreenCapture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numeric>
#include <stdexcept>

using namespace uitest;
using orva::FXBlurMaterial;
using orva::FXBlurVersion;
using orva::FXGlassRefreshMode;
using orva::TColor;
using orva::ThemeManager;

namespace {
// A 24-bit image whose left half is one colour and right half another.
std::unique_ptr<platform::Bitmap> TwoHalves(int w, int h, int left, int right) {
    // Colours are in 0xBBGGRR order, so 0x0000FF is red and 0xFF0000 is blue. The split is at w /
    // 2: in a width of 40, columns 0 to 19 are left and 20 to 39 right.
    auto b = std::make_unique<platform::Bitmap>(w, h, platform::PixelFormat::Bits24);
    b->Canvas().Brush().Color = left;
    b->Canvas().FillRect(RECT{0, 0, w / 2, h});
    b->Canvas().Brush().Color = right;
    b->Canvas().FillRect(RECT{w / 2, 0, w, h});
    return b;
}

// The theme mode and the screenshot are global, so each test sets the real screenshot aside,
// starts in the light theme and puts the screenshot back at the end. Tests that plant an image of
// their own also set LastCaptureTime, because its age decides whether the image is kept.
class BlurMaterial : public ::testing::Test {
protected:
    void SetUp() override {
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
        savedShot = std::move(orva::ScreenshotImage);
    }
    void TearDown() override {
        orva::ScreenshotImage = std::move(savedShot);
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::Auto);
    }
    // A material on a window-less form at (x, y) of the screen, showing the given screenshot.
    FXBlurMaterial* Place(BareForm& form, int x, int y) {
        form.SetBounds(x, y, 200, 120);
        auto* glass = new FXBlurMaterial(&form);
        glass->SetVersion(FXBlurVersion::Screenshot);
        // Manual mode keeps form moves from refreshing the shared image, so the tests decide when
        // that happens.
        glass->SetRefreshMode(FXGlassRefreshMode::Manual);
        glass->SetBounds(0, 0, 40, 30);
        glass->SetParent(&form);
        return glass;
    }
    std::unique_ptr<platform::Bitmap> savedShot;
};
} // namespace

TEST(GaussianBlurRoutine, TheKernelStopsWhereBothTailsTogetherFallBelowHalfAColourStep) {
    struct Case { double radius; size_t taps; };
    // The counts are odd, a centre tap plus equal sides: 17 taps reach 8 pixels each way, 49 reach
    // 24, 5 reach 2 and 3 reach 1.
    for (Case c : {Case{3, 17}, Case{8, 49}, Case{1, 5}, Case{0.5, 3}}) {
        auto k = orva::GaussianKernel(c.radius);
        EXPECT_EQ(k.size(), c.taps) << "radius " << c.radius;
        // The weights must sum to 1, or blurring would brighten or darken flat areas. The start
        // value 0.0 keeps the sum in double; an int 0 would truncate it at each step.
        EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 1.0, 1e-9);
        EXPECT_DOUBLE_EQ(k.front(), k.back());
        EXPECT_GT(k[k.size() / 2], k[k.size() / 2 - 1]);
    }
}

TEST(GaussianBlurRoutine, OnlyTwentyFourBitBitmapsAreBlurred) {
    platform::Bitmap b(8, 8, platform::PixelFormat::Bits32);
    try {
        orva::GaussianBlur(b, 3);
        // Reached only when no exception came. The text is compared exactly below, so rewording
        // the message in the routine breaks this test.
        FAIL() << "a 32-bit bitmap was blurred";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "GaussianBlur only works for 24-bit bitmaps");
    }
}

TEST(GaussianBlurRoutine, AnEdgeIsSoftenedAndFlatAreasAndBordersKeepTheirColour) {
    auto b = TwoHalves(40, 10, 0x000000, 0xFFFFFF);
    orva::GaussianBlur(*b, 3);
    // Radius 3 reaches 8 pixels and the edge lies between columns 19 and 20, so column 0 sees
    // nothing but black and column 39 nothing but white. The small margins leave room for
    // rounding.
    EXPECT_LE(Red(b->PixelColor(0, 5)), 1) << "clamped edges pull in no light from outside";
    EXPECT_GE(Red(b->PixelColor(39, 5)), 253);
    // Columns 18 and 21 mirror each other, each one pixel away from the column at the edge. What
    // one gains in white the other loses, so their sum stays near 255.
    const int nearLeft = Red(b->PixelColor(18, 5)), nearRight = Red(b->PixelColor(21, 5));
    EXPECT_GT(nearLeft, 10);
    EXPECT_LT(nearRight, 245);
    EXPECT_NEAR(nearLeft + nearRight, 255, 3) << "the edge blurs symmetrically";
    // Rows 0 and 9 are the top and bottom borders, where part of the kernel falls outside the
    // image. The input does not vary from row to row, so the results must match exactly.
    EXPECT_EQ(b->PixelColor(18, 0), b->PixelColor(18, 9)) << "columns of a horizontal edge stay equal";

    auto big = TwoHalves(400, 80, 0x0000FF, 0xFF0000);
    orva::DownscaledGaussianBlur(*big, 8, 10, false);
    EXPECT_NEAR(Red(big->PixelColor(2, 40)), 255, 4) << "mirrored edges keep the border's colour";
    EXPECT_NEAR(Blue(big->PixelColor(397, 40)), 255, 4);
    // Column 200 is the first blue one of the unblurred image, so a clear share of red there shows
    // that the blur crossed the edge.
    const TColor middle = big->PixelColor(200, 40);
    EXPECT_GT(Red(middle), 40);
    EXPECT_GT(Blue(middle), 40);
}

TEST_F(BlurMaterial, StartsWithTheDocumentedValues) {
    BareForm form;
    FXBlurMaterial glass(&form);
    EXPECT_EQ(glass.Width(), 150);
    EXPECT_EQ(glass.Height(), 200);
    EXPECT_EQ(glass.RefreshMode(), FXGlassRefreshMode::Automatic);
    EXPECT_EQ(glass.Version(), FXBlurVersion::WallpaperBlurred);
    EXPECT_EQ(glass.DarkTintOpacity(), 75);
    EXPECT_EQ(glass.WhiteTintOpacity(), 200);
    EXPECT_TRUE(glass.EnableTinting());
    EXPECT_FALSE(glass.InvalidateAbove());
    EXPECT_EQ(glass.CustomColors().LightBackGround(), 0x00FFFFFF);
    EXPECT_EQ(glass.CustomColors().DarkBackGround(), 0);
    EXPECT_FALSE(glass.TimerRunning());
    EXPECT_FALSE(glass.IsContainer());

    glass.SetBounds(10, 20, 30, 40);
    // The amounts go top, right, bottom, left. The bounds start as the rectangle 10, 20, 40, 60,
    // so the top becomes 20 - 1 = 19, the right 40 + 2 = 42, the bottom 60 + 3 = 63 and the left
    // 10 - 4 = 6.
    glass.Inflate(1, 2, 3, 4);
    EXPECT_EQ(glass.BoundsRect(), (RECT{6, 19, 42, 63}));
    glass.SetRefreshMode(FXGlassRefreshMode::Timer);
    EXPECT_TRUE(glass.TimerRunning());
    glass.SetRefreshMode(FXGlassRefreshMode::Manual);
    EXPECT_FALSE(glass.TimerRunning());
}

TEST_F(BlurMaterial, VersionNonePaintsThePlainThemeBackground) {
    BareForm form;
    auto* glass = Place(form, 0, 0);
    glass->SetVersion(FXBlurVersion::None);
    glass->ReDraw();
    EXPECT_EQ(glass->BufferBitmap().PixelColor(5, 5), 0xFFFFFF);
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    // No ReDraw follows here, so the buffer shows black only if UpdateTheme repaints it by itself.
    glass->UpdateTheme(false);
    EXPECT_EQ(glass->BufferBitmap().PixelColor(5, 5), 0x000000);
    EXPECT_EQ(glass->Background(), 0);

    glass->CustomColors().SetDarkBackGround(0x00336699);
    glass->CustomColors().SetEnabled(true);
    glass->UpdateTheme(false);
    EXPECT_EQ(glass->BufferBitmap().PixelColor(5, 5), 0x336699) << "custom colours decide when enabled";
}

TEST_F(BlurMaterial, TheImageIsTintedWhiteAt200InLightAndBlackAt75InDark) {
    BareForm form;
    auto* glass = Place(form, 0, 0);
    orva::ScreenshotImage = TwoHalves(400, 300, 0x0000FF, 0x0000FF); // pure red everywhere
    orva::LastCaptureTime = std::chrono::system_clock::now();
    glass->ReDraw();
    TColor light = glass->BufferBitmap().PixelColor(10, 10);
    EXPECT_NEAR(Red(light), 255, 2);
    // White at opacity 200 over pure red lifts green from 0 to 255 * 200 / 255 = 200, while red is
    // already full at 255.
    EXPECT_NEAR(Green(light), 200, 3) << std::hex << light;

    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    glass->UpdateTheme(false); // recaptures the screen: put the red image back
    orva::ScreenshotImage = TwoHalves(400, 300, 0x0000FF, 0x0000FF);
    glass->ReDraw();
    TColor dark = glass->BufferBitmap().PixelColor(10, 10);
    // Black at opacity 75 leaves 255 - 75 = 180 parts of the red, and green stays at 0.
    EXPECT_NEAR(Red(dark), 255 * 180 / 255, 3) << std::hex << dark;
    EXPECT_NEAR(Green(dark), 0, 2);

    glass->SetEnableTinting(false);
    glass->ReDraw();
    EXPECT_EQ(glass->BufferBitmap().PixelColor(10, 10), 0x0000FF);
}

TEST_F(BlurMaterial, EachMaterialCropsTheSharedImageAtItsOwnScreenPosition) {
    const RECT desktop = platform::VirtualScreenRect();
    orva::ScreenshotImage = TwoHalves(platform::Width(desktop), platform::Height(desktop), 0x0000FF, 0xFF0000);
    orva::LastCaptureTime = std::chrono::system_clock::now();
    // The virtual desktop can start left of zero: with left at -1920 and a width of 3840, the
    // middle is at screen position 0. The planted image spans the whole desktop, so its colour
    // boundary lies exactly there.
    const int middle = desktop.left + platform::Width(desktop) / 2;
    BareForm leftForm, rightForm;
    // The material is 40 wide, so it covers middle - 100 to middle - 61, all red, although its
    // form reaches into the blue half. The other one starts 60 pixels past the boundary.
    auto* left = Place(leftForm, middle - 100, 10);
    auto* right = Place(rightForm, middle + 60, 10);
    for (auto* g : {left, right}) {
        g->SetEnableTinting(false);
        g->ReDraw();
    }
    EXPECT_EQ(left->BufferBitmap().PixelColor(5, 5), 0x0000FF);
    EXPECT_EQ(right->BufferBitmap().PixelColor(5, 5), 0xFF0000);

    leftForm.SetBounds(middle + 20, 10, 200, 120); // the form moved across the boundary
    left->ReDraw();
    EXPECT_EQ(left->BufferBitmap().PixelColor(5, 5), 0xFF0000);
}

TEST_F(BlurMaterial, AScreenshotIsRetakenOnlyWhenMissingOrOlderThanASecond) {
    platform::Application app;
    BareForm form;
    auto* glass = Place(form, 0, 0);
    glass->SyncroniseImage();
    ASSERT_TRUE(orva::ScreenshotImage && !orva::ScreenshotImage->Empty()) << "the screen of the display was captured";
    const RECT desktop = platform::VirtualScreenRect();
    EXPECT_EQ(orva::ScreenshotImage->Width(), platform::Width(desktop));

    // The 64-pixel width marks the planted image: a real capture is as wide as the desktop, so the
    // width tells which of the two is in place.
    orva::ScreenshotImage = TwoHalves(64, 64, 0x00FF00, 0x00FF00);
    orva::LastCaptureTime = std::chrono::system_clock::now();
    glass->SyncroniseImage();
    EXPECT_EQ(orva::ScreenshotImage->Width(), 64) << "a fresh screenshot is kept";

    orva::LastCaptureTime = std::chrono::system_clock::now() - std::chrono::seconds(3);
    glass->SyncroniseImage();
    EXPECT_EQ(orva::ScreenshotImage->Width(), platform::Width(desktop)) << "an old one is retaken";
}

TEST_F(BlurMaterial, FormMovesReachAutomaticMaterialsOnly) {
    platform::Application app;
    orva::FXForm form(nullptr);
    auto* glass = new FXBlurMaterial(&form);
    glass->SetVersion(FXBlurVersion::Screenshot);
    glass->SetParent(&form);
    auto marker = [] {
        orva::ScreenshotImage = TwoHalves(64, 64, 0x00FF00, 0x00FF00);
        // The age of three seconds makes any synchronisation replace the marker. With a fresh time
        // it would survive in both modes, and the test could not tell them apart.
        orva::LastCaptureTime = std::chrono::system_clock::now() - std::chrono::seconds(3);
    };
    marker();
    glass->SetRefreshMode(FXGlassRefreshMode::Manual);
    form.SetBounds(30, 30, 300, 200);
    EXPECT_EQ(orva::ScreenshotImage->Width(), 64) << "manual mode ignores moves";
    glass->SetRefreshMode(FXGlassRefreshMode::Automatic);
    form.SetBounds(50, 40, 300, 200);
    EXPECT_NE(orva::ScreenshotImage->Width(), 64) << "an automatic material resynchronises when the form moves";
}

TEST_F(BlurMaterial, AChangedWallpaperFileRebuildsTheWallpaperImages) {
    platform::Application app;
    BareForm form;
    auto* glass = Place(form, 0, 0);
    glass->SetVersion(FXBlurVersion::WallpaperBlurred);
    glass->SyncroniseImage();
    const auto signature = orva::WallpaperSignature;
    EXPECT_EQ(signature, orva::FileSize(orva::CachedWallpaperFile()));
    ASSERT_TRUE(orva::BlurredWallpaperImage);
    orva::WallpaperSignature = 123456789; // as if the user had chosen another wallpaper since
    // An epoch time is a value that a rebuild has to overwrite, so the check below can tell that
    // one took place. The real signature must come back as well.
    orva::LastCaptureTime = {};
    glass->SyncroniseImage();
    EXPECT_EQ(orva::WallpaperSignature, signature);
    EXPECT_NE(orva::LastCaptureTime, std::chrono::system_clock::time_point{}) << "the images were rebuilt";
    const auto built = orva::LastCaptureTime;
    glass->SyncroniseImage();
    // The exact same time point means that no second capture ran, since the signature still
    // matched the file.
    EXPECT_EQ(orva::LastCaptureTime, built) << "an unchanged wallpaper is not captured again";
}
