/*
 * Shows a picture in a control, scaled by draw mode, with opacity, mirroring and GIF animation.
 * The constructor wires the picture's events to the control, and PictureChanged answers a new
 * picture by resizing, working out opaqueness, asking for a repaint and passing on the GIF
 * settings. Paint takes the rectangles from DestRects, adjusts them in PlacedRect and has
 * DrawGraphic scale the frame into each. FDrawing is set meanwhile, so that changes raised by
 * drawing do not request another paint.
 */
#include "legacy-visual/Image.h"
#include "platform/GdiPlus.h"
#include "platform/WinControl.h"
#include <utility>

namespace tav {

using platform::GraphicFormat;

std::vector<platform::PublishedProperty> CImageGif::Properties() const {
    return {platform::Property<&CImageGif::Enable, &CImageGif::SetEnable>(L"Enable"),
            platform::Property<&CImageGif::AnimationSpeed, &CImageGif::SetAnimationSpeed>(L"AnimationSpeed")};
}

CImage::CImage(platform::Component* AOwner)
    : platform::GraphicControl(AOwner),
      FPicture(std::make_unique<platform::Picture>()),
      FGifSettings(std::make_unique<CImageGif>(this)) {
    FPicture->OnChange = [this] { PictureChanged(); };
    FPicture->OnFrameChange = [this] { if (!FDrawing) Invalidate(); };
    FPicture->OnProgress = [this](ProgressStage Stage, std::uint8_t PercentDone, bool RedrawNow, const RECT& R,
                                  const std::wstring& Msg) { PictureProgress(Stage, PercentDone, RedrawNow, R, Msg); };
    // The handler is looked up at each call, so it may be attached or removed at any time after
    // construction.
    FPicture->OnFindGraphicClass = [this](const std::wstring& Extension, GraphicFormat& Format) {
        if (OnFindGraphicClass) OnFindGraphicClass(this, Extension, Format);
    };
    SetBounds(Left(), Top(), 150, 100);
}

CImage::~CImage() {
    MarkDestroying();
    // The callbacks capture this, and the picture is destroyed only after this body; cleared, they
    // cannot reach a control that is half gone.
    FPicture->OnChange = nullptr;
    FPicture->OnFrameChange = nullptr;
    FPicture->OnProgress = nullptr;
    FPicture->OnFindGraphicClass = nullptr;
}

void CImage::SetPicture(const platform::Picture& Value) { FPicture->Assign(Value); }

void CImage::SetDrawMode(TDrawMode Value) {
    FDrawMode = Value;
    Repaint();
}

void CImage::SetOpacity(std::uint8_t Value) {
    FOpacity = Value;
    Repaint();
}

void CImage::SetSmooth(bool Value) {
    FSmoothPicure = Value;
    Invalidate();
}

void CImage::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    PictureChanged();
}

void CImage::SetTransparentGraphic(bool Value) {
    FTransparentGraphic = Value;
    // PictureChanged hands the flag to the picture and works out FOpaque again; a plain repaint
    // would do neither.
    PictureChanged();
}

void CImage::SetFlipX(bool Value) {
    FFlipX = Value;
    Invalidate();
}

void CImage::SetFlipY(bool Value) {
    FFlipY = Value;
    Invalidate();
}

void CImage::SetInflationValue(int Value) {
    FInflationValue = Value;
    Repaint();
}

void CImage::SetDrawCache(bool Value) {
    if (Value == FDrawCache) return;
    FDrawCache = Value;
    UpdateCache();
}

void CImage::SetGifSettings(const CImageGif& Value) {
    FGifSettings->Assign(Value);
    // Copying the settings does not reach the picture; this passes them on.
    ApplyGifSettings();
}

// Painting never rotates; the angle is kept for the programs that set it.
void CImage::SetRotationAngle(int Value) {
    FRotationAngle = Value;
    FRotationValue = Value;
    Repaint();
}

void CImage::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    int w = Width(), h = Height();
    // Width and height start as the current size because CanAutoSize may replace only one of them.
    // Switching auto-size off leaves the size as it is.
    if (FAutoSize && CanAutoSize(w, h)) SetBounds(Left(), Top(), w, h);
}

