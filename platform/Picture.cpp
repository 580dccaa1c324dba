/*
 * Decodes picture bytes through GDI+ into one 32-bit bitmap per frame and steps through the frames
 * on a timer. The file and resource loaders only gather bytes for LoadFromBytes, which drops the
 * old picture first, so a failed load leaves it empty. Each completed replacement of the picture
 * ends in Changed, which rearms the timer before OnChange runs. While a colour key is applied,
 * original_ holds the untouched bitmap and frames_[0] the keyed copy, so code that replaces one
 * must deal with the other.
 */
#include "platform/Picture.h"
#include "platform/GdiPlus.h"
#include <shlwapi.h>
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <iterator>

namespace platform {

namespace {
struct ComRelease {
    void operator()(IUnknown* p) const noexcept { if (p) p->Release(); }
};

// The frame dimension of animated pictures ({6AEDBD6D-3FB5-418A-83A6-7F45229DC872}).
const GUID kFrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
constexpr PROPID kFrameDelayTag = 0x5100;

GraphicFormat Sniff(const uint8_t* b, size_t n) {
    // The length is passed in because some signatures contain zero bytes, which would end a string
    // comparison early. It is checked before the bytes are read, so data that is too short simply
    // does not match.
    auto starts = [&](const char* sig, size_t len) { return n >= len && std::memcmp(b, sig, len) == 0; };
    if (starts("\x89PNG", 4)) return GraphicFormat::Png;
    if (starts("GIF8", 4)) return GraphicFormat::Gif;
    if (starts("\xFF\xD8", 2)) return GraphicFormat::Jpeg;
    if (starts("BM", 2)) return GraphicFormat::Bitmap;
    if (starts("\0\0\1\0", 4)) return GraphicFormat::Icon;
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return GraphicFormat::Tiff;
    // An enhanced metafile carries its mark at offset 40, so 44 bytes must be there before the
    // comparison.
    if (starts("\xD7\xCD\xC6\x9A", 4) || (n >= 44 && std::memcmp(b + 40, " EMF", 4) == 0)) return GraphicFormat::Metafile;
    return GraphicFormat::Other;
}

std::unique_ptr<Bitmap> CopyFrame(Gdiplus::Bitmap& image) {
    int w = static_cast<int>(image.GetWidth()), h = static_cast<int>(image.GetHeight());
    if (w <= 0 || h <= 0) return nullptr;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    // Asking for PARGB makes GDI+ convert whatever the file holds to premultiplied 32-bit pixels,
    // which is what the copy below relies on.
    if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return nullptr;
    auto result = std::make_unique<Bitmap>(w, h, PixelFormat::Bits32);
    result->SetHasAlpha(true);
    // Rows are copied one at a time because data.Stride need not equal w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(result->ScanLine(y), static_cast<const uint8_t*>(data.Scan0) + y * data.Stride, static_cast<size_t>(w) * 4);
    image.UnlockBits(&data);
    return result;
}

std::vector<int> FrameDelays(Gdiplus::Bitmap& image, int count) {
    // Every frame starts at 100 ms, so a missing, unreadable or short delay table leaves a usable
    // value.
    std::vector<int> delays(static_cast<size_t>(count), 100);
    UINT size = image.GetPropertyItemSize(kFrameDelayTag);
    if (size == 0) return delays;
    // GDI+ writes the values behind the PropertyItem header in the same block, so the buffer takes
    // the reported size and not the size of the struct.
    std::vector<uint8_t> raw(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(raw.data());
    if (image.GetPropertyItem(kFrameDelayTag, size, item) != Gdiplus::Ok) return delays;
    const auto* values = static_cast<const LONG*>(item->value);
    // A length of 12 holds three delays: with five frames the last two stay at 100, and a stored 7
    // becomes 70 ms.
    size_t n = item->length / sizeof(LONG);
    // Hundredths of a second; browsers show a zero delay as 100 ms too.
    for (size_t i = 0; i < n && i < delays.size(); ++i) delays[i] = values[i] > 0 ? static_cast<int>(values[i]) * 10 : 100;
    return delays;
}
} // namespace

Picture::Picture() = default;
Picture::~Picture() = default;

bool Picture::LoadFromBytes(const void* data, size_t size) {
    frames_.clear();
    delays_.clear();
    original_.reset();
    frame_ = 0;
    format_ = GraphicFormat::None;
    bool ok = false;
    if (data && size > 0) {
        // Declared before the image so that it is destroyed after it: GDI+ may go on reading from
        // the stream for as long as the image lives.
        std::unique_ptr<IStream, ComRelease> stream(::SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size)));
        if (stream) {
            EnsureGdiPlus();
            Gdiplus::Bitmap image(stream.get());
            if (image.GetLastStatus() == Gdiplus::Ok) {
                UINT count = image.GetFrameCount(&kFrameDimensionTime);
                // A picture without a time dimension can report no frames here; it still has one
                // image to copy.
                if (count == 0) count = 1;
                const RECT none{};
                if (OnProgress) OnProgress(ProgressStage::Starting, 0, false, none, L"");
                for (UINT i = 0; i < count; ++i) {
                    if (count > 1) image.SelectActiveFrame(&kFrameDimensionTime, i);
                    auto frame = CopyFrame(image);
                    // One frame that fails rejects the whole picture; the empty list is what tells
                    // the code below.
                    if (!frame) { frames_.clear(); break; }
                    frames_.push_back(std::move(frame));
                    // Four frames report 25, 50 and 75; the last one is left out because Ending
                    // reports 100.
                    if (OnProgress && i + 1 < count)
                        OnProgress(ProgressStage::Running, static_cast<std::uint8_t>((i + 1) * 100 / count), false, none, L"");
                }
                if (!frames_.empty()) {
                    delays_ = FrameDelays(image, static_cast<int>(frames_.size()));
                    format_ = Sniff(static_cast<const uint8_t*>(data), size);
                    ok = true;
                }
            }
        }
    }
    // Comes after format_ is set, since ApplyColorKey ignores anything but a bitmap, and before
    // Changed, so that listeners see the keyed pixels.
    if (ok && transparent_) ApplyColorKey();
    Changed();
    if (ok && OnProgress) OnProgress(ProgressStage::Ending, 100, true, RECT{0, 0, Width(), Height()}, L"");
    return ok;
}

