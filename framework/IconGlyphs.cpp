/*
 * Measures and draws icon glyphs one at a time, taking each from the canvas's font when that can
 * draw it and otherwise from a table of small vector shapes. IconGlyphWidth and DrawIconGlyphs
 * both put that choice to FontDraws, so measuring and drawing agree on the source. A shape is
 * scaled from its design grid to the em EmSize reads from the canvas's font, centred in the
 * rectangle and painted through GDI+ in the font's colour. The caller must therefore set font and
 * colour first. The table is built on first use and only read afterwards.
 */
#include "framework/IconGlyphs.h"
#include "platform/Color.h"
#include "platform/FontFallback.h"
#include "platform/GdiPlus.h"
#include <cmath>
#include <map>
#include <vector>

namespace orva {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Shapes on a 24-unit design grid: the glyph's em square.
enum class Op { Line, Loop, Fill, Circle, Disc, Box, FillBox, Arc, Star };
// The meaning of v depends on op: x,y pairs for Line, Loop and Fill; centre and radius for Circle
// and Disc; left, top, width, height and corner radius for Box and FillBox; centre, radius, start
// and sweep in degrees for Arc; centre, outer and inner radius for Star. DrawShape indexes these
// without checking the length, so an entry must carry its op's full set.
struct Stroke {
    Op op;
    std::vector<float> v;
};
using Shape = std::vector<Stroke>;

const std::map<wchar_t, Shape>& Shapes() {
    // These must stand before the map, whose initialiser copies them; check and copy serve several
    // code points.
    static const Shape check{{Op::Line, {4, 12.5f, 9.5f, 18, 20, 6.5f}}};
    static const Shape copy{{Op::Box, {8, 7, 12, 14, 1}}, {Op::Line, {4, 17, 4, 3, 16, 3}}};
    static const Shape monitor{{Op::Box, {3, 4, 18, 13, 1}}, {Op::Line, {8, 21, 16, 21}}, {Op::Line, {12, 17, 12, 21}}};
    static const std::map<wchar_t, Shape> shapes{
        {0xE10A, {{Op::Line, {5, 5, 19, 19}}, {Op::Line, {19, 5, 5, 19}}}},                 // cancel
        {0xE100, {{Op::Line, {4, 12, 20, 12}}, {Op::Line, {11, 5, 4, 12, 11, 19}}}},        // previous
        {0xE101, {{Op::Line, {20, 12, 4, 12}}, {Op::Line, {13, 5, 20, 12, 13, 19}}}},       // next
        {0xE102, {{Op::Loop, {7, 4, 19, 12, 7, 20}}}},                                      // play
        {0xF167, {{Op::Circle, {12, 12, 9.5f}}, {Op::Line, {12, 11, 12, 17}}, {Op::Disc, {12, 7.5f, 1.2f}}}}, // info
        {0xE97C, {{Op::Line, {5, 7, 19, 7}}, {Op::Line, {5, 12, 19, 12}}, {Op::Line, {5, 17, 19, 17}}}},
        {0xE977, monitor},
        {0xF259, {{Op::Box, {3, 4, 18, 16, 1}}, {Op::Line, {3, 8, 21, 8}}, {Op::Line, {7, 12, 17, 12}}, {Op::Line, {7, 16, 14, 16}}}},
        {0xE8A6, {{Op::Loop, {6, 3, 14, 3, 19, 8, 19, 21, 6, 21}}, {Op::Line, {14, 3, 14, 8, 19, 8}},
                  {Op::Line, {9, 13, 16, 13}}, {Op::Line, {9, 17, 16, 17}}}},               // document
        {0xEA3A, {{Op::Circle, {12, 12, 9.5f}}}},                                           // circle
        {0xE73E, check},
        {0xE8FB, check},
        {0xE001, check},
        {0xEA39, {{Op::Circle, {12, 12, 9.5f}}, {Op::Line, {8.5f, 8.5f, 15.5f, 15.5f}}, {Op::Line, {15.5f, 8.5f, 8.5f, 15.5f}}}},
        {0xE118, {{Op::Line, {12, 3, 12, 16}}, {Op::Line, {7, 11, 12, 16, 17, 11}}, {Op::Line, {4, 20, 20, 20}}}}, // download
        {0xE107, {{Op::Line, {4, 6, 20, 6}}, {Op::Loop, {6, 6, 7, 21, 17, 21, 18, 6}}, {Op::Line, {9.5f, 3, 14.5f, 3}},
                  {Op::Line, {10, 10, 10, 17}}, {Op::Line, {14, 10, 14, 17}}}},             // delete
        {0xE16F, copy},
        {0xE8C8, copy},
        {0xE734, {{Op::Star, {12, 12.5f, 10, 4.3f}}}},                                      // star
        {0xE70D, {{Op::Line, {5, 9, 12, 16, 19, 9}}}},                                      // chevron down
        {0xE76C, {{Op::Line, {9, 5, 16, 12, 9, 19}}}},                                      // chevron right
        {0xE003, {{Op::Box, {3, 3, 18, 18, 3}}}},                                           // check box
        {0xE005, {{Op::Box, {3, 3, 18, 18, 3}}, {Op::Line, {7, 12.5f, 10.5f, 16, 17, 8.5f}}}},
        {0xE73B, {{Op::FillBox, {3, 3, 18, 18, 3}}}},
        {0xE73C, {{Op::FillBox, {7, 7, 10, 10, 1}}}},
        {0xECCA, {{Op::Circle, {12, 12, 9}}}},                                              // radio ring
        {0xE91F, {{Op::Disc, {12, 12, 9.5f}}}},
        {0xECCC, {{Op::Disc, {12, 12, 4.5f}}}},
        {0xE915, {{Op::Disc, {12, 12, 4}}}},
        {0xE8C6, {{Op::Circle, {7, 17, 3}}, {Op::Circle, {17, 17, 3}}, {Op::Line, {9, 15, 17, 3}}, {Op::Line, {15, 15, 7, 3}}}}, // cut
        {0xE77F, {{Op::Box, {5, 4, 14, 17, 1}}, {Op::FillBox, {9, 2, 6, 4, 1}}}},          // paste
        {0xE7A7, {{Op::Line, {4, 4, 4, 10, 10, 10}}, {Op::Arc, {13, 14, 8, 200, 250}}}},   // undo
        {0xE8B3, {{Op::Box, {3, 3, 18, 18, 0}}, {Op::FillBox, {8, 8, 8, 8, 0}}}},          // select all
        {0xF0E3, {{Op::Box, {3, 9, 18, 12, 1}}, {Op::Line, {3, 9, 6, 4, 18, 4, 21, 9}}, {Op::Line, {12, 4, 12, 9}},
                  {Op::Line, {9, 14, 15, 14}}}},                                                 // package
    };
    return shapes;
}

void DrawShape(Gdiplus::Graphics& g, const Shape& shape, float x0, float y0, float unit, Gdiplus::Color color) {
    // The line is 1.6 grid units thick but at least one pixel: an em of 12 gives 0.8 and is raised
    // to 1, an em of 30 gives 2.
    Gdiplus::Pen pen(color, std::max(1.0f, 1.6f * unit));
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    Gdiplus::SolidBrush brush(color);
    auto px = [&](float v) { return x0 + v * unit; };
    auto py = [&](float v) { return y0 + v * unit; };
    for (const auto& s : shape) {
        const auto& v = s.v;
        std::vector<Gdiplus::PointF> pts;
        // Pairs up the values for the point-list ops; the other ops ignore pts and read v
        // directly.
        for (size_t i = 0; i + 1 < v.size(); i += 2) pts.emplace_back(px(v[i]), py(v[i + 1]));
        switch (s.op) {
        case Op::Line: g.DrawLines(&pen, pts.data(), static_cast<INT>(pts.size())); break;
        case Op::Loop: g.DrawPolygon(&pen, pts.data(), static_cast<INT>(pts.size())); break;
        case Op::Fill: g.FillPolygon(&brush, pts.data(), static_cast<INT>(pts.size())); break;
        // GDI+ wants the bounding box, not the centre: {12, 12, 9.5} becomes a box from 2.5 to
        // 21.5 on both axes.
        case Op::Circle: g.DrawEllipse(&pen, px(v[0] - v[2]), py(v[1] - v[2]), 2 * v[2] * unit, 2 * v[2] * unit); break;
        case Op::Disc: g.FillEllipse(&brush, px(v[0] - v[2]), py(v[1] - v[2]), 2 * v[2] * unit, 2 * v[2] * unit); break;
        // Angles run clockwise from the right, so a start of 200 with a sweep of 250 ends at 450,
        // which is straight down.
        case Op::Arc:
            g.DrawArc(&pen, px(v[0] - v[2]), py(v[1] - v[2]), 2 * v[2] * unit, 2 * v[2] * unit, v[3], v[4]);
            break;
        case Op::Box:
        case Op::FillBox: {
            Gdiplus::GraphicsPath path;
            float x = px(v[0]), y = py(v[1]), w = v[2] * unit, h = v[3] * unit, d = 2 * v[4] * unit;
            // GDI+ rejects an arc of zero size, so square corners take the plain rectangle.
            // Otherwise the path joins the four corner arcs with straight edges, and closing it
            // adds the left one.
            if (d > 0) {
                path.AddArc(x, y, d, d, 180, 90);
                path.AddArc(x + w - d, y, d, d, 270, 90);
                path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
                path.AddArc(x, y + h - d, d, d, 90, 90);
                path.CloseFigure();
            } else {
                path.AddRectangle(Gdiplus::RectF(x, y, w, h));
            }
            if (s.op == Op::Box) g.DrawPath(&pen, &path); else g.FillPath(&brush, &path);
            break;
        }
        case Op::Star: {
            std::vector<Gdiplus::PointF> star;
            // Ten points 36 degrees apart, starting at the top because y grows downwards,
            // alternate between outer and inner radius. For {12, 12.5, 10, 4.3} the first is (12,
            // 2.5), the second about (14.5, 9).
            for (int i = 0; i < 10; ++i) {
                double a = -kPi / 2 + i * kPi / 5;
                float r = (i % 2 == 0 ? v[2] : v[3]);
                star.emplace_back(px(v[0] + r * static_cast<float>(std::cos(a))), py(v[1] + r * static_cast<float>(std::sin(a))));
            }
            g.DrawPolygon(&pen, star.data(), 10);
            break;
        }
        }
    }
}

int EmSize(platform::Canvas& canvas) {
    canvas.RequireFont();
    TEXTMETRICW tm{};
    ::GetTextMetricsW(canvas.Handle(), &tm);
    // Cell height less internal leading is the em: 20 less 4 gives 16.
    int em = tm.tmHeight - tm.tmInternalLeading;
    return em > 0 ? em : tm.tmHeight;
}
} // namespace

