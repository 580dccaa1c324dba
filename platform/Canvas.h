#pragma once
// Drawing on a device context with a pen, a brush and a font that are selected on use.
#include "platform/Font.h"
#include "base/UniqueHandle.h"
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Bitmap;

enum class PenStyle { Solid, Dash, Dot, Clear };
enum class BrushStyle { Solid, Clear };

struct Pen {
    int Color = 0;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    int Color = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;
    bool operator==(const Brush&) const = default;
};

class Canvas {
public:
    Canvas() = default;
    explicit Canvas(HDC dc) { Bind(dc); }
    ~Canvas() { Unbind(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Draws on `dc` from now on (not owned); the objects it had are put back by Unbind.
    void Bind(HDC dc);
    void Unbind() noexcept;
    HDC Handle() const noexcept { return dc_; }
    bool HandleAllocated() const noexcept { return dc_ != nullptr; }

    platform::Font& Font() noexcept { return font_; }
    platform::Pen& Pen() noexcept { return pen_; }
    platform::Brush& Brush() noexcept { return brush_; }
    void SetFont(const platform::Font& f) { font_.Assign(f); }

    void FillRect(const RECT& r);
    void FrameRect(const RECT& r);
    void Rectangle(const RECT& r);
    void RoundRect(const RECT& r, int cornerWidth, int cornerHeight);
    void Ellipse(const RECT& r);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::wstring& text);
    // DrawText with DT_* flags; with DT_CALCRECT `r` receives the measured rectangle.
    int TextRect(RECT& r, const std::wstring& text, UINT flags);
    SIZE TextExtent(const std::wstring& text);
    int TextWidth(const std::wstring& text) { return TextExtent(text).cx; }
    int TextHeight(const std::wstring& text) { return TextExtent(text).cy; }
    // Copies the bitmap at (x, y); a bitmap with alpha is blended per pixel.
    void Draw(int x, int y, const Bitmap& bitmap);
    // Blends the bitmap at (x, y) with a constant alpha (and its own alpha when it has one).
    void Draw(int x, int y, const Bitmap& bitmap, BYTE opacity);
    void StretchDraw(const RECT& dest, const Bitmap& bitmap);
    // Copies `srcRect` of another canvas into `dest` of this one.
    void CopyRect(const RECT& dest, const Canvas& source, const RECT& srcRect);
    COLORREF Pixel(int x, int y) const;
    void SetPixel(int x, int y, int color);

    // Fired after drawing operations that change the surface (the framework's vector layer too).
    std::function<void()> OnChange;
    void Changed() { if (OnChange) OnChange(); }

    void RequirePen();
    void RequireBrush();
    void RequireFont();
    // The font, or where its face lacks characters of `text`, the same font in a face that has them.
    void RequireFontFor(const std::wstring& text);

private:
    HDC dc_ = nullptr;
    platform::Font font_;
    platform::Pen pen_;
    platform::Brush brush_;
    base::UniquePen penHandle_;
    base::UniqueBrush brushHandle_;
    platform::Pen selectedPen_{};
    platform::Brush selectedBrush_{};
    bool penSelected_ = false, brushSelected_ = false;
    unsigned fontRevision_ = 0;
    std::unique_ptr<platform::Font> fallbackFont_;
    bool fallbackSelected_ = false;
    const void* fontIdentity_ = nullptr;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};

} // namespace platform
