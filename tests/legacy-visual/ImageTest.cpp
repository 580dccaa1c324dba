// The legacy image control: destination rectangles of the nine draw modes, painting into a
// bitmap (opacity, mirroring), the canvas rules, the cache, GIF settings, pictures from
// resources.
#include "legacy-visual/Image.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Panel.h"
#include "base/UniqueHandle.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tav;
using platform::Bitmap;

namespace {
// A borderless form, so that its client area is the full 700 x 500 of its bounds. A control
// aligned to a side takes its length from this: the auto-size test expects a width of 700.
class Sheet : public platform::Form {
public:
    Sheet() : platform::Form(nullptr) {
        SetBorderStyle(platform::BorderStyle::None);
        SetBounds(0, 0, 700, 500);
        SetColor(0xFFFFFF);
    }
};

// A picture of the given size: left half red, right half blue.
void SplitPicture(platform::Picture& p, int w, int h) {
    // Two colour notations meet here. Clear takes ARGB, so 0xFFFF0000 is opaque red, while a brush
    // takes a Windows colour with red in the low byte, so 0xFF0000 is blue. PixelColor answers in
    // the brush's notation, PixelARGB in the other.
    Bitmap b(w, h, platform::PixelFormat::Bits24);
    b.Clear(0xFFFF0000u);
    auto& c = b.Canvas();
    c.Brush().Color = 0xFF0000; // blue
    // Only the right half is overpainted, which leaves the bottom-left pixel red. The transparency
    // test depends on that, because that pixel picks the colour that turns transparent.
    c.FillRect(RECT{w / 2, 0, w, h});
    p.SetBitmap(b);
}

// Paints the control into a fresh bitmap of its own size, without a window or a message loop.
// Pixels the control leaves alone keep the background, so a test can tell "not painted" from
// "painted" by choosing a background that the picture does not contain. The background is ARGB.
std::unique_ptr<Bitmap> Render(CImage& img, uint32_t background = 0xFFFFFFFFu) {
    auto b = std::make_unique<Bitmap>(img.Width(), img.Height());
    b->Clear(background);
    img.PaintOn(b->Canvas().Handle());
    return b;
}

// The parent is passed as the owner as well, and the tests never delete the returned pointer
// themselves. The bounds are set before the parent, so the control already has its size when it
// joins the form.
CImage* AddImage(platform::WinControl& parent, RECT bounds) {
    auto* img = new CImage(&parent);
    img->SetBoundsRect(bounds);
    img->SetParent(&parent);
    return img;
}
} // namespace

// The picture is wider in proportion than the control, so the two scales differ clearly: 225 / 450
// = 0.5 by width and 433 / 300 = 1.443 by height. The fit modes take the smaller one and give 225
// x 150, the fill modes take the larger one and give 649 x 433, with 649.5 cut to 649.
TEST(DrawModes, RectanglesOfA450By300PictureInA225By433Control) {
    const RECT r{0, 0, 225, 433};
    // The offsets are whole-number divisions. CenterFit starts at (433 - 150) / 2 = 141.
    // CenterFill has 225 - 649 = -424 pixels to spare and puts half of them on the left, -212,
    // while Center3Fill puts a third there, -141. Both then add the width: -212 + 649 = 437 and
    // -141 + 649 = 508.
    struct Case { TDrawMode mode; RECT expected; } cases[] = {
        {TDrawMode::CenterFit, {0, 141, 225, 291}},
        {TDrawMode::Fit, {0, 0, 225, 150}},
        {TDrawMode::CenterFill, {-212, 0, 437, 433}},
        {TDrawMode::Center3Fill, {-141, 0, 508, 433}},
        {TDrawMode::Fill, {0, 0, 649, 433}},
        {TDrawMode::Stretch, {0, 0, 225, 433}},
        {TDrawMode::Center, {112 - 225, 216 - 150, 112 + 225, 216 + 150}},
        {TDrawMode::Normal, {0, 0, 450, 300}},
    };
    for (const auto& k : cases) {
        auto rects = DrawModeRects(r, 450, 300, k.mode);
        // An assertion that ends the test, since the next line reads the first element. Tile is
        // the mode that can give more than one rectangle and has its own test.
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_TRUE(rects[0] == k.expected) << "mode " << static_cast<int>(k.mode) << ": got " << rects[0].left << ","
                                            << rects[0].top << "," << rects[0].right << "," << rects[0].bottom;
    }
}

