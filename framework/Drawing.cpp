/*
 * Draws shapes, bitmaps, text and frames onto a canvas for the framework's controls. Anti-aliased
 * shapes take a detour: they are drawn with GDI+ into a transparent layer, which is then blended
 * onto the canvas. Bitmaps go through LayoutGraphicRects, which decides where they land, and
 * DrawBitmapHQ, which scales them there. Text is either one line handed to the canvas or is split
 * by WrapTextLines and placed line by line. Code that draws on the raw device context reports it
 * afterwards with Changed().
 */
#include "framework/Drawing.h"
#include <string_view>
#include <cmath>
#include <cstring>

namespace orva {

namespace {
using platform::Bitmap;
using platform::Canvas;

int W(const RECT& r) { return r.right - r.left; }
int H(const RECT& r) { return r.bottom - r.top; }

// A GDI+ view of a bitmap's own pixels: drawing into it changes the bitmap.
std::unique_ptr<Gdiplus::Bitmap> PixelsOf(Bitmap& b) {
    // The pixel format must match the bitmap's memory, as GDI+ reads and writes it directly. Alpha
    // is premultiplied. The view does not own the pixels, so the bitmap must outlive it.
    auto format = b.PixelFormat() == platform::PixelFormat::Bits24 ? PixelFormat24bppRGB
                  : b.HasAlpha()                                  ? PixelFormat32bppPARGB
                                                                  : PixelFormat32bppRGB;
    return std::make_unique<Gdiplus::Bitmap>(b.Width(), b.Height(), b.Stride(), format, b.ScanLine(0));
}

// Draws a shape anti-aliased into a transparent bitmap a pen width larger on each side, then
// blends it onto the canvas, so that soft edges mix with whatever the canvas holds.
template <typename Draw>
void ThroughBitmap(Canvas& canvas, const RECT& shape, const Gdiplus::Pen* pen, Draw draw) {
    // A width or height of 0 passes, because a horizontal or vertical line has such a box and gets
    // its room from the pen margin.
    if (!canvas.HandleAllocated() || W(shape) < 0 || H(shape) < 0) return;
    platform::EnsureGdiPlus();
    int w = pen ? static_cast<int>(pen->GetWidth()) : 0;
    // A 10 by 10 shape with a pen of width 2 gets a 14 by 14 layer, with the shape starting at
    // (2,2). The stroke lies half outside the shape and would be cut off without the margin.
    Bitmap layer(W(shape) + 2 * w, H(shape) + 2 * w);
    if (layer.Empty()) return;
    // Must come before PixelsOf, which picks the format with alpha by this flag.
    layer.SetHasAlpha(true);
    {
        // The inner block ends the GDI+ objects before the layer is read by the canvas.
        auto pixels = PixelsOf(layer);
        Gdiplus::Graphics g(pixels.get());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        draw(g, Gdiplus::RectF(static_cast<float>(w), static_cast<float>(w), static_cast<float>(W(shape)),
                               static_cast<float>(H(shape))));
    }
    // Moves back by the margin, so the shape itself lands at its own left and top.
    canvas.Draw(shape.left - w, shape.top - w, layer, 255);
}

float F(int v) { return static_cast<float>(v); }
} // namespace

RoundedRectangle MakeRoundedRect(const RECT& r, int corner) { return RoundedRectangle{r, corner, corner, corner, corner}; }

// One corner size serves both directions, the whole-number mean: 10 and 6 give 8.
RoundedRectangle MakeRoundedRectXY(const RECT& r, int x, int y) { return MakeRoundedRect(r, (x + y) / 2); }

std::unique_ptr<Gdiplus::Brush> NewGPSolidBrush(FXColor color) {
    // GDI+ must be started before any of its objects is made, so each maker sees to it itself.
    platform::EnsureGdiPlus();
    return std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(color));
}

