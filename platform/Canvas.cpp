#include "platform/Canvas.h"
#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/FontFallback.h"

namespace platform {

void Canvas::Bind(HDC dc) {
    Unbind();
    dc_ = dc;
    if (!dc_) return;
    // Kept for Unbind: the canvas's own pen and brush must be out of the context before their
    // handles are deleted.
    oldPen_ = ::GetCurrentObject(dc_, OBJ_PEN);
    oldBrush_ = ::GetCurrentObject(dc_, OBJ_BRUSH);
    oldFont_ = ::GetCurrentObject(dc_, OBJ_FONT);
    // A newly bound context holds none of the canvas's objects, so the next use must select them
    // even if the settings equal the last ones.
    penSelected_ = brushSelected_ = false;
    fontRevision_ = 0;
}

void Canvas::Unbind() noexcept {
    if (!dc_) return;
    ::SelectObject(dc_, oldPen_);
    ::SelectObject(dc_, oldBrush_);
    ::SelectObject(dc_, oldFont_);
    dc_ = nullptr;
    penSelected_ = brushSelected_ = false;
    fontRevision_ = 0;
}

void Canvas::RequirePen() {
    if (penSelected_ && selectedPen_ == pen_) return;
    HPEN h;
    if (pen_.Style == PenStyle::Clear) {
        h = static_cast<HPEN>(::GetStockObject(NULL_PEN));
    } else {
        int style = pen_.Style == PenStyle::Dash ? PS_DASH : pen_.Style == PenStyle::Dot ? PS_DOT : PS_SOLID;
        h = ::CreatePen(style, pen_.Width, ToColorRef(pen_.Color));
    }
    ::SelectObject(dc_, h);
    // The previous pen left the context with the selection above, so reset may delete it now; any
    // earlier it would still be in use. A stock pen is not owned, hence the null.
    penHandle_.reset(pen_.Style == PenStyle::Clear ? nullptr : h);
    selectedPen_ = pen_;
    penSelected_ = true;
}

// The background colour and mode follow the brush, which is why the text methods call this too: a
// solid brush fills the cells behind the letters, a Clear one leaves what is there.
void Canvas::RequireBrush() {
    if (brushSelected_ && selectedBrush_ == brush_) return;
    HBRUSH h = brush_.Style == BrushStyle::Clear ? static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))
                                                 : ::CreateSolidBrush(ToColorRef(brush_.Color));
    ::SelectObject(dc_, h);
    brushHandle_.reset(brush_.Style == BrushStyle::Clear ? nullptr : h);
    selectedBrush_ = brush_;
    brushSelected_ = true;
    ::SetBkColor(dc_, ToColorRef(brush_.Color));
    ::SetBkMode(dc_, brush_.Style == BrushStyle::Clear ? TRANSPARENT : OPAQUE);
}

void Canvas::RequireFont() {
    if (fontRevision_ != font_.Revision() || fallbackSelected_) {
        // The font deletes its old handle when it makes a new one: it must not be selected then.
        ::SelectObject(dc_, ::GetStockObject(SYSTEM_FONT));
        ::SelectObject(dc_, font_.Handle());
        fontRevision_ = font_.Revision();
        fallbackSelected_ = false;
    }
    ::SetTextColor(dc_, ToColorRef(font_.Color()));
}

namespace {
// Latin text is taken to be the face's own; only other scripts are asked about.
bool AllLatin(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x0250) return false;
    return true;
}
} // namespace

void Canvas::RequireFontFor(const std::wstring& text) {
    RequireFont();
    if (AllLatin(text)) return;
    const std::wstring face = FallbackFace(font_.Name(), text);
    if (face.empty()) return;
    auto& f = fallbackFont_;
    if (!f || f->Name() != face || f->Height() != font_.Height() || f->Style() != font_.Style()) {
        // Its old handle goes when it makes a new one: it must not be selected then.
        ::SelectObject(dc_, font_.Handle());
        if (!f) f = std::make_unique<platform::Font>();
        f->Assign(font_);
        f->SetName(face);
    }
    ::SelectObject(dc_, f->Handle());
    fallbackSelected_ = true;
}

void Canvas::FillRect(const RECT& r) {
    // With a Clear brush RequireBrush leaves brushHandle_ null, so this case must return before
    // the handle is used.
    if (!dc_ || brush_.Style == BrushStyle::Clear) return;
    RequireBrush();
    ::FillRect(dc_, &r, brushHandle_.get());
    Changed();
}

