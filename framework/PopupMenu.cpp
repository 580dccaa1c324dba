/*
 * Shows popup menus whose items can open as submenus, with drawing, input, animation and
 * streaming. OpenAt creates the window on first use, LayoutItems measures the rows, FitToScreen
 * places the window and an animation brings it in. Painting and hit testing read what LayoutItems
 * left behind (FRows and each item's FBounds), so a layout has to come before both. Mouse,
 * keyboard and accessibility actions meet in OpenSubmenu and ExecuteItem. Open windows form a
 * chain through FParentPopup, while FParentMenu names the root menu whose options apply along it.
 */
#include "framework/PopupMenu.h"
#include "framework/BlurMaterial.h"
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include <oleacc.h>
#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/ComponentStream.h"
#include "platform/Screen.h"
#include <algorithm>
#include <cmath>

namespace orva {

namespace {
// The window treats this exact colour as transparent; DrawCorners paints with it to round the
// corners.
constexpr TColor kKeyColor = 0xFF0083;
// These are characters of the theme's icon font, so the font name must be switched before they are
// measured or drawn.
constexpr wchar_t kRadioGlyph = 0xE915, kCheckGlyph = 0xE73E, kSubmenuGlyph = 0xE76C;

// An item with items of its own only opens them: it shows no check mark or shortcut and
// ExecuteItem refuses it.
bool HasSubItems(const FXPopupContainer* c) { return c->GetMenuItemCount() > 0; }
// True for an unchecked AutoCheck or radio item too, so the mark column is reserved before
// anything is checked and the texts stay put when a mark appears.
bool Checkable(const FXPopupContainer* c) { return c->AutoCheck() || c->Checked() || c->RadioItem(); }

// An item as a reader meets it: as it is drawn.
platform::AccessibleDescription DescribeItem(const FXPopupComponent& menu, int Index) {
    platform::AccessibleDescription d;
    const FXPopupItem* item = menu.GetMenuItem(Index);
    if (item->IsSeparator()) {
        d.Role = ROLE_SYSTEM_SEPARATOR;
        return d;
    }
    d.Role = ROLE_SYSTEM_MENUITEM;
    d.Name = item->Text();
    if (!item->Visible()) d.State |= STATE_SYSTEM_INVISIBLE;
    if (!item->Enabled()) d.State |= STATE_SYSTEM_UNAVAILABLE;
    // Checked as the mark is drawn: items with sub-items carry none.
    if (!HasSubItems(item) && Checkable(item) && item->Checked()) d.State |= STATE_SYSTEM_CHECKED;
    if (HasSubItems(item)) d.State |= STATE_SYSTEM_HASPOPUP;
    // FHoverOver serves both the mouse highlight and the keyboard selection, hence both states.
    if (Index == menu.HoverOver()) d.State |= STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED;
    d.State |= STATE_SYSTEM_FOCUSABLE;
    // The two words match the two branches of ActivateItem.
    d.DefaultAction = HasSubItems(item) ? L"Open" : L"Execute";
    return d;
}
} // namespace

// ---- FXPopupItems ----

FXPopupItems::~FXPopupItems() { Clear(true); }

// An item is in one list at a time: it leaves its old list before FList points here. Adding it
// again to the same list moves it to the end. Null is ignored.
void FXPopupItems::Add(FXPopupItem* Item) {
    if (!Item) return;
    if (Item->FList) Item->FList->Detach(Item);
    FItems.push_back(Item);
    Item->FList = this;
}

// The item is detached before it is deleted, so its destructor finds no list to leave. Without
// Free it lives on, belonging to no list.
void FXPopupItems::Delete(int Index, bool Free) {
    FXPopupItem* item = GetItem(Index);
    Detach(item);
    if (Free) delete item;
}

void FXPopupItems::Clear(bool Free) {
    while (!FItems.empty()) Delete(Count() - 1, Free);
}

// The first exact match wins when several items share a text; -1 means none.
int FXPopupItems::IndexOf(const std::wstring& Text) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Text() == Text) return i;
    return -1;
}

