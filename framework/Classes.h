#pragma once
// The framework's small persistent classes: the component base, owner-aware persistents,
// property-wise assignment, paddings and icon selections.
#include "framework/Types.h"
#include "platform/Bitmap.h"
#include "platform/Component.h"
#include "platform/Picture.h"
#include <functional>
#include <memory>
#include <string>

namespace orva {

// The base of the framework's non-visual components.
class FXComponent : public platform::Component {
public:
    using platform::Component::Component;
    std::wstring ClassName() const override { return L"FXComponent"; }
};

// A persistent object that remembers the object it belongs to.
class TMPersistent : public platform::Persistent {
public:
    explicit TMPersistent(platform::Persistent* AOwner) : Owner(AOwner) {}
    platform::Persistent* Owner;
    std::wstring ClassName() const override { return L"TMPersistent"; }
};

// Assign copies every published property of another TAssignPersistent by name.
class TAssignPersistent : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    void Assign(const platform::Persistent& Source) override;
    std::wstring ClassName() const override { return L"TAssignPersistent"; }
};

// True when `owner` is a component that is being read or built (no notifications then).
bool IsOwnerReading(const platform::Persistent* owner);
// Tells the owner to update its theme when it is a themed control and not being read.
void NotifyOwnerTheme(platform::Persistent* owner);

class FXPadding : public TAssignPersistent {
public:
    explicit FXPadding(platform::Persistent* AOwner) : TAssignPersistent(AOwner) {}

    int Left() const noexcept { return FLeft; }
    int Top() const noexcept { return FTop; }
    int Right() const noexcept { return FRight; }
    int Bottom() const noexcept { return FBottom; }
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetRight(int Value);
    void SetBottom(int Value);

    RECT ApplyTo(RECT ARect) const;
    int PadWidth() const noexcept { return FLeft + FRight; }
    int PadHeight() const noexcept { return FTop + FBottom; }
    void ScaleChanged(float Scaling);

    std::function<void(platform::Persistent* Sender)> OnChange;

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXPadding"; }

private:
    void Changed();
    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

class FXIconSelect : public TMPersistent {
public:
    explicit FXIconSelect(platform::Persistent* AOwner);
    ~FXIconSelect() override;

    bool Enabled = false;
    FXIconType IconType = FXIconType::SegoeIcon;

    const platform::Picture& SelectPicture() const { return *FPicture; }
    void SetSelectPicture(const platform::Picture& Value);
    const platform::Bitmap& SelectBitmap() const { return *FBitMap; }
    void SetSelectBitmap(const platform::Bitmap& Value);
    const std::wstring& SelectSegoe() const noexcept { return FSegoeText; }
    void SetSelectSegoe(const std::wstring& Value);
    int SelectImageIndex() const noexcept { return FImageIndex; }
    void SetSelectImageIndex(int Value);

    void Assign(const platform::Persistent& Source) override;
    void DrawIcon(platform::Canvas& Canvas, const RECT& ARectangle) const;
    std::wstring ClassName() const override { return L"FXIconSelect"; }

private:
    void InvalidateOwner();

    std::unique_ptr<platform::Picture> FPicture;
    std::unique_ptr<platform::Bitmap> FBitMap;
    std::wstring FSegoeText = std::wstring(1, wchar_t(0xE734));
    int FImageIndex = 0;
    // The last fitted glyph height: finding it makes a font per step, every render otherwise.
    struct FittedHeight {
        std::wstring Face;
        unsigned Style = 0;
        wchar_t Glyph = 0;
        int Width = -1, Height = -1, FontHeight = 0;
    };
    mutable FittedHeight FFitted;
};

} // namespace orva
