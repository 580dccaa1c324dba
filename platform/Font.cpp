/*
 * Describes a font and creates its GDI object only when Handle is called. Changes to name, height,
 * colour or style raise the revision and call OnChange, and Handle rebuilds when its cached
 * revision differs.
 */
#include "platform/Font.h"
#include <cwchar>

namespace platform {

Font::Font() = default;

// Assign leaves out OnChange and the pixels per inch, so a copy starts with no handler and 96.
Font::Font(const Font& other) : Persistent() { Assign(other); }

Font& Font::operator=(const Font& other) {
    if (this != &other) Assign(other);
    return *this;
}

void Font::SetName(const std::wstring& name) {
    if (name_ == name) return;
    name_ = name;
    Changed();
}

void Font::SetHeight(int height) {
    if (height_ == height) return;
    height_ = height;
    Changed();
}

// Height -12 at 96 pixels per inch gives 9 points; a positive cell height gives a negative size.
int Font::Size() const noexcept { return -::MulDiv(height_, 72, ppi_); }

void Font::SetSize(int points) { SetHeight(-::MulDiv(points, ppi_, 72)); }

void Font::SetColor(int color) {
    if (color_ == color) return;
    color_ = color;
    Changed();
}

void Font::SetStyle(unsigned style) {
    if (style_ == style) return;
    style_ = style;
    Changed();
}

void Font::Assign(const Persistent& source) {
    auto* f = dynamic_cast<const Font*>(&source);
    if (!f) return Persistent::Assign(source);
    name_ = f->name_;
    height_ = f->height_;
    color_ = f->color_;
    style_ = f->style_;
    Changed();
}

void Font::Changed() {
    ++revision_;
    if (OnChange) OnChange();
}

HFONT Font::Handle() const {
    if (!handle_ || handleRevision_ != revision_) {
        LOGFONTW lf{};
        lf.lfHeight = height_;
        lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
        lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        // Copies at most 31 characters; the zeroed structure supplies the terminator for a longer
        // name.
        wcsncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
        handle_.reset(::CreateFontIndirectW(&lf));
        handleRevision_ = revision_;
    }
    return handle_.get();
}

} // namespace platform