void Canvas::FrameRect(const RECT& r) {
    if (!dc_) return;
    // A temporary brush takes only the colour, so the frame is drawn even when the style is Clear,
    // and the cached selection stays untouched.
    base::UniqueBrush b(::CreateSolidBrush(ToColorRef(brush_.Color)));
    ::FrameRect(dc_, &r, b.get());
    Changed();
}

void Canvas::Rectangle(const RECT& r) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
    Changed();
}

void Canvas::RoundRect(const RECT& r, int cornerWidth, int cornerHeight) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::RoundRect(dc_, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    Changed();
}

void Canvas::Ellipse(const RECT& r) {
    if (!dc_) return;
    RequirePen();
    RequireBrush();
    ::Ellipse(dc_, r.left, r.top, r.right, r.bottom);
    Changed();
}

void Canvas::MoveTo(int x, int y) {
    // Only the current position moves and no pixel changes, so Changed is not called.
    if (dc_) ::MoveToEx(dc_, x, y, nullptr);
}

void Canvas::LineTo(int x, int y) {
    if (!dc_) return;
    RequirePen();
    ::LineTo(dc_, x, y);
    Changed();
}

void Canvas::TextOut(int x, int y, const std::wstring& text) {
    if (!dc_) return;
    RequireFontFor(text);
    RequireBrush();
    ::TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
    Changed();
}

int Canvas::TextRect(RECT& r, const std::wstring& text, UINT flags) {
    if (!dc_) return 0;
    RequireFontFor(text);
    RequireBrush();
    int h = ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, flags);
    if (!(flags & DT_CALCRECT)) Changed();
    return h;
}

SIZE Canvas::TextExtent(const std::wstring& text) {
    SIZE s{};
    if (!dc_) return s;
    RequireFontFor(text);
    ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &s);
    return s;
}

void Canvas::Draw(int x, int y, const Bitmap& bitmap) {
    // BitBlt would copy the pixels without blending. Opacity 255 adds no fading of its own, so
    // only the bitmap's alpha counts.
    if (bitmap.HasAlpha()) return Draw(x, y, bitmap, 255);
    if (!dc_ || bitmap.Empty()) return;
    ::BitBlt(dc_, x, y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, SRCCOPY);
    Changed();
}

void Canvas::Draw(int x, int y, const Bitmap& bitmap, BYTE opacity) {
    if (!dc_ || bitmap.Empty()) return;
    // The constant opacity multiplies the pixel's own alpha: 128 on a pixel with alpha 128 covers
    // about a quarter, since 128 / 255 is about a half.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, opacity, static_cast<BYTE>(bitmap.HasAlpha() ? AC_SRC_ALPHA : 0)};
    ::GdiAlphaBlend(dc_, x, y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                    bitmap.Height(), bf);
    Changed();
}

// SRCCOPY replaces the target pixels, so HasAlpha plays no part here. The HALFTONE mode stays set
// on the context and also applies to a later StretchBlt in CopyRect.
void Canvas::StretchDraw(const RECT& dest, const Bitmap& bitmap) {
    if (!dc_ || bitmap.Empty()) return;
    ::SetStretchBltMode(dc_, HALFTONE);
    ::StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, bitmap.Dc(), 0, 0,
                 bitmap.Width(), bitmap.Height(), SRCCOPY);
    Changed();
}

void Canvas::CopyRect(const RECT& dest, const Canvas& source, const RECT& srcRect) {
    if (!dc_ || !source.dc_) return;
    int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    // Equal sizes need no scaling: 16x16 into 16x16 is a plain copy, 16x16 into 32x32 is
    // stretched.
    if (dw == sw && dh == sh)
        ::BitBlt(dc_, dest.left, dest.top, dw, dh, source.dc_, srcRect.left, srcRect.top, SRCCOPY);
    else
        ::StretchBlt(dc_, dest.left, dest.top, dw, dh, source.dc_, srcRect.left, srcRect.top, sw, sh, SRCCOPY);
    Changed();
}

COLORREF Canvas::Pixel(int x, int y) const { return dc_ ? ::GetPixel(dc_, x, y) : CLR_INVALID; }

void Canvas::SetPixel(int x, int y, int color) {
    if (dc_) ::SetPixelV(dc_, x, y, ToColorRef(color));
}

} // namespace platform
