#pragma once
// A picture of any format the vector-graphics layer decodes (PNG above all), kept as a
// 32-bit bitmap with premultiplied alpha.
#include "platform/Bitmap.h"
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Picture : public Persistent {
public:
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Empty() const noexcept { return !graphic_ || graphic_->Empty(); }
    int Width() const noexcept { return graphic_ ? graphic_->Width() : 0; }
    int Height() const noexcept { return graphic_ ? graphic_->Height() : 0; }
    // The decoded image, null while empty.
    const Bitmap* Graphic() const noexcept { return graphic_.get(); }

    // False (and the picture left empty) when the data is not a picture.
    bool LoadFromBytes(const void* data, size_t size);
    bool LoadFromFile(const std::wstring& path);
    bool LoadFromResource(HMODULE module, const wchar_t* name, const wchar_t* type = RT_RCDATA);
    void SetBitmap(const Bitmap& bitmap);
    void Clear() noexcept { graphic_.reset(); }

    void Assign(const Persistent& source) override;
    std::wstring ClassName() const override { return L"TPicture"; }

private:
    std::unique_ptr<Bitmap> graphic_;
};

} // namespace platform
