#include "platform/Picture.h"
#include "platform/GdiPlus.h"
#include <shlwapi.h>
#include <cstring>

namespace platform {

namespace {
struct ComRelease {
    void operator()(IUnknown* p) const noexcept { if (p) p->Release(); }
};

std::unique_ptr<Bitmap> Decode(IStream* stream) {
    EnsureGdiPlus();
    Gdiplus::Bitmap image(stream);
    if (image.GetLastStatus() != Gdiplus::Ok) return nullptr;
    int w = static_cast<int>(image.GetWidth()), h = static_cast<int>(image.GetHeight());
    if (w <= 0 || h <= 0) return nullptr;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return nullptr;
    auto result = std::make_unique<Bitmap>(w, h, PixelFormat::Bits32);
    result->SetHasAlpha(true);
    for (int y = 0; y < h; ++y)
        std::memcpy(result->ScanLine(y), static_cast<const uint8_t*>(data.Scan0) + y * data.Stride, static_cast<size_t>(w) * 4);
    image.UnlockBits(&data);
    return result;
}
} // namespace

bool Picture::LoadFromBytes(const void* data, size_t size) {
    graphic_.reset();
    if (!data || size == 0) return false;
    std::unique_ptr<IStream, ComRelease> stream(::SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size)));
    if (!stream) return false;
    graphic_ = Decode(stream.get());
    return graphic_ != nullptr;
}

bool Picture::LoadFromFile(const std::wstring& path) {
    graphic_.reset();
    IStream* raw = nullptr;
    if (FAILED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, 0, FALSE, nullptr, &raw)))
        return false;
    std::unique_ptr<IStream, ComRelease> stream(raw);
    graphic_ = Decode(stream.get());
    return graphic_ != nullptr;
}

bool Picture::LoadFromResource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    graphic_.reset();
    HRSRC res = ::FindResourceW(module, name, type);
    if (!res) return false;
    HGLOBAL loaded = ::LoadResource(module, res);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    return LoadFromBytes(data, ::SizeofResource(module, res));
}

void Picture::SetBitmap(const Bitmap& bitmap) {
    graphic_ = std::make_unique<Bitmap>();
    graphic_->Assign(bitmap);
}

void Picture::Assign(const Persistent& source) {
    if (auto* p = dynamic_cast<const Picture*>(&source)) {
        if (p == this) return;
        if (p->graphic_) SetBitmap(*p->graphic_); else graphic_.reset();
        return;
    }
    if (auto* b = dynamic_cast<const Bitmap*>(&source)) return SetBitmap(*b);
    Persistent::Assign(source);
}

} // namespace platform