// A 250 x 150 control needs three columns and two rows of 100 x 100 tiles, hence six rectangles.
// They come row by row, so index 2 ends the first row and index 5 the second. Tiles are not cut to
// the control: the last one reaches to 300 x 200.
TEST(DrawModes, TileCoversTheControlInRowsAndAnEmptyGraphicGivesTheClient) {
    auto tiles = DrawModeRects(RECT{0, 0, 250, 150}, 100, 100, TDrawMode::Tile);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_TRUE(tiles[2] == (RECT{200, 0, 300, 100})) << "the last of a row reaches past the control";
    EXPECT_TRUE(tiles[5] == (RECT{200, 100, 300, 200}));
    // A graphic of size 0 x 0 gives no step to advance by from tile to tile, so the result is the
    // client rectangle itself and not an empty list.
    auto empty = DrawModeRects(RECT{0, 0, 250, 150}, 0, 0, TDrawMode::Tile);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0] == (RECT{0, 0, 250, 150}));
}

// Pins the defaults that code creating the control relies on without setting them. A changed
// default would alter the look of controls that never assign the property.
TEST(CImageTest, ConstructionValues) {
    Sheet form;
    CImage img(&form);
    EXPECT_EQ(img.Width(), 150);
    EXPECT_EQ(img.Height(), 100);
    EXPECT_EQ(img.DrawMode(), TDrawMode::CenterFit);
    EXPECT_EQ(img.Opacity(), 255);
    EXPECT_TRUE(img.Smooth());
    EXPECT_TRUE(img.Transparent());
    EXPECT_FALSE(img.TransparentGraphic());
    EXPECT_FALSE(img.GifSettings().Enable());
    EXPECT_EQ(img.GifSettings().AnimationSpeed(), 100);
    EXPECT_EQ(img.InflationValue(), 0);
    EXPECT_FALSE(img.DrawCache());
    // The cache bitmap exists only while DrawCache is on, so callers have to expect a null pointer
    // here.
    EXPECT_EQ(img.Cached(), nullptr);
}

TEST(CImageTest, PaintsThePictureScaledAndMirrored) {
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 100, 50});
    SplitPicture(img->Picture(), 40, 20);
    // Stretch turns 40 x 20 into 100 x 50, which puts the colour edge at x = 50. The samples at 10
    // and 90 lie far from it, so smoothing along the edge cannot change them.
    img->SetDrawMode(TDrawMode::Stretch);
    auto plain = Render(*img);
    EXPECT_EQ(plain->PixelColor(10, 25), 0x0000FF) << "red on the left";
    EXPECT_EQ(plain->PixelColor(90, 25), 0xFF0000) << "blue on the right";
    // Only the flip changes between the two renderings, so swapped colours at the same two points
    // can come from nothing else.
    img->SetFlipX(true);
    auto mirrored = Render(*img);
    EXPECT_EQ(mirrored->PixelColor(10, 25), 0xFF0000) << "mirrored left to right across the control";
    EXPECT_EQ(mirrored->PixelColor(90, 25), 0x0000FF);

    img->SetFlipX(false);
    img->SetDrawMode(TDrawMode::CenterFit);
    // The control becomes square while the picture stays 2:1. The scale is 100 / 40 = 2.5, the
    // result 100 x 50 from y = 25 to y = 75, so y = 10 and y = 90 show the white background and y
    // = 50 the picture.
    img->SetBounds(0, 0, 100, 100);
    auto fit = Render(*img);
    EXPECT_EQ(fit->PixelColor(50, 10), 0xFFFFFF) << "fitted 100 x 50, centred: free above";
    EXPECT_EQ(fit->PixelColor(10, 50), 0x0000FF);
    EXPECT_EQ(fit->PixelColor(50, 90), 0xFFFFFF) << "and below";
}