int FXPopupItems::IndexOfItem(const FXPopupItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Only unlinks, never frees. The item's destructor calls it too, so an item deleted directly
// leaves no dangling pointer in the list.
void FXPopupItems::Detach(FXPopupItem* Item) noexcept {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
    Item->FList = nullptr;
}

// ---- FXPopupContainer ----

FXPopupContainer::FXPopupContainer(platform::Component* AOwner)
    : FXComponent(AOwner), FImage(std::make_unique<FXIconSelect>(this)), FItems(std::make_unique<FXPopupItems>(this)) {
    FText = Name();
}

// The items are deleted here, while FItems still exists for them to detach from. For a
// FXPopupComponent the list is already empty by now, as its own destructor clears it first.
FXPopupContainer::~FXPopupContainer() {
    MarkDestroying();
    FItems->Clear(true);
}

std::vector<platform::PublishedProperty> FXPopupContainer::Properties() const {
    using C = FXPopupContainer;
    using platform::PropertyValue;
    // The image settings live in a sub-object, so they get hand-written getters and setters. Enums
    // and indexes travel as long long, and each setter must ask for the same type that its getter
    // stores.
    return {
        platform::Property<&C::Text, &C::SetText>(L"Text"),
        platform::Property<&C::Hint, &C::SetHint>(L"Hint"),
        platform::Property<&C::Shortcut, &C::SetShortcut>(L"Shortcut"),
        platform::Property<&C::Enabled, &C::SetEnabled>(L"Enabled"),
        platform::Property<&C::Checked, &C::SetChecked>(L"Checked"),
        platform::Property<&C::AutoCheck, &C::SetAutoCheck>(L"AutoCheck"),
        platform::Property<&C::RadioItem, &C::SetRadioItem>(L"RadioItem"),
        platform::Property<&C::IsDefault, &C::SetIsDefault>(L"IsDefault"),
        platform::Property<&C::Visible, &C::SetVisible>(L"Visible"),
        {L"Image.Enabled", [](const platform::Persistent& o) -> PropertyValue { return static_cast<const C&>(o).Image().Enabled; },
         [](platform::Persistent& o, const PropertyValue& v) { static_cast<C&>(o).Image().Enabled = std::get<bool>(v); }},
        {L"Image.IconType",
         [](const platform::Persistent& o) -> PropertyValue { return static_cast<long long>(static_cast<const C&>(o).Image().IconType); },
         [](platform::Persistent& o, const PropertyValue& v) {
             static_cast<C&>(o).Image().IconType = static_cast<FXIconType>(std::get<long long>(v));
         }},
        {L"Image.SelectSegoe", [](const platform::Persistent& o) -> PropertyValue { return static_cast<const C&>(o).Image().SelectSegoe(); },
         [](platform::Persistent& o, const PropertyValue& v) { static_cast<C&>(o).Image().SetSelectSegoe(std::get<std::wstring>(v)); }},
        {L"Image.SelectImageIndex",
         [](const platform::Persistent& o) -> PropertyValue { return static_cast<long long>(static_cast<const C&>(o).Image().SelectImageIndex()); },
         [](platform::Persistent& o, const PropertyValue& v) {
             static_cast<C&>(o).Image().SetSelectImageIndex(static_cast<int>(std::get<long long>(v)));
         }},
    };
}

void FXPopupContainer::SaveToStream(std::string& Stream) const {
    // "Item": the count, then every item as a complete component stream of its own.
    std::string items;
    platform::AppendInt32(items, GetMenuItemCount());
    // This recurses: an item writes its own "Item" block, so submenus nest inside their parent's
    // data. For two items of which the first has three, the block holds 2, then the first item's
    // stream with a block starting with 3, then the second's.
    for (int i = 0; i < GetMenuItemCount(); ++i) GetMenuItem(i)->SaveToStream(items);
    platform::WriteComponent(Stream, *this, {platform::BinaryProperty{L"Item", items}});
}

void FXPopupContainer::LoadFromStream(platform::ByteReader& Stream) {
    // The stream describes the whole list: what was here before is replaced.
    FItems->Clear(true);
    platform::ReadComponent(Stream, *this, [this](const platform::BinaryProperty& p) {
        // Binary properties with other names are passed over.
        if (p.Name != L"Item") return;
        platform::ByteReader in(p.Data);
        const std::int32_t count = platform::ReadInt32(in);
        for (std::int32_t i = 0; i < count; ++i) {
            // The unique_ptr frees the item if reading it throws; once it is read, the list takes
            // it over. Each item consumes its own part of `in`, which leaves the reader at the
            // next one.
            auto item = std::make_unique<FXPopupItem>(this);
            item->LoadFromStream(in);
            FItems->Add(item.release());
        }
    });
}

// ---- FXPopupComponent ----

FXPopupComponent::FXPopupComponent(platform::Component* AOwner)
    : FXPopupContainer(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(nullptr, false)),
      FDrawColors(std::make_unique<FXColorSet>()) {
    // An item made directly under a menu starts with the menu's animation and custom colours.
    // Deeper items get their animation type in ResolveColors.
    if (auto* menu = dynamic_cast<FXPopupMenu*>(AOwner)) {
        FAnimType = menu->AnimationType();
        FCustomColors->Assign(menu->CustomColors());
    }
    FCustomColors->Owner = this;
}

FXPopupComponent::~FXPopupComponent() {
    // Marked first, so an animation callback still under way sees IsDestroying and leaves the
    // window alone.
    MarkDestroying();
    StopAnimation();
    // The window calls back into this component: it goes while everything it reaches exists.
    delete FForm;
    FForm = nullptr;
    // The glass was created with the window as its owner, so only the pointer is cleared.
    FGlassBlur = nullptr;
    // The items go first: their windows must not outlive the chain they belong to.
    FItems->Clear(true);
}

// Turns design pixels at 96 dpi into screen pixels, rounded to the nearest. At 120 dpi FScale is
// 1.25, so 35 becomes 44 (43.75) and 5 becomes 6 (6.25).
int FXPopupComponent::S(int Pixels) const { return static_cast<int>(std::lround(Pixels * FScale)); }

FXPopupMenu* FXPopupComponent::Root() { return FParentMenu; }

bool FXPopupComponent::IsOpen() const { return FForm && FForm->Visible(); }

// The open submenu is not stored anywhere: it is the first item whose own window is visible.
FXPopupItem* FXPopupComponent::OpenSubmenu() const {
    for (int i = 0; i < GetMenuItemCount(); ++i)
        if (GetMenuItem(i)->IsOpen()) return GetMenuItem(i);
    return nullptr;
}

// A submenu copies the colours and animation of the component that owns it, so the owner must have
// resolved its own first. FXPopupMenu overrides this, being where the colours start.
void FXPopupComponent::ResolveColors() {
    if (auto* owner = dynamic_cast<FXPopupComponent*>(Owner())) {
        FAnimType = owner->FAnimType;
        FDrawColors->SetAccent(owner->FDrawColors->Accent());
        FDrawColors->SetBackGround(owner->FDrawColors->BackGround());
        FDrawColors->SetForeGround(owner->FDrawColors->ForeGround());
    }
}

void FXPopupComponent::UpdateTheme(bool UpdateChildren) {
    ResolveColors();
    // The colours are resolved even when there is no window yet; the rest needs the glass that
    // MakeWindow creates.
    if (!FGlassBlur || IsLoading()) return;
    FXPopupComponent* root = FParentMenu ? static_cast<FXPopupComponent*>(FParentMenu) : this;
    if (root->CustomColors().Enabled()) FGlassBlur->SetCustomColors(root->CustomColors());
    FGlassBlur->Invalidate();
    // Closed submenus are left out: OpenSubmenu calls UpdateTheme on an item before it opens.
    // Going from parent to child lets each level copy colours that are already up to date.
    if (IsOpen() && UpdateChildren)
        for (int i = 0; i < GetMenuItemCount(); ++i) GetMenuItem(i)->UpdateTheme(UpdateChildren);
}

void FXPopupComponent::PopupAtPoint(POINT ScreenPoint) { OpenAt(ScreenPoint); }

// Runs once per component: the window is then hidden and shown again until CloseMenu(true) or the
// destructor deletes it. All its callbacks capture `this`, so it must not outlive the component.
void FXPopupComponent::MakeWindow() {
    auto* w = new FXPopupWindow(this);
    w->OnKey = [this](WORD Key) { WindowKeyDown(Key); };
    w->OnActivation = [this](bool Active) { Active ? WindowActivated() : WindowDeactivated(); };
    w->OnCheckChainFocus = [this] { CheckChainFocus(); };
    w->OnItemCount = [this] { return GetMenuItemCount(); };
    // Indexes exchanged with the window count all items, hidden ones and separators included, just
    // as FHoverOver does.
    w->OnDescribeItem = [this](int Index) { return DescribeItem(*this, Index); };
    w->OnItemBounds = [this](int Index) { return GetMenuItem(Index)->Bounds(); };
    w->OnItemAction = [this](int Index) { return ActivateItem(Index); };
    w->SetBorderStyle(platform::BorderStyle::None);
    w->SetBorderIcons(0);
    w->SetPosition(platform::FormPosition::Designed);
    // Blending is on from the start, so the opacity animation only has to change the value.
    w->SetAlphaBlend(true);
    w->SetAlphaBlendValue(255);
    w->SetCaption(L"Popup Menu");
    w->SetTransparentColor(true);
    w->SetTransparentColorValue(kKeyColor);
    w->SetFormStyle(platform::FormStyle::StayOnTop);
    // A provisional size; MeasureAndDraw sets the real one before the window shows.
    w->SetBounds(0, 0, S(215), S(50));
    FForm = w;
    NormalHeight = NormalWidth = 0;

    FXPopupComponent* root = FParentMenu ? static_cast<FXPopupComponent*>(FParentMenu) : this;
    auto* glass = new FXBlurMaterial(w);
    glass->SetRefreshMode(FXGlassRefreshMode::Manual);
    glass->SetVersion(root->FlatMenu() ? FXBlurVersion::None : FXBlurVersion::Screenshot);
    if (root->CustomColors().Enabled()) glass->CustomColors().Assign(root->CustomColors());
    glass->SetAlign(platform::Align::Client);
    glass->OnPaintBuffer = [this](platform::Control*) { DrawItems(FGlassBlur->Buffer()); };
    glass->OnMouseDown = [this](platform::Control*, platform::MouseButton, platform::ShiftState, int, int) { GlassMouseDown(); };
    glass->OnMouseEnter = [this](platform::Control*) { GlassMouseEnter(); };
    glass->OnMouseMove = [this](platform::Control*, platform::ShiftState, int X, int Y) { GlassMouseMove(X, Y); };
    glass->OnMouseUp = [this](platform::Control*, platform::MouseButton, platform::ShiftState, int, int) { GlassMouseUp(); };
    FGlassBlur = glass;
    // Parented last: the callbacks and FGlassBlur are set by now, so a paint or mouse event that
    // follows finds them.
    glass->SetParent(w);
}

// The order matters: the scale comes before the fonts and measures that use it, the layout before
// the placing that needs the size, and the first animation value before Show, so the menu does not
// flash up at full size.
void FXPopupComponent::OpenAt(POINT P) {
    FDropPoint = P;
    // An animation left from an earlier opening would go on resizing the window during the new
    // layout.
    StopAnimation();
    FScale = platform::ScreenDpi() / 96.0;
    // An item opened on its own, without a menu, keeps a null FParentMenu and acts as its own
    // root.
    if (!FParentMenu) FParentMenu = dynamic_cast<FXPopupMenu*>(this);
    if (!FForm) MakeWindow();
    FFont.SetName(ThemeManager->FormFont());
    FFont.SetHeight(S(ThemeManager->FormFontHeight()));
    FXPopupComponent* root = FParentMenu ? static_cast<FXPopupComponent*>(FParentMenu) : this;
    FGlassBlur->SetVersion(root->FlatMenu() ? FXBlurVersion::None : FXBlurVersion::Screenshot);
    // The glass must show what lies behind the menu, so it is captured before the menu shows.
    FGlassBlur->SyncroniseImage();
    MeasureAndDraw();
    FitToScreen();
    // A submenu's window is owned by the window of the menu that opened it, which keeps it above
    // that one; the first menu is owned by the active window.
    FForm->SetOwnerWindow(FParentPopup && FParentPopup->FForm ? FParentPopup->FForm->WindowHandle() : ::GetActiveWindow());
    switch (FAnimType) {
    case FXAnimateSelection::Instant: ApplyAnimationValue(NormalHeight); break;
    case FXAnimateSelection::Opacity: ApplyAnimationValue(0); break;
    default: ApplyAnimationValue(NormalHeight / 8); break;
    }
    FForm->Show();
    StartAnimation();
}

// Keeps the position and sets only the size; FitToScreen moves the window afterwards.
void FXPopupComponent::MeasureAndDraw() {
    LayoutItems();
    FForm->SetBounds(FForm->Left(), FForm->Top(), NormalWidth, NormalHeight);
    FGlassBlur->Invalidate();
}

void FXPopupComponent::FitToScreen() {
    // At scale 1, a menu 215 wide dropped at x 1800 on a screen ending at 1920 would reach 2015,
    // so it goes to 1585. A submenu whose parent stands at 1700 goes to 1700 + 10 - 215 = 1495,
    // overlapping its parent by the same 10 pixels as on the right side.
    const RECT desk = platform::WorkAreaAt(FDropPoint);
    int left = std::max<int>(FDropPoint.x, desk.left), top = std::max<int>(FDropPoint.y, desk.top);
    if (left + NormalWidth > desk.right) {
        // A submenu flips to the left of the menu that opened it; a menu to the left of its point.
        left = FParentPopup && FParentPopup->FForm ? FParentPopup->FForm->Left() + S(10) - NormalWidth
                                                   : FDropPoint.x - NormalWidth;
    }
    // A submenu's drop point is the top of the row that opened it, so adding the row height of 35
    // lines up the two bottom edges. With y 1000, height 180 and a screen ending at 1080, the top
    // becomes 855 and the bottom 1035, where the row ends.
    if (top + NormalHeight > desk.bottom) top = FDropPoint.y + (FParentPopup ? S(35) : 0) - NormalHeight;
    FOpensUpward = top < FDropPoint.y;
    FForm->SetBounds(left, top, NormalWidth, NormalHeight);
}

// What Value means depends on the animation: an opacity from 0 to 255 for Opacity, the window's
// height for Linear and Square. Instant ignores it and applies the full size.
void FXPopupComponent::ApplyAnimationValue(std::int32_t Value) {
    if (!FForm) return;
    int width = NormalWidth, height = NormalHeight;
    BYTE opacity = 255;
    switch (FAnimType) {
    case FXAnimateSelection::Instant: break;
    case FXAnimateSelection::Opacity: opacity = static_cast<BYTE>(std::clamp(Value, 0, 255)); break;
    case FXAnimateSelection::Square:
        // The width grows in step with the height, from S(50) to NormalWidth. At scale 1, for a
        // menu 250 wide and 400 high, a Value of 100 gives 100 / 400 * 200 + 50 = 100. The test
        // keeps a zero height out of the division.
        width = NormalHeight > 0 ? static_cast<int>(static_cast<double>(Value) / NormalHeight * (NormalWidth - S(50))) + S(50)
                                 : NormalWidth;
        [[fallthrough]];
    case FXAnimateSelection::Linear: height = Value; break;
    }
    int top = FForm->Top();
    // A menu that opens upward must keep its bottom edge still while it grows, so the top is
    // worked out anew from the same base that FitToScreen used.
    if (FOpensUpward && (FAnimType == FXAnimateSelection::Linear || FAnimType == FXAnimateSelection::Square))
        top = FDropPoint.y + (FParentPopup ? S(35) : 0) - height;
    FForm->SetAlphaBlendValue(opacity);
    FForm->SetBounds(FForm->Left(), top, width, height);
}

void FXPopupComponent::StartAnimation() {
    // OpenAt has already applied the final size.
    if (FAnimType == FXAnimateSelection::Instant) return;
    FAnim = std::make_unique<TIntAni>();
    TIntAni* anim = FAnim.get();
    anim->SetAniKind(akIn);
    anim->SetAniFunctionKind(afkQuadratic);
    if (FAnimType == FXAnimateSelection::Opacity) {
        anim->SetStartValue(0);
        anim->SetDeltaValue(255);
    } else {
        anim->SetDuration(10);
        anim->SetStep(10);
        // The same value OpenAt applied before showing the window, so the animation begins without
        // a jump.
        anim->SetStartValue(NormalHeight / 8);
        anim->SetEndValue(NormalHeight);
    }
    // The raw pointer stays valid because StopAnimation waits for the animation to end before
    // freeing it. The Terminated test drops values that arrive after a stop was asked for.
    anim->SetOnSync([this, anim](std::int32_t Value) {
        if (!anim->Terminated() && !IsDestroying()) ApplyAnimationValue(Value);
    });
    anim->SetOnDone([this, anim] {
        if (anim->Terminated() || IsDestroying()) return;
        // Sets the final value outright, whatever the last step reached.
        ApplyAnimationValue(FAnimType == FXAnimateSelection::Opacity ? 255 : NormalHeight);
    });
    anim->Start();
}

// Terminate, wait, then free: freeing sooner would pull the object from under callbacks still
// running. Does nothing when there is no animation.
void FXPopupComponent::StopAnimation() {
    if (!FAnim) return;
    FAnim->Terminate();
    FAnim->WaitFor();
    FAnim.reset();
}

// Closes the deeper submenus first, then this window. With Free the window is deleted and the next
// OpenAt builds a new one; otherwise it is only hidden for reuse.
void FXPopupComponent::CloseMenu(bool Free) {
    CloseWindowsForward(false);
    StopAnimation();
    if (Free) {
        delete FForm;
        FForm = nullptr;
        FGlassBlur = nullptr;
    } else if (IsOpen()) {
        FForm->Hide();
    }
}

// Closes this menu and each one before it up to the root; CloseMenu takes care of any submenus
// beyond this one.
void FXPopupComponent::CloseWindowsBackwards() {
    CloseMenu(false);
    if (FParentPopup) FParentPopup->CloseWindowsBackwards();
}

// With CloseSelf false this menu stays open and only the submenus beyond it close; the recursion
// passes true so that each of those hides itself.
void FXPopupComponent::CloseWindowsForward(bool CloseSelf) {
    if (CloseSelf && IsOpen()) {
        StopAnimation();
        FForm->Hide();
    }
    if (FXPopupItem* sub = OpenSubmenu()) sub->CloseWindowsForward(true);
}

// ---- drawing ----

void FXPopupComponent::LayoutItems() {
    // Text is measured on a scratch surface; nothing is drawn here.
    platform::Bitmap scratch(1, 1);
    platform::Canvas& c = scratch.Canvas();
    c.Font().Assign(FFont);
    // The columns are shared by the whole menu: a mark or icon on one item shifts the text of
    // others, so this has to be known before the first row is laid out.
    bool hasIcons = false, hasChecks = false;
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        const FXPopupItem* item = GetMenuItem(i);
        hasIcons = hasIcons || item->Image().Enabled;
        hasChecks = hasChecks || (!HasSubItems(item) && Checkable(item));
    }
    FRows.clear();
    int y = S(5), widest = 0;
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        FXPopupItem* item = GetMenuItem(i);
        // Cleared for every item, so that hidden items and separators keep no rectangle from an
        // earlier layout that the mouse could still hit.
        item->FBounds = RECT{};
        if (!item->Visible()) continue;
        Row row;
        // Hidden items get no row, so a row's position in FRows can differ from its item's index.
        row.Index = i;
        row.Top = y;
        if (item->IsSeparator()) {
            row.Separator = true;
            row.Bottom = y + 1;
            FRows.push_back(row);
            y += 1;
            continue;
        }
        row.Bottom = y + S(35);
        // At scale 1 the content starts at 55 with a mark column and at 20 without one.
        int x = hasChecks ? S(55) : S(20);
        row.ImageLeft = x;
        // An icon takes 35 more. In a menu without marks, items lacking an icon are indented as
        // well so that the texts line up: all at 55. Beside a mark column only items with an icon
        // of their own move, to 90.
        if (item->Image().Enabled || (hasIcons && !hasChecks)) x += S(35);

        // Measured in the style it is drawn in: bold text is wider, and DrawItems uses the stored
        // width.
        c.Font().SetStyle(item->IsDefault() ? unsigned(platform::fsBold) : 0u);
        row.TextLeft = x;
        row.TextWidth = c.TextWidth(item->Text());
        x += row.TextWidth + S(20);
        c.Font().SetStyle(0);

        if (!item->Shortcut().empty() && !HasSubItems(item)) {
            // The shortcut is set at five sixths of the text size, so 12 gives 10. DrawItems must
            // use the same factor, or ShortcutWidth no longer fits what is drawn.
            c.Font().SetSize(static_cast<int>(std::lround(FFont.Size() * 2.5 / 3)));
            row.ShortcutWidth = c.TextWidth(item->Shortcut());
            x += row.ShortcutWidth + S(20);
            c.Font().Assign(FFont);
        }
        if (HasSubItems(item)) {
            c.Font().SetName(ThemeManager->IconFont());
            c.Font().SetSize(static_cast<int>(std::lround(FFont.Size() * 2.8 / 3)));
            row.GlyphWidth = c.TextWidth(std::wstring(1, kSubmenuGlyph));
            x += row.GlyphWidth + S(20);
            c.Font().Assign(FFont);
        }
        // The widest item decides (a narrower last item must not cut the others off).
        widest = std::max(widest, x);
        NormalWidth = std::max(widest, S(215));
        item->FBounds = RECT{S(10), y, NormalWidth, row.Bottom};
        FRows.push_back(row);
        y = row.Bottom;
    }
    // No item had any width to offer, as in an empty menu or one of separators only.
    if (widest == 0) NormalWidth = S(215);
    // At scale 1, three items and a separator give 5 + 3 * 35 + 1 + 5 = 116.
    NormalHeight = y + S(5);
}

