/*
 * Captures the desktop into process-wide images, blurs them, and paints each control from the part
 * that lies behind it. SyncroniseImage decides whether the image for the current version is stale
 * and has RebuildImage capture it again; PaintBuffer later picks that image through SourceImage,
 * crops it in DrawSource and lays the tint over it. Since the images and their bookkeeping are
 * shared, a rebuild started by one control changes what the others paint next. While no usable
 * image exists, painting falls back to the plain background colour.
 */
#include "framework/BlurMaterial.h"
#include "framework/Drawing.h"
#include "framework/FXUtilities.h"
#include "framework/Forms.h"
#include "framework/ThemeManager.h"
#include "platform/ScreenCapture.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orva {

std::unique_ptr<platform::Bitmap> BlurredWallpaperImage;
std::unique_ptr<platform::Bitmap> WallpaperImage;
std::unique_ptr<platform::Bitmap> ScreenshotImage;
std::int64_t WallpaperSignature = -1;
std::chrono::system_clock::time_point LastCaptureTime;
// Set while the shared images are being filled; PaintBuffer then leaves them alone and paints the
// plain background.
bool CaptureInProgress = false;

namespace {
// Largest reach of the kernel to either side, so at most 2 * 50 + 1 = 101 weights.
constexpr int kMaxKernel = 50;

bool HasPixels(const std::unique_ptr<platform::Bitmap>& image) { return image && !image->Empty(); }

// One capture serves both wallpaper versions, so switching between them needs no new one.
void BuildWallpaperImages() {
    CaptureInProgress = true;
    if (!BlurredWallpaperImage) BlurredWallpaperImage = std::make_unique<platform::Bitmap>();
    if (!WallpaperImage) WallpaperImage = std::make_unique<platform::Bitmap>();
    platform::CaptureWindowByTitle(L"Program Manager", *BlurredWallpaperImage);
    // The sharp copy must be taken before the blur, which overwrites its bitmap in place.
    WallpaperImage->Assign(*BlurredWallpaperImage);
    if (!BlurredWallpaperImage->Empty()) DownscaledGaussianBlur(*BlurredWallpaperImage, 8, 10, false);
    // Remembers the file size these images belong to; SyncroniseImage compares against it to
    // notice a new wallpaper.
    WallpaperSignature = FileSize(CachedWallpaperFile());
    LastCaptureTime = std::chrono::system_clock::now();
    CaptureInProgress = false;
}

void BuildScreenshotImage() {
    CaptureInProgress = true;
    if (!ScreenshotImage) ScreenshotImage = std::make_unique<platform::Bitmap>();
    if (platform::CaptureScreen(platform::VirtualScreenRect(), *ScreenshotImage))
        DownscaledGaussianBlur(*ScreenshotImage, 3, 8, false);
    LastCaptureTime = std::chrono::system_clock::now();
    CaptureInProgress = false;
}

// One pass of the blur along `count` pixels that lie `step` bytes apart, starting at `first`.
void BlurLine(std::uint8_t* first, int count, int step, const std::vector<double>& kernel, std::vector<std::uint8_t>& line) {
    // The kernel has 2k + 1 weights with the centre at index k.
    const int k = static_cast<int>(kernel.size() / 2);
    line.resize(static_cast<size_t>(count) * 3);
    for (int x = 0; x < count; ++x) {
        double sum[3] = {0, 0, 0};
        for (int d = -k; d <= k; ++d) {
            // Positions beyond either end repeat the edge pixel, so borders don't darken. The
            // offset is computed as ptrdiff_t so that a negative step works as well.
            const std::uint8_t* p = first + static_cast<ptrdiff_t>(std::clamp(x + d, 0, count - 1)) * step;
            const double w = kernel[static_cast<size_t>(d + k)];
            for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
        }
        for (int c = 0; c < 3; ++c) line[static_cast<size_t>(x) * 3 + c] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(sum[c]), 0, 255));
    }
    // Results go back only after the whole line is done; writing them earlier would feed blurred
    // pixels into the sums of their neighbours.
    for (int x = 0; x < count; ++x)
        std::copy_n(&line[static_cast<size_t>(x) * 3], 3, first + static_cast<ptrdiff_t>(x) * step);
}
} // namespace

