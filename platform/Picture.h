#pragma once
// A picture of any format the vector-graphics layer decodes. It remembers the format it was
// loaded in (only a bitmap picture can be drawn on), keeps every frame of an animated GIF and
// can step through them on a timer. Each frame is kept as a 32-bit bitmap with premultiplied
// alpha.
#include "platform/Bitmap.h"
#include "platform/Timer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

enum class GraphicFormat { None, Bitmap, Png, Jpeg, Gif, Icon, Metafile, Tiff, Other };

// Raised by operations that the object's current state does not allow.
class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

enum class ProgressStage { Starting, Running, Ending };
// Loading reports Starting, Running after each frame decoded, and Ending (with RedrawNow) once
// the picture is whole; R is the part of the picture that is ready.
using PictureProgressEvent = std::function<void(ProgressStage Stage, std::uint8_t PercentDone, bool RedrawNow,
                                                const RECT& R, const std::wstring& Msg)>;
// A file whose extension names no format the picture knows: the handler may name the format.
using FindGraphicClassEvent = std::function<void(const std::wstring& Extension, GraphicFormat& Format)>;

class Picture : public Persistent {
public:
    Picture();
    ~Picture() override;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Empty() const noexcept { return frames_.empty() || frames_[0]->Empty(); }
    int Width() const noexcept { return Empty() ? 0 : frames_[0]->Width(); }
    int Height() const noexcept { return Empty() ? 0 : frames_[0]->Height(); }
    GraphicFormat Format() const noexcept { return Empty() ? GraphicFormat::None : format_; }
    // The current frame, null while empty.
    const Bitmap* Graphic() const noexcept { return Empty() ? nullptr : frames_[frame_].get(); }
    // The bitmap to draw on: only a bitmap picture has one; other formats raise InvalidOperation.
    Bitmap& EditableBitmap();
    // Some pixel is neither fully opaque nor fully transparent.
    bool HasPartialAlpha() const;

    // Transparency of the graphic: a bitmap with it on treats its bottom-left pixel's colour as
    // transparent; pictures with an alpha channel are transparent where it says so.
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool value);
    // The graphic lets what lies beneath show through somewhere.
    bool IsTransparent() const;

    int FrameCount() const noexcept { return static_cast<int>(frames_.size()); }
    int Frame() const noexcept { return frame_; }
    void SetFrame(int index);
    // Milliseconds the frame is shown when animating (100 when the file gives none).
    int FrameDelay(int index) const;
    // Stepping through the frames of an animated picture on the main thread.
    bool Animate() const noexcept { return animate_; }
    void SetAnimate(bool value);
    // Percent of the file's speed.
    int AnimationSpeed() const noexcept { return speed_; }
    void SetAnimationSpeed(int percent);
    bool Loop() const noexcept { return loop_; }
    void SetLoop(bool value) noexcept { loop_ = value; }

    // False (and the picture left empty) when the data is not a picture.
    bool LoadFromBytes(const void* data, size_t size);
    bool LoadFromFile(const std::wstring& path);
    bool LoadFromResource(HMODULE module, const wchar_t* name, const wchar_t* type = RT_RCDATA);
    // Becomes a bitmap picture with a copy of `bitmap`.
    void SetBitmap(const Bitmap& bitmap);
    void Clear();

    void Assign(const Persistent& source) override;
    std::wstring ClassName() const override { return L"TPicture"; }

    // A new or changed picture (not the animation's frame steps).
    std::function<void()> OnChange;
    std::function<void()> OnFrameChange;
    PictureProgressEvent OnProgress;
    FindGraphicClassEvent OnFindGraphicClass;

private:
    void Changed();
    void RestartAnimation();
    void Step();
    void ApplyColorKey();

    std::vector<std::unique_ptr<Bitmap>> frames_;
    std::vector<int> delays_;
    // The frame as loaded, before a colour key made pixels transparent.
    std::unique_ptr<Bitmap> original_;
    GraphicFormat format_ = GraphicFormat::None;
    int frame_ = 0;
    bool transparent_ = false;
    bool animate_ = false;
    bool loop_ = true;
    int speed_ = 100;
    std::unique_ptr<Timer> timer_;
};

} // namespace platform