void FXPopupComponent::DrawItems(platform::Canvas& c) {
    const TColor fore = FDrawColors->ForeGround();
    // The glass's current width, not NormalWidth: shortcuts and submenu glyphs hold to the right
    // edge while the Square animation widens the window.
    const int width = FGlassBlur->Width();
    c.Pen().Color = fore;
    c.Brush().Color = fore;
    c.Brush().Style = platform::BrushStyle::Clear;
    c.Font().Assign(FFont);
    c.Font().SetColor(fore);
    const bool dark = ThemeManager->DarkTheme();
    // Pressing strengthens the highlight on a light theme (20 to 40) and weakens it on a dark one
    // (40 to 20).
    const std::uint8_t highlight = (FItemPressed != dark) ? 40 : 20;
    for (const Row& row : FRows) {
        // The rows date from the last layout; if items have been removed since, drawing stops
        // instead of reading past the list.
        if (row.Index >= GetMenuItemCount()) break;
        const FXPopupItem* item = GetMenuItem(row.Index);
        if (row.Separator) {
            FillRectAlpha(c, RECT{S(10), row.Top, width - S(10), row.Bottom}, fore, 100);
            continue;
        }
        const int y = row.Top, rowBottom = row.Bottom;
        const TColor text = item->Enabled() ? fore : 0x808080;
        if (row.Index == FHoverOver) {
            auto brush = NewGPSolidBrush(ToFXColor(fore, highlight));
            GPDrawRoundedRect(c, MakeRoundedRect(RECT{S(10), y + S(2), width - S(10), y + S(33)}, S(15)), brush.get(), nullptr);
        }
        if (!HasSubItems(item) && Checkable(item) && item->Checked()) {
            const RECT box{S(20), y, S(40), rowBottom};
            const std::wstring glyph(1, item->RadioItem() ? kRadioGlyph : kCheckGlyph);
            c.Font().SetName(ThemeManager->IconFont());
            FitFontHeight(c, glyph, S(20), S(35));
            c.Font().SetColor(text);
            DrawIconGlyphs(c, box, glyph);
            c.Font().Assign(FFont);
        }
        if (item->Image().Enabled) {
            c.Font().SetColor(text);
            item->Image().DrawIcon(c, RECT{row.ImageLeft, y, row.ImageLeft + S(20), rowBottom});
            c.Font().Assign(FFont);
        }

        // The mark and icon steps change the font, so each text starts from the menu's own again.
        c.Font().Assign(FFont);
        c.Font().SetStyle(item->IsDefault() ? unsigned(platform::fsBold) : 0u);
        c.Font().SetColor(text);
        DrawTextRect(c, RECT{row.TextLeft, y, row.TextLeft + row.TextWidth, rowBottom}, item->Text(),
                     {FXTextFlag::VerticalCenter, FXTextFlag::NoClip});
        c.Font().SetStyle(0);

        if (!item->Shortcut().empty() && !HasSubItems(item)) {
            c.Font().SetSize(static_cast<int>(std::lround(FFont.Size() * 2.5 / 3)));
            // Right-aligned against the window edge with the width LayoutItems stored, so
            // shortcuts of different lengths end in one line.
            DrawTextRect(c, RECT{width - S(20) - row.ShortcutWidth, y, width - S(20), rowBottom}, item->Shortcut(),
                         {FXTextFlag::VerticalCenter, FXTextFlag::Right, FXTextFlag::NoClip});
            c.Font().Assign(FFont);
        }
        if (HasSubItems(item)) {
            const std::wstring glyph(1, kSubmenuGlyph);
            c.Font().SetName(ThemeManager->IconFont());
            c.Font().SetSize(static_cast<int>(std::lround(FFont.Size() * 2.8 / 3)));
            c.Font().SetColor(text);
            DrawIconGlyphs(c, RECT{width - S(20) - row.GlyphWidth, y, width - S(20), rowBottom}, glyph);
            c.Font().Assign(FFont);
        }
    }
    // Last, because the key colour has to cover whatever was painted in the corners.
    DrawCorners(c);
}