// Samples exp(-t²/2) at whole pixels, scales the weights to sum to 1, trims both ends and scales
// again. Radius must not be 0, as 0 / 0 at the centre would turn every weight into NaN.
std::vector<double> GaussianKernel(double Radius) {
    double w[2 * kMaxKernel + 1];
    double sum = 0;
    for (int d = -kMaxKernel; d <= kMaxKernel; ++d) {
        const double t = d / Radius;
        w[d + kMaxKernel] = std::exp(-t * t / 2);
        sum += w[d + kMaxKernel];
    }
    for (double& v : w) v /= sum;
    // Cut the tails while what they hold together stays below half a colour step.
    int k = kMaxKernel;
    double tail = 0;
    // Each step drops the weights at -k and +k together, hence the factor 2. Radius 3 ends with k
    // = 8, that is 17 weights. The limit k > 1 leaves at least three.
    while (tail < 1.0 / (2 * 255) && k > 1) {
        tail += 2 * w[k + kMaxKernel];
        --k;
    }
    std::vector<double> kernel(w + kMaxKernel - k, w + kMaxKernel + k + 1);
    // Trimming took some weight away; without this second scaling the picture would get slightly
    // darker.
    sum = 0;
    for (double v : kernel) sum += v;
    for (double& v : kernel) v /= sum;
    return kernel;
}

// Blurs all rows, then all columns of that result, which equals the two-dimensional blur at far
// lower cost: with 17 weights, 34 products per channel instead of 289. The format is checked first
// because BlurLine assumes 3 bytes per pixel.
void GaussianBlur(platform::Bitmap& Bitmap, double Radius) {
    if (Bitmap.PixelFormat() != platform::PixelFormat::Bits24)
        throw std::invalid_argument("GaussianBlur only works for 24-bit bitmaps");
    if (Bitmap.Empty()) return;
    const auto kernel = GaussianKernel(Radius);
    std::vector<std::uint8_t> line;
    for (int y = 0; y < Bitmap.Height(); ++y) BlurLine(Bitmap.ScanLine(y), Bitmap.Width(), 3, kernel, line);
    // Down a column, neighbouring pixels lie one stride apart instead of 3 bytes.
    for (int x = 0; x < Bitmap.Width(); ++x)
        BlurLine(Bitmap.ScanLine(0) + static_cast<ptrdiff_t>(x) * 3, Bitmap.Height(), Bitmap.Stride(), kernel, line);
}

void DownscaledGaussianBlur(platform::Bitmap& Bitmap, double Radius, int Downscale, bool HighQualityReduction) {
    // Keeps the divisions below from dividing by zero.
    Downscale = std::max(Downscale, 1);
    // 1920 x 1080 reduced by 8 becomes 240 x 135, while a height of 20 reduced by 10 is raised
    // from 2 to 4. The copy must be 24-bit or GaussianBlur would throw.
    platform::Bitmap small(std::max(Bitmap.Width() / Downscale, 4), std::max(Bitmap.Height() / Downscale, 4),
                           platform::PixelFormat::Bits24);
    const RECT all{0, 0, small.Width(), small.Height()};
    if (HighQualityReduction) DrawBitmapHQ(small.Dc(), all, Bitmap, 255, false, true);
    else small.Canvas().StretchDraw(all, Bitmap);
    GaussianBlur(small, Radius);
    DrawBitmapHQ(Bitmap.Dc(), RECT{0, 0, Bitmap.Width(), Bitmap.Height()}, small, 255, false, true);
}

std::wstring CachedWallpaperFile() {
    const std::wstring themes = UserShellFolder(UserFolder::AppData) + L"\\Microsoft\\Windows\\Themes\\";
    // 6.1 is Windows 7; up to there the cached file carries an extension.
    if (WindowsVersionNumber() <= 6.1) return themes + L"TranscodedWallpaper.jpg";
    const std::wstring numbered = themes + L"Transcoded_999";
    // The numbered file wins when it exists. The last name is returned unchecked, so callers must
    // cope with a missing file.
    if (FileSize(numbered) >= 0) return numbered;
    return themes + L"TranscodedWallpaper";
}