TEST(CImageTest, OpacityBlendsAndZeroDrawsNothing) {
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 40, 20});
    Bitmap black(40, 20, platform::PixelFormat::Bits24);
    black.Clear(0xFF000000u);
    img->Picture().SetBitmap(black);
    img->SetDrawMode(TDrawMode::Stretch);
    // Opacity runs from 0 to 255. Black at 128 over white leaves 255 x (255 - 128) / 255 = 127 in
    // each channel.
    img->SetOpacity(128);
    // The result is grey, so the low byte, red, stands for all three channels. The tolerance of 3
    // leaves room for rounding in the blend.
    int half = Render(*img)->PixelColor(20, 10) & 0xFF;
    EXPECT_NEAR(half, 127, 3) << "black at half strength over white";
    img->SetOpacity(0);
    EXPECT_EQ(Render(*img)->PixelColor(20, 10), 0xFFFFFF);
}

TEST(CImageTest, InflationGrowsTheDestination) {
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 100, 100});
    Bitmap black(10, 10, platform::PixelFormat::Bits24);
    black.Clear(0xFF000000u);
    img->Picture().SetBitmap(black);
    // Center puts the 10 x 10 picture at 45 to 55 in both directions. The point (52, 41) is inside
    // that range across but four pixels above the top edge, so it is white at first. An inflation
    // of 5 moves the edges to 40 and 60 and takes the point in.
    img->SetDrawMode(TDrawMode::Center);
    EXPECT_EQ(Render(*img)->PixelColor(52, 41), 0xFFFFFF);
    img->SetInflationValue(5);
    EXPECT_EQ(Render(*img)->PixelColor(52, 41), 0x000000) << "five pixels more on every side";
}

TEST(CImageTest, CanvasTurnsAnEmptyPictureIntoABitmapAndRefusesAPng) {
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 30, 20});
    // Green is used because neither the form nor the control has it: if the control filled its
    // area with a colour of its own, the sample would show it.
    auto blank = Render(*img, 0xFF00FF00u);
    EXPECT_EQ(blank->PixelColor(5, 5), 0x00FF00) << "an empty picture paints nothing";
    // Asking for the canvas is what changes the picture here. With nothing loaded, the call
    // creates a bitmap of the control's current size, 30 x 20, so that there is something to draw
    // on.
    auto& c = img->Canvas();
    EXPECT_EQ(img->Picture().Format(), platform::GraphicFormat::Bitmap);
    EXPECT_EQ(img->Picture().Width(), 30);
    EXPECT_EQ(img->Picture().Height(), 20);
    c.Brush().Color = 0x0000FF;
    c.FillRect(RECT{0, 0, 30, 20});
    EXPECT_EQ(Render(*img)->PixelColor(5, 5), 0x0000FF) << "what was drawn on the canvas shows";

    // The picture is a resource of the running test program, so the executable must be linked with
    // SAMPLEPNG and FRAMESGIF for these tests to work.
    ASSERT_TRUE(img->Picture().LoadFromResource(::GetModuleHandleW(nullptr), L"SAMPLEPNG"));
    EXPECT_EQ(img->Picture().Format(), platform::GraphicFormat::Png);
    // Only a bitmap picture, or an empty one that can become a bitmap, offers a canvas. For a PNG
    // the call throws and does not convert the picture silently.
    EXPECT_THROW(img->Canvas(), platform::InvalidOperation);
}

