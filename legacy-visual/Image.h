#pragma once
// The picture control of the program windows: a window-less control that paints a picture of
// any format the platform loads, laid out by one of nine draw modes, with opacity, smoothing,
// mirroring, enlargement, an off-screen copy and GIF animation.
#include "legacy-visual/Components.h"
#include "legacy-visual/Graphics.h"
#include "platform/GraphicControl.h"
#include "platform/Picture.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tav {

// The GIF settings of an image control; they take effect when the settings are next applied.
class CImageGif : public TMPersistent {
public:
    explicit CImageGif(platform::Persistent* AOwner) : TMPersistent(AOwner) {}
    bool Enable() const noexcept { return FEnable; }
    void SetEnable(bool Value) noexcept { FEnable = Value; }
    int AnimationSpeed() const noexcept { return FAnimationSpeed; }
    void SetAnimationSpeed(int Value) noexcept { FAnimationSpeed = Value; }
    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"CImageGif"; }

private:
    bool FEnable = false;
    int FAnimationSpeed = 100;
};

using platform::ProgressStage;
using ProgressEvent = std::function<void(platform::Control* Sender, ProgressStage Stage, std::uint8_t PercentDone,
                                         bool RedrawNow, const RECT& R, const std::wstring& Msg)>;
using FindGraphicClassEvent = std::function<void(platform::Control* Sender, const std::wstring& Extension,
                                                 platform::GraphicFormat& Format)>;

class CImage : public platform::GraphicControl {
public:
    explicit CImage(platform::Component* AOwner);
    ~CImage() override;

    platform::Picture& Picture() noexcept { return *FPicture; }
    void SetPicture(const platform::Picture& Value);
    TDrawMode DrawMode() const noexcept { return FDrawMode; }
    void SetDrawMode(TDrawMode Value);
    std::uint8_t Opacity() const noexcept { return FOpacity; }
    void SetOpacity(std::uint8_t Value);
    bool Smooth() const noexcept { return FSmoothPicure; }
    void SetSmooth(bool Value);
    bool Transparent() const noexcept { return FTransparent; }
    void SetTransparent(bool Value);
    bool TransparentGraphic() const noexcept { return FTransparentGraphic; }
    void SetTransparentGraphic(bool Value);
    bool FlipX() const noexcept { return FFlipX; }
    void SetFlipX(bool Value);
    bool FlipY() const noexcept { return FFlipY; }
    void SetFlipY(bool Value);
    int InflationValue() const noexcept { return FInflationValue; }
    void SetInflationValue(int Value);
    bool DrawCache() const noexcept { return FDrawCache; }
    void SetDrawCache(bool Value);
    CImageGif& GifSettings() noexcept { return *FGifSettings; }
    void SetGifSettings(const CImageGif& Value);
    bool IncrementalDisplay() const noexcept { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool Value) noexcept { FIncrementalDisplay = Value; }
    int RotationAngle() const noexcept { return FRotationAngle; }
    void SetRotationAngle(int Value);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool Value);

    // A drawing surface on the picture: an empty picture first becomes a bitmap of the
    // control's size; a picture of another format raises platform::InvalidOperation.
    platform::Canvas& Canvas();
    // The cache bitmap's canvas while the cache exists, else Canvas.
    platform::Canvas& CachedCanvas();
    // The cache bitmap, null while there is none.
    const platform::Bitmap* Cached() const noexcept { return FCached.get(); }
    // Invalidates, then paints at once.
    void InvalidateControl();
    // Grows the bounds by the given amounts on the four sides.
    void Inflate(int Up, int Right, int Down, int Left);
    // The rectangles the picture is drawn into (before inflation and mirroring).
    std::vector<RECT> DestRects() const;
    // The parent need not paint behind the control.
    bool Opaque() const noexcept override { return FOpaque; }
    bool Drawing() const noexcept { return FDrawing; }
    // The size the control takes from its picture; false to keep the current one.
    bool CanAutoSize(int& NewWidth, int& NewHeight) const;
    // The platform's style-changed notification: a transparent graphic picks up the new background.
    void StyleChanged() override;
    // The picture container's progress report.
    void PictureProgress(ProgressStage Stage, std::uint8_t PercentDone, bool RedrawNow, const RECT& R,
                         const std::wstring& Msg);

    ProgressEvent OnProgress;
    FindGraphicClassEvent OnFindGraphicClass;

protected:
    void Paint() override;
    void Resize() override;

private:
    void PictureChanged();
    void ApplyGifSettings();
    void UpdateCache();
    void DrawGraphic(HDC Dc, const std::vector<RECT>& Rects);
    RECT PlacedRect(RECT R) const;

    std::unique_ptr<platform::Picture> FPicture;
    bool FIncrementalDisplay = false;
    bool FTransparent = true;
    bool FDrawing = false;
    TDrawMode FDrawMode = TDrawMode::CenterFit;
    std::unique_ptr<CImageGif> FGifSettings;
    std::uint8_t FOpacity = 255;
    bool FSmoothPicure = true;
    bool FTransparentGraphic = false;
    int FInflationValue = 0;
    int FRotationAngle = 0;
    int FRotationValue = 0;
    bool FDrawCache = false;
    std::unique_ptr<platform::Bitmap> FCached;
    bool FCacheCreated = false;
    bool FFlipX = false;
    bool FFlipY = false;
    bool FAutoSize = false;
    bool FOpaque = false;
};

} // namespace tav