platform::Canvas& CImage::Canvas() {
    // An empty picture first becomes a white 24-bit bitmap of the control's size, so there is
    // something to draw on.
    if (FPicture->Empty()) {
        platform::Bitmap blank(Width(), Height(), platform::PixelFormat::Bits24);
        blank.Clear(0xFFFFFFFFu);
        FPicture->SetBitmap(blank);
    }
    auto& canvas = FPicture->EditableBitmap().Canvas();
    // Attached on every call, so that whichever bitmap is the editable one now reports its
    // changes.
    canvas.OnChange = [this] { if (!FDrawing) Invalidate(); };
    return canvas;
}

// Without a cache this is the picture's own canvas, so drawing on it alters the picture.
platform::Canvas& CImage::CachedCanvas() { return FCached ? FCached->Canvas() : Canvas(); }

void CImage::InvalidateControl() {
    Invalidate();
    Repaint();
}

// Each argument moves its own edge outwards: Inflate(1, 2, 3, 4) turns 100 x 50 at (10, 10) into
// 106 x 54 at (6, 9). The parameter Left hides the method, hence this->.
void CImage::Inflate(int Up, int Right, int Down, int Left) {
    SetBounds(this->Left() - Left, Top() - Up, Width() + Left + Right, Height() + Up + Down);
}

std::vector<RECT> CImage::DestRects() const {
    // Starts at 0, 0, as the tile mode of DrawModeRects requires.
    const RECT client{0, 0, Width(), Height()};
    if (FPicture->Empty()) return {client};
    return DrawModeRects(client, FPicture->Width(), FPicture->Height(), FDrawMode);
}

// Changes only the sides the alignment leaves free: left or right alignment takes the picture's
// width, top or bottom its height, None both. Other alignments change neither and still return
// true.
bool CImage::CanAutoSize(int& NewWidth, int& NewHeight) const {
    if (IsDesigning() && FPicture->Empty()) return false;
    const platform::Align a = Align();
    if (a == platform::Align::None || a == platform::Align::Left || a == platform::Align::Right)
        NewWidth = FPicture->Width();
    if (a == platform::Align::None || a == platform::Align::Top || a == platform::Align::Bottom)
        NewHeight = FPicture->Height();
    return true;
}

void CImage::StyleChanged() {
    const GraphicFormat f = FPicture->Format();
    if (!FTransparent || f == GraphicFormat::Metafile || f == GraphicFormat::Icon || !FPicture->Transparent()) return;
    // The flag is already true here, so it goes off first; setting true alone would change nothing
    // in its value.
    FPicture->SetTransparent(false);
    FPicture->SetTransparent(true);
}

void CImage::PictureProgress(ProgressStage Stage, std::uint8_t PercentDone, bool RedrawNow, const RECT& R,
                             const std::wstring& Msg) {
    if (FIncrementalDisplay && RedrawNow) Repaint();
    if (OnProgress) OnProgress(this, Stage, PercentDone, RedrawNow, R, Msg);
}

void CImage::PictureChanged() {
    int w = Width(), h = Height();
    // The resize comes first because the opaqueness test below compares with the new size. A
    // picture without extent must not shrink the control to nothing.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0 && CanAutoSize(w, h))
        SetBounds(Left(), Top(), w, h);
    if (!FPicture->Empty()) {
        const GraphicFormat f = FPicture->Format();
        if (f != GraphicFormat::Metafile && f != GraphicFormat::Icon) FPicture->SetTransparent(FTransparentGraphic);
        const RECT first = DestRects().front();
        // Only the first rectangle is tested, so small tiles that cover the control together do
        // not count as opaque. Nor does a square fitted into 200 x 100, whose right edge is at
        // 100.
        FOpaque = !FPicture->IsTransparent() && first.left <= 0 && first.top <= 0 && first.right >= Width() &&
                  first.bottom >= Height();
    } else {
        FOpaque = false;
    }
    if (!FDrawing) Invalidate();
    ApplyGifSettings();
}

void CImage::ApplyGifSettings() {
    if (FPicture->Format() != GraphicFormat::Gif) return;
    FPicture->SetAnimationSpeed(FGifSettings->AnimationSpeed());
    FPicture->SetLoop(true);
    FPicture->SetAnimate(FGifSettings->Enable());
}