TEST(CImageTest, DrawCacheRecreatesItsBitmapEachTimeItIsTurnedOn) {
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 40, 30});
    img->SetDrawCache(true);
    ASSERT_NE(img->Cached(), nullptr);
    EXPECT_EQ(img->Cached()->Width(), 40);
    const Bitmap* first = img->Cached();
    // Turning the cache off drops the bitmap at once, and Cached() goes back to null. A pointer
    // obtained earlier must not be used after this.
    img->SetDrawCache(false);
    EXPECT_EQ(img->Cached(), nullptr);
    img->SetDrawCache(true);
    ASSERT_NE(img->Cached(), nullptr);
    EXPECT_EQ(img->Cached()->Width(), 40) << "created again";
    (void)first;
    img->SetBounds(0, 0, 60, 50);
    // Cached() is asked again after the resize and no earlier pointer is reused, since a change of
    // size may replace the bitmap.
    EXPECT_EQ(img->Cached()->Width(), 60) << "the cache follows the size";
    Bitmap black(10, 10, platform::PixelFormat::Bits24);
    black.Clear(0xFF000000u);
    img->Picture().SetBitmap(black);
    img->SetDrawMode(TDrawMode::Stretch);
    auto& cache = img->CachedCanvas();
    // Cached() hands out a const bitmap, so the cast is needed to reach its canvas. The addresses
    // are compared to show that CachedCanvas() is that very canvas and not another one for the
    // same pixels.
    EXPECT_EQ(&cache, &const_cast<Bitmap*>(img->Cached())->Canvas()) << "the cache's canvas while it exists";
    cache.Brush().Color = 0xFFFFFF;
    // The cache is filled with white first, so the black found below can only have been put there
    // by the painting that follows.
    cache.FillRect(RECT{0, 0, 60, 50});
    // The returned bitmap is thrown away on purpose. What counts is the side effect, that PaintOn
    // draws into the cache as well as into the given device context.
    Render(*img);
    EXPECT_EQ(img->Cached()->PixelColor(30, 25), 0x000000) << "painting draws into the cache too";
}

TEST(CImageTest, AutoSizeTakesThePicturesSizeAlongTheFreeSides) {
    Sheet form;
    auto* img = AddImage(form, RECT{10, 20, 110, 120});
    // Auto-size is turned on before there is a picture, so the resize has to come from the picture
    // change itself. The top-left corner stays: 10 + 64 = 74 and 20 + 32 = 52.
    img->SetAutoSize(true);
    SplitPicture(img->Picture(), 64, 32);
    EXPECT_TRUE(img->BoundsRect() == (RECT{10, 20, 74, 52}));
    // Alignment to the top fixes the width to the form's 700 pixels. The next picture is 30 wide,
    // and if auto-size still set the width, it would fight the alignment.
    img->SetAlign(platform::Align::Top);
    SplitPicture(img->Picture(), 30, 40);
    EXPECT_EQ(img->Height(), 40) << "aligned to the top only the height follows";
    EXPECT_EQ(img->Width(), 700);
}

TEST(CImageTest, InflateGrowsTheBoundsOnEachSide) {
    Sheet form;
    auto* img = AddImage(form, RECT{50, 50, 150, 100});
    // The arguments go clockwise from the top: 1 up, 2 right, 3 down, 4 left. From (50, 50, 150,
    // 100) this gives left 50 - 4 = 46, top 50 - 1 = 49, right 150 + 2 = 152 and bottom 100 + 3 =
    // 103. Four different numbers reveal any mix-up of the sides.
    img->Inflate(1, 2, 3, 4);
    EXPECT_TRUE(img->BoundsRect() == (RECT{46, 49, 152, 103}));
}

TEST(CImageTest, TransparentGraphicAndOpacity) {
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 40, 20});
    img->SetDrawMode(TDrawMode::Stretch);
    SplitPicture(img->Picture(), 40, 20);
    // Opaque() promises that the control covers every pixel of its bounds, which lets a parent
    // skip painting there. It must turn false as soon as the picture has transparent parts or
    // leaves some of the control free; both are checked below.
    EXPECT_TRUE(img->Opaque()) << "an opaque picture that covers the control";
    img->SetTransparentGraphic(true);
    EXPECT_TRUE(img->Picture().Transparent());
    EXPECT_FALSE(img->Opaque());
    // The bottom-left pixel's colour (red) becomes transparent.
    auto b = Render(*img, 0xFF00FF00u);
    EXPECT_EQ(b->PixelColor(5, 10), 0x00FF00);
    EXPECT_EQ(b->PixelColor(35, 10), 0xFF0000);
    // Transparency is switched off again, so the 10 x 10 picture centred in 40 x 20 fails on
    // coverage alone.
    img->SetDrawMode(TDrawMode::Center);
    img->SetTransparentGraphic(false);
    SplitPicture(img->Picture(), 10, 10);
    EXPECT_FALSE(img->Opaque()) << "the picture no longer covers the control";
}