bool IsFontInstalled(const std::wstring& face) { return platform::FaceInstalled(face); }

bool HasBuiltInGlyph(wchar_t glyph) { return Shapes().count(glyph) != 0; }

namespace {
// The face the system gives for a missing icon font may still answer with its own empty box;
// what counts is whether the selected face has this glyph.
bool FontDraws(platform::Canvas& canvas, wchar_t glyph) {
    // The name is checked first, since Windows silently selects a substitute for a missing face
    // and the glyph test would then judge the wrong font.
    if (!IsFontInstalled(canvas.Font().Name())) return false;
    canvas.RequireFont();
    return platform::FaceHasGlyphs(canvas.Handle(), std::wstring(1, glyph));
}
} // namespace

int IconGlyphWidth(platform::Canvas& canvas, wchar_t glyph) {
    // A glyph with neither a font form nor a shape also measures one em, though DrawIconGlyphs
    // leaves its place blank.
    if (!FontDraws(canvas, glyph)) {
        canvas.RequireFont();
        return EmSize(canvas);
    }
    return canvas.TextWidth(std::wstring(1, glyph));
}

void DrawIconGlyphs(platform::Canvas& canvas, RECT r, const std::wstring& glyphs) {
    if (!canvas.HandleAllocated() || glyphs.empty()) return;
    for (wchar_t ch : glyphs) {
        const bool own = FontDraws(canvas, ch);
        // The end iterator doubles as the mark for drawing with the font, so the table is searched
        // only when the font fails.
        auto it = own ? Shapes().end() : Shapes().find(ch);
        // A glyph neither the font nor the built-in shapes have draws nothing rather than a box.
        if (!own && it == Shapes().end()) continue;
        if (it == Shapes().end()) {
            // A fresh copy of the whole rectangle per glyph keeps them stacked on one centre
            // instead of running on.
            RECT cell = r;
            canvas.TextRect(cell, std::wstring(1, ch), DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
            continue;
        }
        platform::EnsureGdiPlus();
        float em = static_cast<float>(EmSize(canvas));
        // Dividing by 2.0f keeps half pixels. In a rectangle from 0 to 40 an em of 24 starts at 8.
        float x0 = (r.left + r.right) / 2.0f - em / 2, y0 = (r.top + r.bottom) / 2.0f - em / 2;
        int c = platform::ColorToRGB(canvas.Font().Color());
        // Lives for one iteration, so GDI+ has let go of the handle before the next glyph may draw
        // text on it.
        Gdiplus::Graphics g(canvas.Handle());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        // The colour holds red in its lowest byte, whereas GDI+ takes alpha, red, green, blue;
        // 0x0000FF gives opaque red.
        DrawShape(g, it->second, x0, y0, em / 24.0f, Gdiplus::Color(255, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        // GDI+ painted straight on the handle, past the canvas's own methods, so the canvas has to
        // be told.
        canvas.Changed();
    }
}

} // namespace orva