std::unique_ptr<Gdiplus::Pen> NewGPPen(FXColor color, float width) {
    platform::EnsureGdiPlus();
    return std::make_unique<Gdiplus::Pen>(Gdiplus::Color(color), width);
}

// With throughBitmap the fill is blended by way of the layer; otherwise GDI+ draws straight on the
// canvas's device context.
void FillRectARGB(Canvas& canvas, const RECT& r, FXColor color, bool throughBitmap) {
    auto brush = NewGPSolidBrush(color);
    if (throughBitmap) {
        ThroughBitmap(canvas, r, nullptr, [&](Gdiplus::Graphics& g, Gdiplus::RectF rc) { g.FillRectangle(brush.get(), rc); });
        return;
    }
    if (!canvas.HandleAllocated()) return;
    Gdiplus::Graphics g(canvas.Handle());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.FillRectangle(brush.get(), F(r.left), F(r.top), F(W(r)), F(H(r)));
    canvas.Changed();
}

void FillRectAlpha(Canvas& canvas, const RECT& r, TColor color, std::uint8_t alpha) {
    FillRectARGB(canvas, r, ToFXColor(ColorToRGB(color), alpha), true);
}

void GPDrawRectangle(Canvas& canvas, const RECT& r, const Gdiplus::Brush* brush, const Gdiplus::Pen* pen) {
    ThroughBitmap(canvas, r, pen, [&](Gdiplus::Graphics& g, Gdiplus::RectF rc) {
        if (brush) g.FillRectangle(brush, rc);
        if (pen) g.DrawRectangle(pen, rc);
    });
    canvas.Changed();
}

// Each corner value is the size of the arc's box, so it is twice the radius: 8 rounds with a
// radius of 4. The corners run clockwise from the top left, and GDI+ joins one arc to the next
// with a straight line, which makes the sides.
void AddRoundedRectPath(Gdiplus::GraphicsPath& path, const RoundedRectangle& rr) {
    const RECT& r = rr.Rect;
    path.SetFillMode(Gdiplus::FillModeAlternate);
    auto corner = [&](int x, int y, int size, float start, int px, int py) {
        // A corner of size 0 adds a line of no length at the corner point, so the outline still
        // passes through it and stays square there.
        if (size > 0) path.AddArc(F(x), F(y), F(size), F(size), start, 90.0f);
        else path.AddLine(F(px), F(py), F(px), F(py));
    };
    corner(r.left, r.top, rr.TopLeft, 180.0f, r.left, r.top);
    // For a right edge of 100 and a size of 8 the arc's box spans 92 to 100.
    corner(r.right - rr.TopRight, r.top, rr.TopRight, 270.0f, r.right, r.top);
    corner(r.right - rr.BottomRight, r.bottom - rr.BottomRight, rr.BottomRight, 0.0f, r.right, r.bottom);
    corner(r.left, r.bottom - rr.BottomLeft, rr.BottomLeft, 90.0f, r.left, r.bottom);
    path.CloseFigure();
}

void GPDrawRoundedRect(Canvas& canvas, const RoundedRectangle& r, const Gdiplus::Brush* brush, const Gdiplus::Pen* pen) {
    ThroughBitmap(canvas, r.Rect, pen, [&](Gdiplus::Graphics& g, Gdiplus::RectF rc) {
        RoundedRectangle local = r;
        // The layer's rectangle holds whole numbers, so the casts lose nothing. The corner sizes
        // carry over unchanged.
        local.Rect = RECT{static_cast<LONG>(rc.X), static_cast<LONG>(rc.Y), static_cast<LONG>(rc.X + rc.Width),
                          static_cast<LONG>(rc.Y + rc.Height)};
        Gdiplus::GraphicsPath path;
        AddRoundedRectPath(path, local);
        if (brush) g.FillPath(brush, &path);
        if (pen) g.DrawPath(pen, &path);
    });
    canvas.Changed();
}