TEST(Pictures, LoadFromResourceKeepsTheFormatAndThePartialAlpha) {
    platform::Picture p;
    ASSERT_TRUE(p.LoadFromResource(::GetModuleHandleW(nullptr), L"SAMPLEPNG"));
    EXPECT_EQ(p.Format(), platform::GraphicFormat::Png);
    EXPECT_EQ(p.Width(), 4);
    EXPECT_EQ(p.Height(), 3);
    EXPECT_TRUE(p.HasPartialAlpha());
    EXPECT_TRUE(p.IsTransparent());
    EXPECT_EQ(p.Graphic()->PixelARGB(0, 0), 0xFFFF0000u);
    // The shift leaves the alpha byte alone. A value of 128 lies between clear and solid, which is
    // what HasPartialAlpha reports.
    EXPECT_EQ(p.Graphic()->PixelARGB(3, 0) >> 24, 128u);
    // A failed load returns false and also clears the picture. The PNG loaded before is gone, so a
    // caller cannot count on keeping the old image.
    EXPECT_FALSE(p.LoadFromResource(::GetModuleHandleW(nullptr), L"NOSUCHRESOURCE"));
    EXPECT_TRUE(p.Empty());
    EXPECT_EQ(p.Format(), platform::GraphicFormat::None);
}

TEST(Pictures, AGifKeepsItsFramesAndDelays) {
    platform::Picture p;
    ASSERT_TRUE(p.LoadFromResource(::GetModuleHandleW(nullptr), L"FRAMESGIF"));
    EXPECT_EQ(p.Format(), platform::GraphicFormat::Gif);
    ASSERT_EQ(p.FrameCount(), 2);
    EXPECT_EQ(p.FrameDelay(0), 200);
    EXPECT_EQ(p.FrameDelay(1), 500);
    EXPECT_EQ(p.Graphic()->PixelColor(0, 0), 0x00FF00);
    // Choosing a frame changes what Graphic() shows: the first frame is green at the corner, the
    // second blue.
    p.SetFrame(1);
    EXPECT_EQ(p.Graphic()->PixelColor(0, 0), 0xFF0000);
    platform::Picture copy;
    // Assign has to carry over all the frames and the format, not just the frame that is current
    // in the source.
    copy.Assign(p);
    EXPECT_EQ(copy.FrameCount(), 2);
    EXPECT_EQ(copy.Format(), platform::GraphicFormat::Gif);
}

TEST(CImageTest, GifSettingsAnimateTheLoadedGifContinuously) {
    // The frames advance while messages are processed, so the test needs an application object to
    // run the loop with.
    platform::Application app;
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 20, 20});
    CImageGif settings(nullptr);
    settings.SetEnable(true);
    settings.SetAnimationSpeed(1000); // ten times the file's speed
    // The settings are given to the control before any picture is loaded, so the checks after the
    // load show that they are applied to a picture that arrives later.
    img->SetGifSettings(settings);
    EXPECT_TRUE(img->GifSettings().Enable());
    ASSERT_TRUE(img->Picture().LoadFromResource(::GetModuleHandleW(nullptr), L"FRAMESGIF"));
    EXPECT_TRUE(img->Picture().Animate());
    EXPECT_TRUE(img->Picture().Loop());
    EXPECT_EQ(img->Picture().AnimationSpeed(), 1000);
    // Two full rounds: the frames come back to the first one.
    std::vector<int> seen;
    img->Picture().OnFrameChange = [&] { seen.push_back(img->Picture().Frame()); };
    // Ends as soon as four changes are seen. The limit of 2000 rounds, each sleeping about 2 ms or
    // more, keeps a stalled animation from hanging the test.
    for (int i = 0; i < 2000 && seen.size() < 4; ++i) {
        app.ProcessMessages();
        ::Sleep(2);
    }
    ASSERT_GE(seen.size(), 4u);
    // Frame 0 is shown from the start and causes no change, so the first report is frame 1. The 0
    // after it proves that the animation wraps round and does not stop at the last frame.
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen[2], 1);

    settings.SetEnable(false);
    img->SetGifSettings(settings);
    EXPECT_FALSE(img->Picture().Animate());
}