void FXPopupComponent::DrawCorners(platform::Canvas& c) {
    if (!FEnableRadius) return;
    const RECT all{0, 0, FGlassBlur->Width(), FGlassBlur->Height()};
    c.Brush().Style = platform::BrushStyle::Clear;
    c.Pen().Width = 1;
    c.Pen().Style = platform::PenStyle::Solid;
    // Plain (not smoothed) outlines: a blended pixel would no longer match the key colour.
    c.Pen().Color = kKeyColor;
    // Outlines with ever rounder corners, from square up to S(28), together fill the area outside
    // the final curve with the key colour, which makes it transparent. The border at S(29) then
    // follows just inside, and repaints the straight edges that the outlines share.
    for (int corner = 0; corner <= S(28); ++corner) c.RoundRect(all, corner, corner);
    if (FEnableBorder) {
        c.Pen().Color = FDrawColors->Accent();
        c.RoundRect(all, S(29), S(29));
    }
}

// ---- input ----

void FXPopupComponent::GlassMouseDown() {
    // Only changes the highlight; the item acts when the button is released.
    FItemPressed = true;
    FGlassBlur->Invalidate();
}

void FXPopupComponent::GlassMouseEnter() {
    // Forgets a press whose release happened outside the menu.
    FItemPressed = false;
    if (FGlassBlur) FGlassBlur->Invalidate();
}

