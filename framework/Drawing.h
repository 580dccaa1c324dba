/*
 * Declares the drawing calls that work on a canvas handed in by the caller. The shape functions
 * take brushes and pens such as the two factories make, LayoutGraphicRects supplies the rectangles
 * that DrawGraphicInRect paints, and DrawTextRect relies on WrapTextLines and LineHeightOf.
 */
#pragma once
// Shared drawing helpers: anti-aliased shapes through a bitmap with per-pixel alpha, scaled
// bitmaps, graphics laid out in rectangles, aligned and wrapped text, frames.
#include "framework/Types.h"
#include "platform/Bitmap.h"
#include "platform/GdiPlus.h"
#include "platform/Picture.h"
#include <memory>
#include <string>
#include <vector>

namespace orva {

// Corner sizes are diameters, not radii, and 0 makes a square corner.
struct RoundedRectangle {
    RECT Rect{};
    // Width and height of the square bounding each corner's quarter ellipse.
    int TopLeft = 0, TopRight = 0, BottomRight = 0, BottomLeft = 0;
};

RoundedRectangle MakeRoundedRect(const RECT& r, int corner);
RoundedRectangle MakeRoundedRectXY(const RECT& r, int x, int y);

// The caller owns the returned brush or pen; the drawing functions only borrow it for the call.
std::unique_ptr<Gdiplus::Brush> NewGPSolidBrush(FXColor color);
std::unique_ptr<Gdiplus::Pen> NewGPPen(FXColor color, float width);

void FillRectARGB(platform::Canvas& canvas, const RECT& r, FXColor color, bool throughBitmap);
void FillRectAlpha(platform::Canvas& canvas, const RECT& r, TColor color, std::uint8_t alpha);
void GPDrawRectangle(platform::Canvas& canvas, const RECT& r, const Gdiplus::Brush* brush, const Gdiplus::Pen* pen);
void GPDrawRoundedRect(platform::Canvas& canvas, const RoundedRectangle& r, const Gdiplus::Brush* brush,
                       const Gdiplus::Pen* pen);
void GPDrawLine(platform::Canvas& canvas, POINT from, POINT to, const Gdiplus::Pen* pen);
// The closed figure of four arcs (alternate fill mode).
void AddRoundedRectPath(Gdiplus::GraphicsPath& path, const RoundedRectangle& r);

// An empty bitmap or a null device context draws nothing.
void DrawBitmapHQ(HDC dc, const RECT& r, const platform::Bitmap& bitmap, std::uint8_t opacity = 255,
                  bool genericInterpolation = true, bool mirrorEdges = false);
// The results may reach outside the given rectangle, depending on the mode.
std::vector<RECT> LayoutGraphicRects(const RECT& r, int imageWidth, int imageHeight, TDrawMode mode);
void DrawGraphicInRect(platform::Canvas& canvas, const RECT& r, const platform::Bitmap* graphic, TDrawMode mode,
                       int inset = 0);
void DrawGraphicInRect(platform::Canvas& canvas, const RECT& r, const platform::Picture& picture, TDrawMode mode,
                       int inset = 0);

// A positive inset shrinks the rectangle on all four sides before the text is aligned.
void DrawTextRect(platform::Canvas& canvas, RECT r, const std::wstring& text, FXTextFlags flags, int inset = 0);
// Only the rectangle's width matters here; the number of lines is not limited by its height.
std::vector<std::wstring> WrapTextLines(platform::Canvas& canvas, const std::wstring& text, const RECT& r);
int LineHeightOf(platform::Canvas& canvas, const std::wstring& text);
// Changes the font of the canvas it measures with.
int FitFontHeight(platform::Canvas& canvas, const std::wstring& text, int width, int height);
void DrawFrame(platform::Canvas& canvas, const RECT& r, TColor color, int thickness, int roundness);
void InvertBlit(const platform::Bitmap& source, platform::Canvas& dest, const RECT& r);

} // namespace orva