void GPDrawLine(Canvas& canvas, POINT from, POINT to, const Gdiplus::Pen* pen) {
    if (!pen) return;
    // The box is put in order whichever way the line runs, while the end points keep their
    // direction.
    RECT box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    ThroughBitmap(canvas, box, pen, [&](Gdiplus::Graphics& g, Gdiplus::RectF rc) {
        // Shifts from canvas to layer coordinates. A line from (50,20) to (10,20) with a pen of
        // width 2 has its box at (10,20), so dx is -8 and dy is -18, and it is drawn from (42,2)
        // to (2,2).
        float dx = rc.X - F(box.left), dy = rc.Y - F(box.top);
        g.DrawLine(pen, F(from.x) + dx, F(from.y) + dy, F(to.x) + dx, F(to.y) + dy);
    });
    canvas.Changed();
}

// Works on a bare device context and so cannot report the change; a caller that holds a canvas
// must call Changed() itself.
void DrawBitmapHQ(HDC dc, const RECT& r, const Bitmap& bitmap, std::uint8_t opacity, bool genericInterpolation,
                  bool mirrorEdges) {
    if (bitmap.Empty() || !dc) return;
    platform::EnsureGdiPlus();
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetInterpolationMode(genericInterpolation ? Gdiplus::InterpolationModeHighQuality
                                                : Gdiplus::InterpolationModeHighQualityBilinear);
    auto source = PixelsOf(const_cast<Bitmap&>(bitmap));
    Gdiplus::Rect dest(r.left, r.top, W(r), H(r));
    // The attributes are built only when needed; a fully opaque draw without mirrored edges takes
    // the plain call.
    if (opacity < 255 || mirrorEdges) {
        Gdiplus::ColorMatrix m{};
        // The identity matrix leaves the colours alone, and entry [3][3] scales alpha: an opacity
        // of 51 gives 0.2.
        for (int i = 0; i < 5; ++i) m.m[i][i] = 1.0f;
        m.m[3][3] = static_cast<float>(opacity) / 255.0f;
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&m);
        // Mirroring at the border lets the interpolation sample flipped image pixels there instead
        // of empty ones, which would leave pale edges.
        if (mirrorEdges) attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        g.DrawImage(source.get(), dest, 0, 0, bitmap.Width(), bitmap.Height(), Gdiplus::UnitPixel, &attributes);
    } else {
        g.DrawImage(source.get(), dest, 0, 0, bitmap.Width(), bitmap.Height(), Gdiplus::UnitPixel);
    }
}

