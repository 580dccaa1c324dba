/*
 * Keeps small settings objects in step with the control that owns them. A padding write stores the
 * side, refreshes the owner's theme unless it is still loading, then fires OnChange. An icon write
 * stores the value and repaints the owner only if IconType currently shows that kind of icon.
 * Painting later reads those stored values through DrawIcon, which also remembers the last glyph
 * height it fitted.
 */
#include "framework/Classes.h"
#include "framework/Drawing.h"
#include "framework/FXControl.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include "platform/Control.h"

namespace orva {

void TAssignPersistent::Assign(const platform::Persistent& Source) {
    if (dynamic_cast<const TAssignPersistent*>(&Source)) {
        platform::AssignProperties(*this, Source);
        return;
    }
    platform::Persistent::Assign(Source);
}

// A null owner, or one that is not a component, counts as not reading, because the cast then
// yields null.
bool IsOwnerReading(const platform::Persistent* owner) {
    auto* component = dynamic_cast<const platform::Component*>(owner);
    return component && component->IsLoading();
}

void NotifyOwnerTheme(platform::Persistent* owner) {
    if (auto* control = dynamic_cast<FXControl*>(owner); control && !IsOwnerReading(owner)) control->UpdateTheme(true);
}

// The setters do not compare with the old value, so writing four sides causes four rounds of
// notification.
void FXPadding::SetLeft(int Value) { FLeft = Value; Changed(); }
void FXPadding::SetTop(int Value) { FTop = Value; Changed(); }
void FXPadding::SetRight(int Value) { FRight = Value; Changed(); }
void FXPadding::SetBottom(int Value) { FBottom = Value; Changed(); }

// Only the theme update is held back while the owner loads; OnChange still fires then, and also
// without an owner.
void FXPadding::Changed() {
    NotifyOwnerTheme(Owner);
    if (OnChange) OnChange(this);
}

// For example, {0, 0, 100, 40} with paddings 8, 4, 8, 4 becomes {8, 4, 92, 36}. Nothing is
// clamped, so paddings wider than the rectangle put right before left.
RECT FXPadding::ApplyTo(RECT ARect) const {
    return RECT{ARect.left + FLeft, ARect.top + FTop, ARect.right - FRight, ARect.bottom - FBottom};
}

// Writes the fields directly, so neither the theme update nor OnChange runs. The casts drop
// fractions: 5 scaled by 1.5 is 7.
void FXPadding::ScaleChanged(float Scaling) {
    FLeft = static_cast<int>(FLeft * Scaling);
    FTop = static_cast<int>(FTop * Scaling);
    FRight = static_cast<int>(FRight * Scaling);
    FBottom = static_cast<int>(FBottom * Scaling);
}

std::vector<platform::PublishedProperty> FXPadding::Properties() const {
    return {
        platform::Property<&FXPadding::Left, &FXPadding::SetLeft>(L"Left"),
        platform::Property<&FXPadding::Top, &FXPadding::SetTop>(L"Top"),
        platform::Property<&FXPadding::Right, &FXPadding::SetRight>(L"Right"),
        platform::Property<&FXPadding::Bottom, &FXPadding::SetBottom>(L"Bottom"),
    };
}

// Both images exist from the start because the getters and Assign dereference them without a
// check.
FXIconSelect::FXIconSelect(platform::Persistent* AOwner)
    : TMPersistent(AOwner), FPicture(std::make_unique<platform::Picture>()), FBitMap(std::make_unique<platform::Bitmap>()) {}

FXIconSelect::~FXIconSelect() = default;

void FXIconSelect::InvalidateOwner() {
    if (auto* control = dynamic_cast<platform::Control*>(Owner)) control->Invalidate();
}

void FXIconSelect::SetSelectPicture(const platform::Picture& Value) {
    if (!FPicture) FPicture = std::make_unique<platform::Picture>();
    FPicture->Assign(Value);
    if (IconType == FXIconType::Image) InvalidateOwner();
}

void FXIconSelect::SetSelectBitmap(const platform::Bitmap& Value) {
    if (!FBitMap) FBitMap = std::make_unique<platform::Bitmap>();
    FBitMap->Assign(Value);
    if (IconType == FXIconType::BitMap) InvalidateOwner();
}

void FXIconSelect::SetSelectSegoe(const std::wstring& Value) {
    FSegoeText = Value;
    if (IconType == FXIconType::SegoeIcon) InvalidateOwner();
}

void FXIconSelect::SetSelectImageIndex(int Value) {
    FImageIndex = Value;
    if (IconType == FXIconType::ImageList) InvalidateOwner();
}

// Owner stays as it was and no repaint is requested, so the caller has to invalidate if the icon
// is visible.
void FXIconSelect::Assign(const platform::Persistent& Source) {
    auto* from = dynamic_cast<const FXIconSelect*>(&Source);
    if (!from) return platform::Persistent::Assign(Source);
    if (from == this) return;
    Enabled = from->Enabled;
    IconType = from->IconType;
    FPicture->Assign(*from->FPicture);
    FBitMap->Assign(*from->FBitMap);
    FSegoeText = from->FSegoeText;
    FImageIndex = from->FImageIndex;
}

void FXIconSelect::DrawIcon(platform::Canvas& Canvas, const RECT& ARectangle) const {
    switch (IconType) {
    case FXIconType::Image: DrawGraphicInRect(Canvas, ARectangle, *FPicture, TDrawMode::CenterFit); break;
    case FXIconType::BitMap: DrawGraphicInRect(Canvas, ARectangle, FBitMap.get(), TDrawMode::CenterFit); break;
    case FXIconType::ImageList: break;
    case FXIconType::SegoeIcon: {
        if (FSegoeText.empty()) break;
        // The canvas belongs to the caller, so its font is copied here and put back after drawing.
        platform::Font saved(Canvas.Font());
        Canvas.Font().SetName(ThemeManager->IconFont());
        const int w = ARectangle.right - ARectangle.left, h = ARectangle.bottom - ARectangle.top;
        // Built after SetName, so a different icon font misses the cache, as does a new style,
        // size or first character. Only that first character is fitted; the whole text is then
        // drawn at its height.
        const FittedHeight key{Canvas.Font().Name(), Canvas.Font().Style(), FSegoeText[0], w, h, 0};
        if (FFitted.Face == key.Face && FFitted.Style == key.Style && FFitted.Glyph == key.Glyph &&
            FFitted.Width == w && FFitted.Height == h) {
            Canvas.Font().SetHeight(FFitted.FontHeight);
        } else {
            FFitted = key;
            FFitted.FontHeight = FitFontHeight(Canvas, FSegoeText.substr(0, 1), w, h);
        }
        DrawIconGlyphs(Canvas, ARectangle, FSegoeText);
        Canvas.Font().Assign(saved);
        break;
    }
    }
}

} // namespace orva