bool Picture::LoadFromFile(const std::wstring& path) {
    std::vector<char> bytes;
    base::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    // The limit of 1 GiB keeps the size within the 32-bit counts used by ReadFile and the memory
    // stream. A file that cannot be opened leaves bytes empty, and LoadFromBytes then fails in its
    // usual way.
    if (file && ::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
        bytes.resize(read);
    }
    const bool loaded = LoadFromBytes(bytes.data(), bytes.size());
    if (loaded && OnFindGraphicClass) {
        // Searching for dots and separators together keeps a dot in a folder name from counting:
        // "pics.v2\photo" stops at the backslash and gives an empty extension, which still goes to
        // the handler.
        const size_t dot = path.find_last_of(L".\\/");
        std::wstring ext = dot != std::wstring::npos && path[dot] == L'.' ? path.substr(dot + 1) : L"";
        for (auto& ch : ext) ch = static_cast<wchar_t>(::towlower(ch));
        static const wchar_t* const known[] = {L"bmp", L"dib", L"png", L"jpg", L"jpeg", L"jpe", L"jfif", L"gif",
                                               L"ico", L"emf", L"wmf", L"tif", L"tiff"};
        if (std::none_of(std::begin(known), std::end(known), [&](const wchar_t* k) { return ext == k; })) {
            GraphicFormat named = GraphicFormat::None;
            OnFindGraphicClass(ext, named);
            // A handler that leaves None keeps the format found from the bytes. OnChange has
            // already run at this point.
            if (named != GraphicFormat::None) format_ = named;
        }
    }
    return loaded;
}

bool Picture::LoadFromResource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC res = ::FindResourceW(module, name, type);
    HGLOBAL loaded = res ? ::LoadResource(module, res) : nullptr;
    // Locked resource memory belongs to the module, so nothing is freed here; a failure at any
    // step ends as null data and a failed load.
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    return LoadFromBytes(data, data ? ::SizeofResource(module, res) : 0);
}

void Picture::SetBitmap(const Bitmap& bitmap) {
    frames_.clear();
    delays_.assign(1, 100);
    original_.reset();
    frame_ = 0;
    auto copy = std::make_unique<Bitmap>();
    copy->Assign(bitmap);
    frames_.push_back(std::move(copy));
    format_ = GraphicFormat::Bitmap;
    if (transparent_) ApplyColorKey();
    Changed();
}

void Picture::Clear() {
    frames_.clear();
    delays_.clear();
    original_.reset();
    frame_ = 0;
    format_ = GraphicFormat::None;
    Changed();
}

Bitmap& Picture::EditableBitmap() {
    if (Empty() || format_ != GraphicFormat::Bitmap)
        throw InvalidOperation("only a bitmap picture can be drawn on");
    return *frames_[0];
}

// Stops at the first partly transparent pixel of the current frame. Alpha is byte 3 of each pixel,
// and a keyed bitmap whose other pixels are opaque gives false, since it holds only 0 and 255.
bool Picture::HasPartialAlpha() const {
    const Bitmap* g = Graphic();
    if (!g || g->PixelFormat() != PixelFormat::Bits32) return false;
    for (int y = 0; y < g->Height(); ++y) {
        const uint8_t* row = g->ScanLine(y);
        for (int x = 0; x < g->Width(); ++x)
            if (row[x * 4 + 3] != 255 && row[x * 4 + 3] != 0) return true;
    }
    return false;
}

bool Picture::IsTransparent() const {
    const Bitmap* g = Graphic();
    if (!g) return false;
    // A bitmap answers from the setting alone; the other formats are scanned for a first pixel
    // with alpha below 255.
    if (format_ == GraphicFormat::Bitmap) return transparent_;
    if (g->PixelFormat() != PixelFormat::Bits32) return false;
    for (int y = 0; y < g->Height(); ++y) {
        const uint8_t* row = g->ScanLine(y);
        for (int x = 0; x < g->Width(); ++x)
            if (row[x * 4 + 3] != 255) return true;
    }
    return false;
}