// Disabled items are passed over, so pointing at one clears the highlight. The arrow keys, by
// contrast, can land on a disabled item.
void FXPopupComponent::GlassMouseMove(int X, int Y) {
    int index = -1;
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        const FXPopupItem* item = GetMenuItem(i);
        if (item->Enabled() && platform::Contains(item->Bounds(), POINT{X, Y})) {
            index = i;
            break;
        }
    }
    SetHover(index);
}

void FXPopupComponent::SetHover(int Index) {
    // Moves within one row end here, so they neither close and reopen its submenu nor repeat
    // OnHover.
    if (Index == FHoverOver) return;
    FHoverOver = Index;
    FGlassBlur->Invalidate();
    // With nothing highlighted, a submenu already open stays open.
    if (Index < 0) return;
    // The highlighted item is what a reader announces.
    if (HWND h = FForm->WindowHandle()) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, h, OBJID_CLIENT, Index + 1);
    // The window under the mouse becomes the active one, so that the keys go to it.
    if (HWND h = FForm->WindowHandle(); h && ::GetActiveWindow() != h) ::SetActiveWindow(h);
    // Closes the submenu of the item highlighted before; the new item's own opens below.
    CloseWindowsForward(false);
    FXPopupItem* item = GetMenuItem(Index);
    if (item->OnHover) item->OnHover(item);
    if (HasSubItems(item) && !item->IsOpen()) OpenSubmenu(item);
}