void CImage::UpdateCache() {
    if (FDrawCache) {
        if (!FCached) FCached = std::make_unique<platform::Bitmap>();
        // Resize comes through here too, which keeps the cache at the control's size.
        FCached->SetSize(Width(), Height());
        FCacheCreated = true;
    } else if (FCached) {
        FCached.reset();
        FCacheCreated = false;
    }
}

void CImage::Resize() {
    platform::GraphicControl::Resize();
    UpdateCache();
}

RECT CImage::PlacedRect(RECT R) const {
    // Inflation must precede the swaps, or it would shrink a mirrored rectangle. With an inflation
    // of 5, edges 0 and 100 become -5 and 105, then left 105 and right -5 when flipped.
    R = RECT{R.left - FInflationValue, R.top - FInflationValue, R.right + FInflationValue, R.bottom + FInflationValue};
    if (FFlipX) std::swap(R.left, R.right);
    if (FFlipY) std::swap(R.top, R.bottom);
    return R;
}

void CImage::Paint() {
    // Named in full because CImage::Canvas() is the picture's canvas, not the control's surface.
    auto& surface = platform::GraphicControl::Canvas();
    if (IsDesigning()) {
        surface.Pen().Style = platform::PenStyle::Dash;
        surface.Pen().Color = 0;
        surface.Brush().Style = platform::BrushStyle::Clear;
        surface.Rectangle(RECT{0, 0, Width(), Height()});
    }
    // The destructor resets the flag on every way out, the early return and exceptions included.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } drawing(FDrawing);
    const platform::Bitmap* g = FPicture->Graphic();
    // Follows the design-time frame, so an empty or fully transparent image still shows its
    // outline in the designer.
    if (!g || g->Empty() || FOpacity == 0) return;
    std::vector<RECT> placed;
    for (const RECT& r : DestRects()) placed.push_back(PlacedRect(r));
    DrawGraphic(surface.Handle(), placed);
    // Draws the same picture a second time, into the cache bitmap.
    if (FDrawCache && FCached && !FCached->Empty()) DrawGraphic(FCached->Canvas().Handle(), placed);
}

// The whole frame into each rectangle through the vector layer; a rectangle whose edges were
// swapped draws the picture mirrored.
void CImage::DrawGraphic(HDC Dc, const std::vector<RECT>& Rects) {
    const platform::Bitmap* g = FPicture->Graphic();
    if (!Dc || !g) return;
    // GDI+ has to be running before the first of its objects is built.
    platform::EnsureGdiPlus();
    const bool alpha = g->PixelFormat() == platform::PixelFormat::Bits32;
    // Wraps the picture's pixels without copying them, so the picture must stay unchanged until
    // drawing ends. The cast only satisfies the constructor's parameter type; 32-bit pixels are
    // taken as premultiplied.
    Gdiplus::Bitmap source(g->Width(), g->Height(), g->Stride(), alpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB,
                           const_cast<BYTE*>(g->ScanLine(0)));
    Gdiplus::Graphics graphics(Dc);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.SetInterpolationMode(FSmoothPicure ? Gdiplus::InterpolationModeHighQualityBilinear
                                                : Gdiplus::InterpolationModeHighQuality);
    Gdiplus::ImageAttributes attributes;
    // The fourth diagonal entry scales alpha: opacity 51 gives 0.2. At 255 the matrix would change
    // nothing, so it is not set.
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                                    {0, 0, 0, FOpacity / 255.0f, 0}, {0, 0, 0, 0, 1}}};
    if (FOpacity < 255) attributes.SetColorMatrix(&matrix);
    // Clamped edges: scaling must not pull in pixels from the opposite side.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    for (const RECT& R : Rects) {
        // Top-left, top-right and bottom-left of the target; the fourth corner follows from them.
        // Unlike a width and height, they carry swapped edges through as mirroring.
        Gdiplus::Point corners[3] = {{R.left, R.top}, {R.right, R.top}, {R.left, R.bottom}};
        graphics.DrawImage(&source, corners, 3, 0, 0, g->Width(), g->Height(), Gdiplus::UnitPixel, &attributes);
    }
}

} // namespace tav