FXBlurMaterial::FXBlurMaterial(platform::Component* AOwner)
    : FXBufferGraphicControl(AOwner),
      Tick(std::make_unique<platform::Timer>(1, false)),
      FCustomColors(std::make_unique<FXColorSets>(nullptr, false)),
      FDrawColors(std::make_unique<FXColorSet>()) {
    FCustomColors->SetLightBackGround(0x00FFFFFF);
    FCustomColors->SetDarkBackGround(0);
    FCustomColors->SetAccent(ThemeManager->AccentColor());
    FCustomColors->Owner = this;
    // The callback captures this, so the timer must not fire once destruction has begun; the
    // destructor disables it.
    Tick->OnTimer = [this] {
        if (!IsDesignerStyleActive()) SyncroniseImage();
    };
    SetBounds(0, 0, 150, 200);
    ResolveColors();
}

FXBlurMaterial::~FXBlurMaterial() {
    MarkDestroying();
    Tick->SetEnabled(false);
}

void FXBlurMaterial::SetRefreshMode(FXGlassRefreshMode Value) {
    FRefreshMode = Value;
    // At design time the mode is stored but the timer is left as it is.
    if (!IsDesigning()) Tick->SetEnabled(Value == FXGlassRefreshMode::Timer);
}

void FXBlurMaterial::SetVersion(FXBlurVersion Value) {
    FVersion = Value;
    // Only repaints. If the new version's image was never captured, the plain background shows
    // until SyncroniseImage or RebuildImage runs. The qualified call bypasses any override of
    // Invalidate.
    platform::GraphicControl::Invalidate();
}

void FXBlurMaterial::SetDarkTintOpacity(int Value) {
    // Stored as given and limited to 0..255 only when painting, so 300 reads back as 300 but tints
    // like 255.
    FDarkTintOpacity = Value;
    platform::GraphicControl::Invalidate();
}

void FXBlurMaterial::SetWhiteTintOpacity(int Value) {
    FWhiteTintOpacity = Value;
    platform::GraphicControl::Invalidate();
}

void FXBlurMaterial::SetEnableTinting(bool Value) {
    FEnableTinting = Value;
    platform::GraphicControl::Invalidate();
}

void FXBlurMaterial::SetCustomColors(const FXColorSets& Value) {
    FCustomColors->Assign(Value);
    UpdateTheme(false);
}

void FXBlurMaterial::Inflate(int up, int right, int down, int lft) {
    // Each side moves outward by its own amount. With Left 10 and Width 100, lft 5 and right 3
    // give Left 5 and Width 108, so the right edge goes from 110 to 113.
    SetBounds(Left() - lft, Top() - up, Width() + right + lft, Height() + up + down);
}

void FXBlurMaterial::ResolveColors() {
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
        return;
    }
    // Without custom colours only the accent and the background follow the theme; other entries of
    // FDrawColors keep their values.
    FDrawColors->SetAccent(ThemeManager->AccentColor());
    FDrawColors->SetBackGround(ThemeManager->DarkTheme() ? 0 : 0x00FFFFFF);
}

void FXBlurMaterial::UpdateTheme(bool) {
    ResolveColors();
    // The colours are already up to date here, but the costly capture is skipped while properties
    // are still being read.
    if (IsReading()) return;
    RebuildImage();
    Invalidate();
}

// Captures unconditionally; the checks for staleness are in SyncroniseImage.
void FXBlurMaterial::RebuildImage() {
    switch (FVersion) {
    case FXBlurVersion::WallpaperBlurred:
    case FXBlurVersion::Wallpaper: BuildWallpaperImages(); break;
    case FXBlurVersion::Screenshot: BuildScreenshotImage(); break;
    case FXBlurVersion::None: break;
    }
}

void FXBlurMaterial::SyncroniseImage() {
    ReDraw();
    if (FVersion == FXBlurVersion::WallpaperBlurred || FVersion == FXBlurVersion::Wallpaper) {
        // The null test is needed for the first run: with no cached file the size is -1, equal to
        // the initial signature, and nothing would ever be captured.
        if (FileSize(CachedWallpaperFile()) != WallpaperSignature || !BlurredWallpaperImage) RebuildImage();
    } else if (FVersion == FXBlurVersion::Screenshot) {
        const auto age = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - LastCaptureTime);
        // The age is cut to whole seconds, so 1.9 s counts as 1 and keeps the image, while 2 s
        // renews it. This spares a full capture on every move message or timer tick.
        if (!HasPixels(ScreenshotImage) || age.count() > 1) RebuildImage();
    }
    if (FInvalidateAbove) Invalidate();
}