namespace {
// Counts the notifications and then passes them to the base class, so the control still reacts as
// usual while it is observed.
class StyleCountingImage : public CImage {
public:
    using CImage::CImage;
    int StyleChanges = 0;
    void StyleChanged() override {
        ++StyleChanges;
        CImage::StyleChanged();
    }
};

} // namespace

TEST(CImageTest, TheSystemsStyleChangeReachesImagesAtAnyDepth) {
    platform::Application app;
    Sheet form;
    auto* direct = new StyleCountingImage(&form);
    direct->SetParent(&form);
    auto* group = new platform::Panel(&form);
    group->SetParent(&form);
    // Owned by the form like the first image, but its parent is the panel. The notification has to
    // pass through the panel to get here.
    auto* nested = new StyleCountingImage(&form);
    nested->SetParent(group);
    HWND h = form.Handle();
    ASSERT_NE(h, nullptr) << "no display for windows";
    ::SendMessageW(h, WM_SYSCOLORCHANGE, 0, 0);
    ::SendMessageW(h, WM_THEMECHANGED, 0, 0);
    // Each of the two messages counts once. SendMessageW returns after the window has handled the
    // message, so the counters are final without a message loop.
    EXPECT_EQ(direct->StyleChanges, 2);
    EXPECT_EQ(nested->StyleChanges, 2);
}

TEST(CImageTest, LoadingReportsProgressAndUnknownExtensionsAskForTheFormat) {
    platform::Application app;
    Sheet form;
    auto* img = AddImage(form, RECT{0, 0, 20, 20});
    std::vector<ProgressStage> stages;
    bool redrawAtEnd = false;
    img->OnProgress = [&](platform::Control* Sender, ProgressStage Stage, std::uint8_t, bool RedrawNow, const RECT&,
                          const std::wstring&) {
        EXPECT_EQ(Sender, img);
        stages.push_back(Stage);
        if (Stage == ProgressStage::Ending) redrawAtEnd = RedrawNow;
    };
    ASSERT_TRUE(img->Picture().LoadFromResource(::GetModuleHandleW(nullptr), L"FRAMESGIF"));
    EXPECT_EQ(stages, (std::vector<ProgressStage>{ProgressStage::Starting, ProgressStage::Running, ProgressStage::Ending}))
        << "one step between the two frames";
    // The redraw request comes with the last stage, when all frames are loaded.
    EXPECT_TRUE(redrawAtEnd);

    // The same picture in a file whose extension names no format.
    const std::wstring path = std::wstring(_wgetenv(L"TEMP") ? _wgetenv(L"TEMP") : L".") + L"\\frames.anim";
    {
        // The block limits the life of the file handle. The file is opened with no sharing, so
        // LoadFromFile could not open it while the handle still exists.
        HRSRC res = ::FindResourceW(nullptr, L"FRAMESGIF", RT_RCDATA);
        ASSERT_NE(res, nullptr);
        const void* data = ::LockResource(::LoadResource(nullptr, res));
        base::UniqueFile out(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(out.get(), data, ::SizeofResource(nullptr, res), &written, nullptr));
    }
    std::wstring asked;
    img->OnFindGraphicClass = [&](platform::Control* Sender, const std::wstring& Extension, platform::GraphicFormat& Format) {
        EXPECT_EQ(Sender, img);
        asked = Extension;
        // The handler receives the extension without its dot and answers through the reference.
        // The picture keeps this answer, although the content is a GIF.
        Format = platform::GraphicFormat::Other;
    };
    ASSERT_TRUE(img->Picture().LoadFromFile(path));
    EXPECT_EQ(asked, L"anim");
    EXPECT_EQ(img->Picture().Format(), platform::GraphicFormat::Other) << "the handler named the format";
    asked.clear();
    ::DeleteFileW(path.c_str());
}