void FXPopupComponent::GlassMouseUp() {
    FItemPressed = false;
    FGlassBlur->Invalidate();
    // The highlight may be absent, or left over from a time when the menu had more items.
    if (FHoverOver < 0 || FHoverOver >= GetMenuItemCount()) return;
    FXPopupItem* item = GetMenuItem(FHoverOver);
    if (HasSubItems(item)) {
        if (!item->IsOpen()) OpenSubmenu(item);
        return;
    }
    ExecuteItem(item);
}

void FXPopupComponent::WindowKeyDown(WORD Key) {
    const int count = GetMenuItemCount();
    FXPopupItem* current = FHoverOver >= 0 && FHoverOver < count ? GetMenuItem(FHoverOver) : nullptr;
    switch (Key) {
    case VK_UP:
    case VK_DOWN: {
        const int step = Key == VK_DOWN ? 1 : -1;
        // With nothing highlighted, Up starts past the end and reaches the last item, while Down
        // goes from -1 to the first.
        int i = FHoverOver < 0 && step < 0 ? count : FHoverOver;
        // Separators are skipped, and so are hidden items: nobody could see them highlighted.
        for (i += step; i >= 0 && i < count; i += step)
            if (!GetMenuItem(i)->IsSeparator() && GetMenuItem(i)->Visible()) break;
        // The highlight does not wrap: when no further item qualifies it stays where it is. The
        // arrows only move it; a submenu opens on Enter, Space or Right.
        if (i >= 0 && i < count) FHoverOver = i;
        FGlassBlur->Invalidate();
        break;
    }
    case VK_RETURN:
    case VK_SPACE:
        if (current && HasSubItems(current)) OpenSubmenu(current);
        else if (current) ExecuteItem(current);
        break;
    case VK_RIGHT:
        if (current && HasSubItems(current)) OpenSubmenu(current);
        break;
    case VK_LEFT:
        // Left steps back one level and has no effect in the first menu, whereas Escape closes
        // that one too.
        if (FParentPopup) {
            CloseMenu(false);
            if (FParentPopup->FForm) ::SetActiveWindow(FParentPopup->FForm->WindowHandle());
        }
        break;
    case VK_ESCAPE:
        CloseMenu(false);
        if (FParentPopup && FParentPopup->FForm) ::SetActiveWindow(FParentPopup->FForm->WindowHandle());
        break;
    default: break;
    }
}