// The pointer is borrowed from the shared images; it is null for version None and before the first
// capture.
const platform::Bitmap* FXBlurMaterial::SourceImage() const {
    switch (FVersion) {
    case FXBlurVersion::WallpaperBlurred: return BlurredWallpaperImage.get();
    case FXBlurVersion::Wallpaper: return WallpaperImage.get();
    case FXBlurVersion::Screenshot: return ScreenshotImage.get();
    default: return nullptr;
    }
}

void FXBlurMaterial::PaintBuffer() {
    const platform::Bitmap* source = SourceImage();
    const bool usable = source && !source->Empty();
    // With no image to show, the timer is set again to match the refresh mode, so in Timer mode
    // later ticks can try another capture.
    if (!usable && !IsDesigning()) Tick->SetEnabled(FRefreshMode == FXGlassRefreshMode::Timer);
    if (IsDesigning()) {
        DrawDesignOutline();
        return;
    }
    FDrawing = true;
    if (!CaptureInProgress && usable) {
        DrawSource(*source);
        if (FEnableTinting) {
            // The tint goes over the image but under what the base class paints, so it doesn't
            // veil the content.
            const int alpha = ThemeManager->DarkTheme() ? FDarkTintOpacity : FWhiteTintOpacity;
            FillRectAlpha(Buffer(), RECT{-1, -1, Width() + 1, Height() + 1}, FDrawColors->BackGround(),
                          static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
        }
        FDrawing = false;
        FXBufferGraphicControl::PaintBuffer();
        return;
    }
    Buffer().Brush().Style = platform::BrushStyle::Solid;
    Buffer().Brush().Color = FDrawColors->BackGround();
    Buffer().FillRect(RECT{0, 0, Width(), Height()});
    FDrawing = false;
    // What is drawn on the glass (a menu's items) shows on the plain background too.
    FXBufferGraphicControl::PaintBuffer();
}

void FXBlurMaterial::DrawSource(const platform::Bitmap& Source) {
    // The captured images start at the virtual desktop's top-left, which may be negative.
    const RECT desktop = platform::VirtualScreenRect();
    const POINT origin = ClientToScreen(POINT{0, 0});
    platform::Bitmap crop(Width(), Height(), platform::PixelFormat::Bits24);
    // Turns the control's screen position into image coordinates: with the desktop starting at x =
    // -1920, a control at x = 100 reads from 2020. The const_cast is there only to reach Canvas();
    // the source is just read.
    crop.Canvas().CopyRect(RECT{0, 0, Width(), Height()}, const_cast<platform::Bitmap&>(Source).Canvas(),
                           platform::BoundsRect(origin.x - desktop.left, origin.y - desktop.top, Width(), Height()));
    DrawBitmapHQ(Buffer().Handle(), RECT{0, 0, Width(), Height()}, crop, 255, false, false);
    Buffer().Changed();
}

void FXBlurMaterial::DrawDesignOutline() {
    auto& c = Buffer();
    c.Pen().Color = 0x00FFFF00;
    c.Pen().Style = platform::PenStyle::Dash;
    c.Pen().Width = 1;
    c.Rectangle(RECT{0, 0, Width(), Height()});
    // The buffer's pen is used by later drawing too, so the dashes are switched off again; colour
    // and width stay as set.
    c.Pen().Style = platform::PenStyle::Solid;
}

LRESULT FXBlurMaterial::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // In Automatic mode a moved form refreshes the glass, because other pixels now lie behind it.
    // The message goes on to the base class in every mode.
    if (msg == FM_FORMMOVED && FRefreshMode == FXGlassRefreshMode::Automatic) SyncroniseImage();
    return FXBufferGraphicControl::WndProc(msg, wp, lp);
}

void FXBlurMaterial::VisibleChanged() {
    FXBufferGraphicControl::VisibleChanged();
    // Showing the control refreshes it in every refresh mode, since the image may have gone stale
    // while it was hidden.
    if (Visible()) SyncroniseImage();
}

} // namespace orva
