#pragma once
// A windowless frosted-glass surface: the part of the wallpaper (or of a screenshot) that lies
// behind the control on screen, heavily blurred and tinted with the theme's background. The
// captured images are shared by every blur material of the process; each control only crops
// its own screen rectangle out of them. Where the desktop cannot be captured the images stay
// empty and the control paints its plain background.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include "framework/Types.h"
#include "platform/Bitmap.h"
#include "platform/Timer.h"
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace orva {

// The shared source images and their bookkeeping.
extern std::unique_ptr<platform::Bitmap> BlurredWallpaperImage;
extern std::unique_ptr<platform::Bitmap> WallpaperImage;
extern std::unique_ptr<platform::Bitmap> ScreenshotImage;
// Size in bytes of the cached wallpaper file when the wallpaper images were built, -1 when missing.
extern std::int64_t WallpaperSignature;
extern std::chrono::system_clock::time_point LastCaptureTime;
extern bool CaptureInProgress;

// The weights of the blur kernel for d = -k..k (index d + k), summing to 1; the tails that
// together weigh less than 1/510 are cut off.
std::vector<double> GaussianKernel(double Radius);
// Separable Gaussian blur in place; throws std::invalid_argument for anything but a 24-bit bitmap.
void GaussianBlur(platform::Bitmap& Bitmap, double Radius);
// Blurs a copy reduced Downscale times (at least 4 x 4 pixels) and scales it back over Bitmap.
void DownscaledGaussianBlur(platform::Bitmap& Bitmap, double Radius, int Downscale, bool HighQualityReduction);
// The system's cached copy of the wallpaper (it changes size when the user changes the wallpaper).
std::wstring CachedWallpaperFile();

class FXBlurMaterial : public FXBufferGraphicControl, public FXControl {
public:
    explicit FXBlurMaterial(platform::Component* AOwner);
    ~FXBlurMaterial() override;

    void Inflate(int up, int right, int down, int lft);
    void FormMoveSync() { SyncroniseImage(); }
    void SyncroniseImage();
    void RebuildImage();
    void ReDraw() { Invalidate(); }

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXGlassRefreshMode RefreshMode() const noexcept { return FRefreshMode; }
    void SetRefreshMode(FXGlassRefreshMode Value);
    bool InvalidateAbove() const noexcept { return FInvalidateAbove; }
    void SetInvalidateAbove(bool Value) noexcept { FInvalidateAbove = Value; }
    FXBlurVersion Version() const noexcept { return FVersion; }
    void SetVersion(FXBlurVersion Value);
    int DarkTintOpacity() const noexcept { return FDarkTintOpacity; }
    void SetDarkTintOpacity(int Value);
    int WhiteTintOpacity() const noexcept { return FWhiteTintOpacity; }
    void SetWhiteTintOpacity(int Value);
    FXColorSets& CustomColors() { return *FCustomColors; }
    void SetCustomColors(const FXColorSets& Value);
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    bool EnableTinting() const noexcept { return FEnableTinting; }
    void SetEnableTinting(bool Value);
    // The refresh timer runs (mode Timer only).
    bool TimerRunning() const { return Tick->Enabled(); }

protected:
    void PaintBuffer() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void VisibleChanged() override;

private:
    void ResolveColors();
    const platform::Bitmap* SourceImage() const;
    void DrawSource(const platform::Bitmap& Source);
    void DrawDesignOutline();

    FXGlassRefreshMode FRefreshMode = FXGlassRefreshMode::Automatic;
    std::unique_ptr<platform::Timer> Tick;
    bool FDrawing = false;
    bool FInvalidateAbove = false;
    FXBlurVersion FVersion = FXBlurVersion::WallpaperBlurred;
    int FDarkTintOpacity = 75;
    int FWhiteTintOpacity = 200;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    bool FEnableTinting = true;
};

} // namespace orva