// Answers where the graphic goes for each mode, without drawing. An image without width or height
// gives an empty list, which also protects the divisions and the tiling loops below.
std::vector<RECT> LayoutGraphicRects(const RECT& r, int iw, int ih, TDrawMode mode) {
    std::vector<RECT> out;
    if (iw <= 0 || ih <= 0) return out;
    const double rw = W(r), rh = H(r);
    // Keeps the proportions: it fits the width first and switches to the height if that leaves a
    // gap (cover) or runs over (fit). A 200 by 100 image in a 100 by 100 rectangle becomes 200 by
    // 100 for cover and 100 by 50 for fit.
    auto scaled = [&](bool cover) {
        double w = rw, h = rw / iw * ih;
        if (cover ? h < rh : h > rh) {
            h = rh;
            w = rh / ih * iw;
        }
        return std::pair<double, double>{w, h};
    };
    // Rounds the edges rather than the size, so position and extent are rounded together.
    auto at = [](double x, double y, double w, double h) {
        return RECT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y)),
                    static_cast<LONG>(std::lround(x + w)), static_cast<LONG>(std::lround(y + h))};
    };
    switch (mode) {
    case TDrawMode::Fill: { auto [w, h] = scaled(true); out.push_back(at(r.left, r.top, w, h)); break; }
    case TDrawMode::Fit: { auto [w, h] = scaled(false); out.push_back(at(r.left, r.top, w, h)); break; }
    case TDrawMode::Stretch: out.push_back(r); break;
    case TDrawMode::Center:
        out.push_back(at(r.left + (rw - iw) / 2, r.top + (rh - ih) / 2, iw, ih));
        break;
    case TDrawMode::CenterFill: {
        auto [w, h] = scaled(true);
        // Half of the surplus hangs over on each side: the 200 wide image above runs from -50 to
        // 150.
        out.push_back(at(r.left - (w - rw) / 2, r.top - (h - rh) / 2, w, h));
        break;
    }
    case TDrawMode::Center3Fill: {
        auto [w, h] = scaled(true);
        // Only a third of the surplus goes to the left and top, so the same image runs from -33 to
        // 167.
        out.push_back(at(r.left - (w - rw) / 3, r.top - (h - rh) / 3, w, h));
        break;
    }
    case TDrawMode::CenterFit: {
        auto [w, h] = scaled(false);
        // Centres what is left over: 100 by 50 in a square of 100 starts at a top of 25.
        out.push_back(at(r.left + (rw - w) / 2, r.top + (rh - h) / 2, w, h));
        break;
    }
    case TDrawMode::Normal: out.push_back(RECT{r.left, r.top, r.left + iw, r.top + ih}); break;
    // Tiles are never shortened: an image 30 wide in a width of 100 starts at 0, 30, 60 and 90,
    // and the last one ends at 120.
    case TDrawMode::Tile:
        for (int y = r.top; y < r.bottom; y += ih)
            for (int x = r.left; x < r.right; x += iw) out.push_back(RECT{x, y, x + iw, y + ih});
        break;
    }
    return out;
}

void DrawGraphicInRect(Canvas& canvas, const RECT& r, const Bitmap* graphic, TDrawMode mode, int inset) {
    if (!graphic || graphic->Empty() || !canvas.HandleAllocated()) return;
    HDC dc = canvas.Handle();
    // Covering and tiling layouts reach past the rectangle on purpose: callers that want a
    // clean edge clip themselves.
    for (RECT t : LayoutGraphicRects(r, graphic->Width(), graphic->Height(), mode)) {
        // The inset shrinks each placed copy, not the area, so tiles get gaps between them.
        if (inset != 0) t = RECT{t.left + inset, t.top + inset, t.right - inset, t.bottom - inset};
        DrawBitmapHQ(dc, t, *graphic, 255, true, false);
    }
    canvas.Changed();
}

void DrawGraphicInRect(Canvas& canvas, const RECT& r, const platform::Picture& picture, TDrawMode mode, int inset) {
    DrawGraphicInRect(canvas, r, picture.Graphic(), mode, inset);
}

namespace {
UINT HorizontalFlags(FXTextFlags f) {
    // Center wins over Right, and left is the default.
    return f.Has(FXTextFlag::Center) ? DT_CENTER : f.Has(FXTextFlag::Right) ? DT_RIGHT : DT_LEFT;
}
UINT CommonFlags(FXTextFlags f) {
    UINT flags = 0;
    if (f.Has(FXTextFlag::NoClip)) flags |= DT_NOCLIP;
    // Without this flag DrawText takes an ampersand as the mark of a hotkey and does not show it.
    if (!f.Has(FXTextFlag::HotkeyChars)) flags |= DT_NOPREFIX;
    if (f.Has(FXTextFlag::TrimDots) || f.Has(FXTextFlag::TrimCharacter)) flags |= DT_END_ELLIPSIS;
    if (f.Has(FXTextFlag::TrimWord)) flags |= DT_WORD_ELLIPSIS;
    if (f.Has(FXTextFlag::TrimPath)) flags |= DT_PATH_ELLIPSIS;
    return flags;
}
} // namespace