void FXPopupComponent::OpenSubmenu(FXPopupItem* Item) {
    Item->FEnableRadius = FEnableRadius;
    Item->FEnableBorder = FEnableBorder;
    if (!HasSubItems(Item)) return;
    // Takes over this menu's current colours before the submenu is first painted.
    Item->UpdateTheme(false);
    // Both links must be set before OpenAt, which uses them to place the window, choose its owner
    // and find the root's options.
    Item->FParentPopup = this;
    Item->FParentMenu = FParentMenu;
    const POINT itemTop = FForm->ClientToScreen(POINT{0, Item->Bounds().top});
    // The submenu starts 10 design pixels inside this menu's right edge: at scale 1, a menu at 100
    // and 215 wide opens it at 305.
    Item->OpenAt(POINT{FForm->Left() + FForm->Width() - S(10), itemTop.y});
}

// Serves accessibility clients, so the index and the item's state are checked here. It answers
// true even when the submenu was already open.
bool FXPopupComponent::ActivateItem(int Index) {
    FXPopupItem* item = Index >= 0 && Index < GetMenuItemCount() ? GetMenuItem(Index) : nullptr;
    if (!item || !item->Enabled() || !item->Visible() || item->IsSeparator() || !IsOpen()) return false;
    if (!HasSubItems(item)) ExecuteItem(item);
    else if (!item->IsOpen()) OpenSubmenu(item);
    return true;
}

