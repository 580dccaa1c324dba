#pragma once
// A font description with a lazily created GDI font and change notification.
#include "platform/Persistent.h"
#include "base/UniqueHandle.h"
#include <functional>
#include <string>

namespace platform {

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class Font : public Persistent {
public:
    Font();
    Font(const Font& other);
    Font& operator=(const Font& other);

    const std::wstring& Name() const noexcept { return name_; }
    void SetName(const std::wstring& name);
    // Platform convention: positive is the cell height, negative the character height, in pixels.
    int Height() const noexcept { return height_; }
    void SetHeight(int height);
    // Points at the font's pixels per inch.
    int Size() const noexcept;
    void SetSize(int points);
    int Color() const noexcept { return color_; }
    void SetColor(int color);
    unsigned Style() const noexcept { return style_; }
    void SetStyle(unsigned style);
    int PixelsPerInch() const noexcept { return ppi_; }
    void SetPixelsPerInch(int ppi) noexcept { ppi_ = ppi; }

    HFONT Handle() const;
    // Grows with every change; a canvas compares it to know when to select the font again.
    unsigned Revision() const noexcept { return revision_; }

    std::function<void()> OnChange;

    void Assign(const Persistent& source) override;
    std::wstring ClassName() const override { return L"TFont"; }

private:
    void Changed();

    std::wstring name_ = L"Segoe UI";
    int height_ = -12;
    int color_ = 0;
    unsigned style_ = 0;
    int ppi_ = 96;
    unsigned revision_ = 1;
    mutable base::UniqueFont handle_;
    mutable unsigned handleRevision_ = 0;
};

} // namespace platform