void DrawTextRect(Canvas& canvas, RECT r, const std::wstring& text, FXTextFlags flags, int inset) {
    if (inset != 0) r = RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    if (text.empty()) return;
    // Auto turns wrapping on only when the text is wider than the rectangle left after the inset.
    if (flags.Has(FXTextFlag::Auto) && canvas.TextWidth(text) > W(r)) flags += FXTextFlag::WordWrap;
    if (!flags.Has(FXTextFlag::WordWrap)) {
        UINT dt = DT_SINGLELINE | HorizontalFlags(flags) | CommonFlags(flags);
        dt |= flags.Has(FXTextFlag::VerticalCenter) ? DT_VCENTER : flags.Has(FXTextFlag::Bottom) ? DT_BOTTOM : DT_TOP;
        canvas.TextRect(r, text, dt);
        return;
    }
    // DrawText can centre or bottom-align only single lines, so the block's height is added up
    // here and each line is placed by hand.
    auto lines = WrapTextLines(canvas, text, r);
    std::vector<int> heights;
    int total = 0;
    for (const auto& l : lines) {
        heights.push_back(LineHeightOf(canvas, l));
        total += heights.back();
    }
    int y = 0;
    // A block taller than the rectangle gets a negative start and hangs over evenly: 48 in a
    // height of 30 starts at -9.
    if (flags.Has(FXTextFlag::VerticalCenter)) y = static_cast<int>(std::lround(H(r) / 2.0 - total / 2.0));
    else if (flags.Has(FXTextFlag::Bottom)) y = H(r) - total;
    y += r.top;
    UINT dt = DT_SINGLELINE | DT_TOP | HorizontalFlags(flags) | CommonFlags(flags);
    for (size_t i = 0; i < lines.size(); ++i) {
        RECT line{r.left, y, r.right, y + heights[i]};
        canvas.TextRect(line, lines[i], dt);
        y += heights[i];
    }
}