void FXPopupComponent::ExecuteItem(FXPopupItem* Item) {
    // A disabled item never runs, even when the keyboard highlighted it.
    if (HasSubItems(Item) || !Item->Enabled()) return;
    if (Item->AutoCheck()) {
        const bool was = Item->Checked();
        // A plain item toggles, while a radio item can only be switched on: choosing the checked
        // one again changes nothing and raises no OnCheck.
        if (!Item->RadioItem()) Item->SetChecked(!was);
        else if (!was) Item->SetChecked(true);
        if (Item->Checked() != was && Item->OnCheck) Item->OnCheck(Item);
    }
    FXPopupMenu* root = FParentMenu;
    bool close;
    // An item with OnClick follows CloseOnExecute, one that only checks itself CloseOnCheck, and
    // any other CloseOnNoExecuteClick. Without a root menu the window closes, except for a
    // self-checking item without OnClick.
    if (Item->OnClick) close = !root || root->CloseOnExecute();
    else close = Item->AutoCheck() ? root && root->CloseOnCheck() : !root || root->CloseOnNoExecuteClick();
    if (close) CloseWindowsBackwards();
    else if (FGlassBlur) {
        // A check mark can move every row's text along.
        LayoutItems();
        FGlassBlur->Invalidate();
    }
    // The handlers run after the closing, so a dialog opened from one does not appear beneath the
    // menu. The menu's handler comes before the item's own.
    if (root && root->OnItemClick) root->OnItemClick(root, Item, Item->MenuIndex());
    if (Item->OnClick) Item->OnClick(Item);
}

// Returning to a menu in the chain closes the submenus beyond it.
void FXPopupComponent::WindowActivated() { CloseWindowsForward(false); }

void FXPopupComponent::WindowDeactivated() {
    // With a submenu open, the activation is taken to have moved there. Otherwise the check is
    // posted for later, since the next active window may not be set yet during deactivation.
    if (!OpenSubmenu() && FForm) FForm->PostCheckChainFocus();
}

// Walks from the root through the open submenus looking for the active window. If none of them has
// it, the whole chain closes, starting at the deepest. GetActiveWindow gives null when another
// program is active, so switching away closes the menu too.
void FXPopupComponent::CheckChainFocus() {
    FXPopupComponent* w = FParentMenu ? static_cast<FXPopupComponent*>(FParentMenu) : this;
    if (!w->IsOpen()) return;
    const HWND active = ::GetActiveWindow();
    FXPopupComponent* deepest = w;
    bool focused = false;
    for (; w && w->IsOpen(); w = w->OpenSubmenu()) {
        focused = focused || w->FForm->WindowHandle() == active;
        deepest = w;
    }
    if (!focused) deepest->CloseWindowsBackwards();
}

// ---- FXPopupItem ----

FXPopupItem::FXPopupItem(platform::Component* AOwner) : FXPopupComponent(AOwner) {}

FXPopupItem::~FXPopupItem() {
    MarkDestroying();
    if (FList) FList->Detach(this);
}

// A radio group is an unbroken run of radio items; any other item ends it. In radio, radio,
// separator, radio, checking the second clears the first and leaves the last alone. The
// neighbours' FChecked is written directly, so this does not recurse. Unchecking an item touches
// no other.
void FXPopupItem::SetChecked(bool Value) {
    FChecked = Value;
    if (!FRadioItem || !Value || !FList) return;
    const int index = FList->IndexOfItem(this);
    for (int i = index - 1; i >= 0 && FList->GetItem(i)->RadioItem(); --i) FList->GetItem(i)->FChecked = false;
    for (int i = index + 1; i < FList->Count() && FList->GetItem(i)->RadioItem(); ++i) FList->GetItem(i)->FChecked = false;
}

// A separator is marked by its text alone, so passing false changes nothing; setting another text
// does.
void FXPopupItem::SetIsSeparator(bool Value) {
    if (Value) FText = L"-";
}

// Looks in the owner's list; -1 when the owner is no popup container or does not hold this item.
int FXPopupItem::MenuIndex() const {
    auto* owner = dynamic_cast<FXPopupContainer*>(Owner());
    return owner ? owner->Items().IndexOfItem(this) : -1;
}

// ---- FXPopupMenu ----

FXPopupMenu::FXPopupMenu(platform::Component* AOwner) : FXPopupComponent(AOwner) {
    // A menu is its own root, which lets the shared code reach the options through FParentMenu.
    FParentMenu = this;
    ResolveColors();
}

void FXPopupMenu::ResolveColors() {
    if (FCustomColors->Enabled()) {
        // Picks the custom set that belongs to the current light or dark theme.
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
        return;
    }
    FDrawColors->SetBackGround(ThemeManager->SystemColor->BackGroundInterior());
    FDrawColors->SetForeGround(ThemeManager->SystemColor->ForeGround());
    FDrawColors->SetAccent(ThemeManager->AccentColor());
}

void FXPopupMenu::PopupAtCursor() { PopupAtPoint(platform::CursorPos()); }

// OnBeforePopup can call off the opening by clearing canPopup; nothing has changed by then.
// OnPopup comes once the window is shown, though its animation may still be running.
void FXPopupMenu::PopupAtPoint(POINT P) {
    bool canPopup = true;
    if (OnBeforePopup) OnBeforePopup(this, canPopup, P);
    if (!canPopup) return;
    // Submenus left open from an earlier showing would otherwise stay at their old place.
    CloseWindowsForward(false);
    OpenAt(P);
    if (OnPopup) OnPopup(this);
}

} // namespace orva
