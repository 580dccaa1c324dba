#pragma once
// A device-independent bitmap (top-down, 24 or 32 bits per pixel) with scan-line access and a canvas.
#include "platform/Canvas.h"
#include "platform/Persistent.h"
#include "base/UniqueHandle.h"
#include <cstdint>
#include <memory>

namespace platform {

enum class PixelFormat { Bits24, Bits32 };

class Bitmap : public Persistent {
public:
    Bitmap() = default;
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Bits32);
    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    bool Empty() const noexcept { return width_ <= 0 || height_ <= 0; }
    // A new size clears the pixels (to transparent black).
    void SetSize(int width, int height);
    platform::PixelFormat PixelFormat() const noexcept { return format_; }
    void SetPixelFormat(platform::PixelFormat format);
    // The pixels carry premultiplied alpha and are blended per pixel when drawn.
    bool HasAlpha() const noexcept { return alpha_; }
    void SetHasAlpha(bool value) noexcept { alpha_ = value; }

    // Row y, left to right; 4 bytes per pixel (B, G, R, A) or 3 (B, G, R).
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;
    int Stride() const noexcept { return stride_; }
    // 0xAARRGGBB of a 32-bit pixel, or 0xFFRRGGBB of a 24-bit one.
    uint32_t PixelARGB(int x, int y) const;
    // The pixel as a colour 0x00BBGGRR (alpha dropped).
    int PixelColor(int x, int y) const;
    void Clear(uint32_t argb = 0);

    platform::Canvas& Canvas();
    HBITMAP Handle() const noexcept { return bitmap_.get(); }
    HDC Dc() const;

    void Assign(const Persistent& source) override;
    std::wstring ClassName() const override { return L"TBitmap"; }

private:
    void Recreate();

    int width_ = 0, height_ = 0, stride_ = 0;
    platform::PixelFormat format_ = platform::PixelFormat::Bits32;
    bool alpha_ = false;
    uint8_t* bits_ = nullptr;
    base::UniqueBitmap bitmap_;
    mutable base::UniqueDc dc_;
    mutable HGDIOBJ oldBitmap_ = nullptr;
    mutable std::unique_ptr<platform::Canvas> canvas_;
};

} // namespace platform
