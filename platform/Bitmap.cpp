/*
 * Keeps an image in a GDI DIB section, so the same memory can be painted through a device context
 * and read or written as raw rows. Size and format changes both end in Recreate, which throws the
 * old pixels away and builds a zeroed section. The DC and the canvas are made on first use and
 * outlive such changes, as each new section is selected into the same DC. Row pointers do not
 * outlive them and must be fetched again.
 */
#include "platform/Bitmap.h"
#include <cstring>

namespace platform {

Bitmap::Bitmap(int width, int height, platform::PixelFormat format) : format_(format) { SetSize(width, height); }

Bitmap::~Bitmap() {
    // The canvas puts its objects back before the bitmap leaves the DC, and the DC goes before the bitmap.
    canvas_.reset();
    // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
    // first; the section itself is freed later with the members.
    if (dc_ && oldBitmap_) ::SelectObject(dc_.get(), oldBitmap_);
    dc_.reset();
}

void Bitmap::SetSize(int width, int height) {
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    // An unchanged size returns early only if a section exists or none is needed, so asking again
    // for a nonzero size retries a creation that failed.
    if (width == width_ && height == height_ && (bitmap_ || width == 0 || height == 0)) return;
    width_ = width;
    height_ = height;
    Recreate();
}

void Bitmap::SetPixelFormat(platform::PixelFormat format) {
    if (format == format_) return;
    format_ = format;
    Recreate();
}

void Bitmap::Recreate() {
    if (dc_ && oldBitmap_) ::SelectObject(dc_.get(), oldBitmap_);
    oldBitmap_ = nullptr;
    bitmap_.reset();
    bits_ = nullptr;
    int bpp = format_ == platform::PixelFormat::Bits32 ? 32 : 24;
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes for 15 used.
    stride_ = ((width_ * bpp + 31) / 32) * 4;
    if (width_ > 0 && height_ > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width_;
        bi.bmiHeader.biHeight = -height_; // top-down: row 0 is the top row
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<uint8_t*>(bits);
        if (bits_) std::memset(bits_, 0, static_cast<size_t>(stride_) * static_cast<size_t>(height_));
    }
    if (dc_ && bitmap_) oldBitmap_ = ::SelectObject(dc_.get(), bitmap_.get());
}

HDC Bitmap::Dc() const {
    if (!dc_) {
        dc_.reset(::CreateCompatibleDC(nullptr));
        if (bitmap_) oldBitmap_ = ::SelectObject(dc_.get(), bitmap_.get());
    }
    return dc_.get();
}

platform::Canvas& Bitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<platform::Canvas>(Dc());
    return *canvas_;
}

// GDI may batch drawing calls; the flush completes them before the memory is touched directly. y
// must lie between 0 and Height() - 1.
uint8_t* Bitmap::ScanLine(int y) {
    ::GdiFlush();
    return bits_ ? bits_ + static_cast<size_t>(y) * static_cast<size_t>(stride_) : nullptr;
}

const uint8_t* Bitmap::ScanLine(int y) const {
    ::GdiFlush();
    return bits_ ? bits_ + static_cast<size_t>(y) * static_cast<size_t>(stride_) : nullptr;
}

uint32_t Bitmap::PixelARGB(int x, int y) const {
    const uint8_t* row = ScanLine(y);
    if (!row || x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
    if (format_ == platform::PixelFormat::Bits32) {
        const uint8_t* p = row + x * 4;
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    const uint8_t* p = row + x * 3;
    return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

int Bitmap::PixelColor(int x, int y) const {
    uint32_t v = PixelARGB(x, y);
    // Swaps red and blue: 0xFF112233 gives 0x11 | 0x2200 | 0x330000 = 0x332211.
    return static_cast<int>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

void Bitmap::Clear(uint32_t argb) {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            if (format_ == platform::PixelFormat::Bits32) {
                std::memcpy(row + x * 4, &argb, 4);
            } else {
                row[x * 3] = argb & 0xFF;
                row[x * 3 + 1] = (argb >> 8) & 0xFF;
                row[x * 3 + 2] = (argb >> 16) & 0xFF;
            }
        }
    }
}

void Bitmap::Assign(const Persistent& source) {
    auto* b = dynamic_cast<const Bitmap*>(&source);
    if (!b) return Persistent::Assign(source);
    if (b == this) return;
    format_ = b->format_;
    alpha_ = b->alpha_;
    width_ = b->width_;
    height_ = b->height_;
    Recreate();
    // Size and format were taken over before Recreate, so both strides match and one block copy
    // covers all rows.
    if (bits_ && b->bits_) std::memcpy(bits_, b->ScanLine(0), static_cast<size_t>(stride_) * static_cast<size_t>(height_));
}

} // namespace platform