void Picture::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    // The flag is kept even when there is nothing to key now: LoadFromBytes and SetBitmap apply it
    // to the next bitmap.
    if (format_ != GraphicFormat::Bitmap || Empty()) return;
    if (value) {
        ApplyColorKey();
    } else if (original_) {
        // The move also leaves original_ null, so switching on again takes the key from the
        // untouched pixels.
        frames_[0] = std::move(original_);
    }
    Changed();
}

void Picture::ApplyColorKey() {
    if (format_ != GraphicFormat::Bitmap || Empty()) return;
    // frames_[0] must not be keyed yet, because it becomes the copy that SetTransparent restores.
    original_ = std::move(frames_[0]);
    const Bitmap& from = *original_;
    auto keyed = std::make_unique<Bitmap>(from.Width(), from.Height(), PixelFormat::Bits32);
    // Alpha is left out of the comparison: a corner of 0xFF00FF00 gives the key 0x00FF00, and a
    // pixel of 0x8000FF00 matches it too.
    const uint32_t key = from.PixelARGB(0, from.Height() - 1) & 0xFFFFFF;
    for (int y = 0; y < from.Height(); ++y) {
        uint8_t* row = keyed->ScanLine(y);
        for (int x = 0; x < from.Width(); ++x) {
            uint32_t argb = from.PixelARGB(x, y);
            // Key-coloured pixels vanish; the rest keep the alpha they had.
            if ((argb & 0xFFFFFF) == key) argb = 0;
            else if (from.PixelFormat() == PixelFormat::Bits24 || !from.HasAlpha()) argb |= 0xFF000000u;
            // In little-endian order this puts alpha in byte 3, where the alpha scans look for it.
            std::memcpy(row + x * 4, &argb, 4);
        }
    }
    keyed->SetHasAlpha(true);
    frames_[0] = std::move(keyed);
}

void Picture::SetFrame(int index) {
    // Stepping to the frame already shown is ignored as well, so OnFrameChange means a real
    // change.
    if (index < 0 || index >= FrameCount() || index == frame_) return;
    frame_ = index;
    if (OnFrameChange) OnFrameChange();
}

int Picture::FrameDelay(int index) const {
    if (index < 0 || index >= static_cast<int>(delays_.size())) return 100;
    return delays_[static_cast<size_t>(index)];
}

void Picture::SetAnimate(bool value) {
    if (value == animate_) return;
    animate_ = value;
    RestartAnimation();
}

void Picture::SetAnimationSpeed(int percent) {
    if (percent < 1) percent = 1;
    if (percent == speed_) return;
    speed_ = percent;
    RestartAnimation();
}

void Picture::RestartAnimation() {
    if (!animate_ || FrameCount() < 2) {
        timer_.reset();
        return;
    }
    // A 100 ms frame at 200 percent lasts 50 ms; 40 ms at 1000 percent would be 4 and is raised to
    // 10. SetAnimationSpeed keeps speed_ at 1 or more, so the division cannot be by zero.
    unsigned interval = static_cast<unsigned>(std::max(10, FrameDelay(frame_) * 100 / speed_));
    if (!timer_) {
        timer_ = std::make_unique<Timer>(interval);
        timer_->OnTimer = [this] { Step(); };
    } else {
        timer_->SetInterval(interval);
    }
}

void Picture::Step() {
    int next = frame_ + 1;
    if (next >= FrameCount()) {
        if (!loop_) {
            // Only disabled, because this runs inside the timer's own callback and resetting
            // timer_ would destroy the function being executed. The last frame stays on show.
            timer_->SetEnabled(false);
            return;
        }
        next = 0;
    }
    SetFrame(next);
    timer_->SetInterval(static_cast<unsigned>(std::max(10, FrameDelay(frame_) * 100 / speed_)));
}

void Picture::Changed() {
    RestartAnimation();
    if (OnChange) OnChange();
}

void Picture::Assign(const Persistent& source) {
    if (auto* p = dynamic_cast<const Picture*>(&source)) {
        // Without this, clearing frames_ would destroy the very frames about to be copied.
        if (p == this) return;
        frames_.clear();
        for (const auto& f : p->frames_) {
            auto copy = std::make_unique<Bitmap>();
            copy->Assign(*f);
            frames_.push_back(std::move(copy));
        }
        delays_ = p->delays_;
        original_.reset();
        // The unkeyed bitmap is copied too, so that transparency can still be turned off in the
        // copy.
        if (p->original_) {
            original_ = std::make_unique<Bitmap>();
            original_->Assign(*p->original_);
        }
        format_ = p->format_;
        frame_ = p->frame_;
        // Set directly, as the copied frame is already keyed and SetTransparent would key it
        // again. Animation, speed, loop and the handlers stay those of the destination.
        transparent_ = p->transparent_;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<const Bitmap*>(&source)) return SetBitmap(*b);
    Persistent::Assign(source);
}

} // namespace platform