namespace {
// Chinese and Japanese are written without spaces: a line may break before any of their
// characters but a closing mark (and after any but an opening one).
bool BreaksAround(wchar_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool Closing(wchar_t c) { return std::wstring_view(L"\x3001\x3002\xFF0C\xFF0E\x300D\x300F\xFF09\xFF01\xFF1F\x30FC\x3063\x30C3\xFF1A\xFF1B").find(c) != std::wstring_view::npos; }
bool Opening(wchar_t c) { return std::wstring_view(L"\x300C\x300E\xFF08").find(c) != std::wstring_view::npos; }
} // namespace

// Works in two passes: the text is cut into words, then the words are packed into lines no wider
// than r. There is always at least one line, so empty text gives one empty line.
std::vector<std::wstring> WrapTextLines(Canvas& canvas, const std::wstring& text, const RECT& r) {
    // Words keep one trailing space; a line break stands alone as a word of its own.
    std::vector<std::wstring> words;
    std::wstring current;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t ch = text[i];
        if (ch == L'\r' || ch == L'\n') {
            if (!current.empty()) words.push_back(current);
            current.clear();
            words.push_back(L"\r");
            // A CR LF pair counts as one break.
            if (ch == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else if (ch == L' ') {
            current += ch;
            words.push_back(current);
            current.clear();
        } else if (BreaksAround(ch) && !Closing(ch)) {
            // Starts a new word before the character, unless an opening mark precedes it, which
            // must not be left at a line's end.
            if (!current.empty() && !Opening(current.back())) {
                words.push_back(current);
                current.clear();
            }
            current += ch;
        } else {
            // Closing marks arrive here too and stay with the word before them. A change from such
            // script to other letters also allows a break.
            if (!current.empty() && BreaksAround(current.back()) && !Closing(ch) && !Opening(current.back()) &&
                !BreaksAround(ch)) {
                words.push_back(current);
                current.clear();
            }
            current += ch;
        }
    }
    if (!current.empty()) words.push_back(current);

    std::vector<std::wstring> lines;
    std::wstring line;
    for (const auto& word : words) {
        if (word == L"\r") {
            lines.push_back(line);
            line.clear();
        } else if (!line.empty() && canvas.TextWidth(line + word) > W(r)) {
            lines.push_back(line);
            line = word;
        } else {
            line += word;
        }
        // A word wider than the whole line is cut where it must be, so that nothing runs past
        // the edge.
        if (line == word) {
            auto width = [&](const std::wstring& l) {
                // A trailing space does not count, so a word is not cut merely because its space
                // sticks out.
                return canvas.TextWidth(!l.empty() && l.back() == L' ' ? l.substr(0, l.size() - 1) : l);
            };
            while (line.size() > 1 && W(r) > 0 && width(line) > W(r)) {
                // Takes the longest start that fits, but at least one character, so each round
                // shortens the line and the loop ends. With room for four equally wide letters,
                // "abcdefghij" gives "abcd" and "efgh", and "ij" stays open for the next word.
                size_t fit = 1;
                while (fit + 1 < line.size() && width(line.substr(0, fit + 1)) <= W(r)) ++fit;
                lines.push_back(line.substr(0, fit));
                line = line.substr(fit);
            }
        }
    }
    // The last line is added even when empty, so a text that ends in a break keeps its blank line.
    lines.push_back(line);
    return lines;
}

int LineHeightOf(Canvas& canvas, const std::wstring& text) {
    int h = text.empty() ? 0 : canvas.TextHeight(text);
    // An empty line has no extent of its own; the height of a bar keeps blank lines as tall as the
    // font.
    return h != 0 ? h : canvas.TextHeight(L"|");
}

// Finds the largest font height whose text fits the box, and leaves the canvas's font at that
// height. Empty text answers 0 and leaves the font alone.
int FitFontHeight(Canvas& canvas, const std::wstring& text, int width, int height) {
    if (text.empty()) return 0;
    auto& font = canvas.Font();
    // Negative heights measure the characters themselves, so counting down makes the text larger.
    // The first loop grows until the text touches or passes the box, the second steps back while
    // it is over; an exact fit is kept.
    font.SetHeight(-10);
    auto fits = [&](bool strictly) {
        SIZE s = canvas.TextExtent(text);
        return strictly ? (s.cx < width && s.cy < height) : (s.cx <= width && s.cy <= height);
    };
    // Bounded: a face that never grows in extent must not loop forever.
    while (fits(true) && font.Height() > -4000) font.SetHeight(font.Height() - 1);
    while (!fits(false) && font.Height() < 1) font.SetHeight(font.Height() + 1);
    return font.Height();
}

void DrawFrame(Canvas& canvas, const RECT& r, TColor color, int thickness, int roundness) {
    if (thickness == 0) return;
    canvas.Pen() = platform::Pen{color, thickness, platform::PenStyle::Solid};
    // The pen is centred on the outline, which is moved inward to keep the stroke inside r; the
    // right and bottom edges are exclusive, so an even width needs one less there. For {0,0,20,10}
    // a thickness of 3 gives {1,1,19,9} and a thickness of 2 gives {1,1,20,10}.
    int a = thickness / 2, b = thickness / 2 - (thickness % 2 == 0 ? 1 : 0);
    RECT frame{r.left + a, r.top + a, r.left + W(r) - b, r.top + H(r) - b};
    if (roundness > 0) canvas.RoundRect(frame, roundness, roundness);
    else canvas.Rectangle(frame);
}

// SRCINVERT combines source and target by exclusive or: black source pixels change nothing, white
// ones invert the target, and a second identical call restores it. Nothing is scaled; the source
// is read from its top left corner.
void InvertBlit(const Bitmap& source, Canvas& dest, const RECT& r) {
    if (source.Empty() || !dest.HandleAllocated()) return;
    ::BitBlt(dest.Handle(), r.left, r.top, W(r), H(r), source.Dc(), 0, 0, SRCINVERT);
    dest.Changed();
}

} // namespace orva
