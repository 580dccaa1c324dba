#pragma once
// The framework's context and drop-down menu: items in a borderless, always-on-top window with
// a blurred glass background, rounded transparent corners, an accent border, hover highlight,
// check and radio marks, icons, shortcut texts and cascading submenus, opened with one of four
// animations. Usable by mouse and keyboard (arrows, Return/Space, Escape).
//
// Usage: auto* menu = new FXPopupMenu(form); auto* item = new FXPopupItem(menu);
// item->SetText(L"Open"); menu->Items().Add(item); control->SetPopupMenu(menu);
// Sub-items are owned by and added to their parent item. Freeing a container frees its items.
#include "animation/OrvaAnimations.h"
#include "framework/Classes.h"
#include "framework/Colors.h"
#include "framework/ContextMenu.h"
#include "framework/FXControl.h"
#include "framework/PopupWindow.h"
#include "framework/Types.h"
#include "platform/Font.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ByteReader;
class Canvas;
class Form;
}

namespace orva {

class FXBlurMaterial;
class FXPopupContainer;
class FXPopupComponent;
class FXPopupItem;
class FXPopupMenu;

using FXPopupNotify = std::function<void(FXPopupContainer* Sender)>;
using TOnBeforePopup = std::function<void(FXPopupMenu* Sender, bool& CanPopup, POINT Point)>;
using TOnItemClick = std::function<void(FXPopupMenu* Sender, FXPopupComponent* Item, int Index)>;

class FXPopupItems {
public:
    explicit FXPopupItems(FXPopupContainer* AOwner) : FOwner(AOwner) {}
    ~FXPopupItems();
    FXPopupItems(const FXPopupItems&) = delete;
    FXPopupItems& operator=(const FXPopupItems&) = delete;

    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    FXPopupItem* GetItem(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    // Appends the item (taking it out of any other list first).
    void Add(FXPopupItem* Item);
    void Delete(int Index, bool Free);
    void Clear(bool Free);
    // The first item whose Text equals Text exactly, -1 for none.
    int IndexOf(const std::wstring& Text) const;
    int IndexOfItem(const FXPopupItem* Item) const;
    FXPopupContainer* Owner() const noexcept { return FOwner; }

private:
    friend class FXPopupItem;
    void Detach(FXPopupItem* Item) noexcept;
    FXPopupContainer* FOwner;
    std::vector<FXPopupItem*> FItems;
};

class FXPopupContainer : public FXComponent {
public:
    explicit FXPopupContainer(platform::Component* AOwner);
    ~FXPopupContainer() override;

    const std::wstring& Text() const noexcept { return FText; }
    void SetText(const std::wstring& Value) { FText = Value; }
    const std::wstring& Hint() const noexcept { return FHint; }
    void SetHint(const std::wstring& Value) { FHint = Value; }
    bool AutoCheck() const noexcept { return FAutoCheck; }
    void SetAutoCheck(bool Value) noexcept { FAutoCheck = Value; }
    bool Checked() const noexcept { return FChecked; }
    virtual void SetChecked(bool Value) { FChecked = Value; }
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool Value) noexcept { FEnabled = Value; }
    bool IsDefault() const noexcept { return FDefault; }
    void SetIsDefault(bool Value) noexcept { FDefault = Value; }
    bool RadioItem() const noexcept { return FRadioItem; }
    void SetRadioItem(bool Value) noexcept { FRadioItem = Value; }
    bool Visible() const noexcept { return FVisible; }
    void SetVisible(bool Value) noexcept { FVisible = Value; }
    FXIconSelect& Image() noexcept { return *FImage; }
    const FXIconSelect& Image() const noexcept { return *FImage; }
    FXPopupItems& Items() noexcept { return *FItems; }
    const FXPopupItems& Items() const noexcept { return *FItems; }
    const std::wstring& Shortcut() const noexcept { return FShortCut; }
    void SetShortcut(const std::wstring& Value) { FShortCut = Value; }
    // Where the item lay in its menu window when it was last drawn (empty when hidden).
    const RECT& Bounds() const noexcept { return FBounds; }

    int GetMenuItemCount() const { return FItems->Count(); }
    FXPopupItem* GetMenuItem(int Index) const { return FItems->GetItem(Index); }

    // The platform's binary component stream: signature, then this component with its
    // properties and its items (the "Item" property). Saving appends to `Stream`.
    void SaveToStream(std::string& Stream) const;
    void LoadFromStream(platform::ByteReader& Stream);

    FXPopupNotify OnClick, OnHover, OnCheck;

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXPopupContainer"; }

protected:
    friend class FXPopupComponent;
    std::wstring FText, FHint;
    bool FAutoCheck = false, FChecked = false, FEnabled = true, FDefault = false, FRadioItem = false, FVisible = true;
    std::unique_ptr<FXIconSelect> FImage;
    std::unique_ptr<FXPopupItems> FItems;
    std::wstring FShortCut;
    RECT FBounds{};
};

class FXPopupComponent : public FXPopupContainer, public FXControl, public FXContextMenu {
public:
    explicit FXPopupComponent(platform::Component* AOwner);
    ~FXPopupComponent() override;

    // Opens this component's window at a screen point.
    void PopupAtPoint(POINT ScreenPoint) override;
    base::LiveToken LifeToken() override { return FXPopupContainer::LifeToken(); }
    void CloseMenu(bool Free);
    void CloseWindowsBackwards();
    void CloseWindowsForward(bool CloseSelf);

    bool IsContainer() override { return true; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXAnimateSelection AnimationType() const noexcept { return FAnimType; }
    void SetAnimationType(FXAnimateSelection Value) noexcept { FAnimType = Value; }
    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    bool FlatMenu() const noexcept { return FFlatMenu; }
    void SetFlatMenu(bool Value) noexcept { FFlatMenu = Value; }
    bool EnableRadius() const noexcept { return FEnableRadius; }
    void SetEnableRadius(bool Value) noexcept { FEnableRadius = Value; }
    bool EnableBorder() const noexcept { return FEnableBorder; }
    void SetEnableBorder(bool Value) noexcept { FEnableBorder = Value; }

    // The window is shown.
    bool IsOpen() const;
    // The menu window (nullptr before the first opening) and its glass.
    platform::Form* Window() const noexcept { return FForm; }
    FXBlurMaterial* Glass() const noexcept { return FGlassBlur; }
    int HoverOver() const noexcept { return FHoverOver; }
    bool ItemPressed() const noexcept { return FItemPressed; }
    int MenuNormalWidth() const noexcept { return NormalWidth; }
    int MenuNormalHeight() const noexcept { return NormalHeight; }
    FXPopupComponent* ParentPopup() const noexcept { return FParentPopup; }
    FXPopupMenu* ParentMenu() const noexcept { return FParentMenu; }
    // The open submenu of this window, nullptr for none.
    FXPopupItem* OpenSubmenu() const;
    // Pixels per design pixel of the monitor the window opened on (1.5 at 150 %).
    double Scale() const noexcept { return FScale; }

    // Input of the menu window (also what the mouse and key handlers of the window call).
    void GlassMouseDown();
    void GlassMouseEnter();
    void GlassMouseMove(int X, int Y);
    void GlassMouseUp();
    void WindowKeyDown(WORD Key);
    void WindowActivated();
    void WindowDeactivated();
    void CheckChainFocus();
    // What Return does on item `Index` of the open window: executes it, or opens its submenu;
    // false for a separator, a hidden or disabled item, or a closed window.
    bool ActivateItem(int Index);

    std::wstring ClassName() const override { return L"FXPopupComponent"; }

protected:
    void OpenAt(POINT P);
    void OpenSubmenu(FXPopupItem* Item);
    void ExecuteItem(FXPopupItem* Item);
    void SetHover(int Index);
    // The colours every window of the chain draws with.
    virtual void ResolveColors();
    FXPopupMenu* Root();

    std::unique_ptr<TIntAni> FAnim;
    FXAnimateSelection FAnimType = FXAnimateSelection::Linear;
    FXPopupComponent* FParentPopup = nullptr;
    FXPopupMenu* FParentMenu = nullptr;
    int NormalHeight = 0, NormalWidth = 0;
    POINT FDropPoint{};
    FXPopupWindow* FForm = nullptr;
    FXBlurMaterial* FGlassBlur = nullptr;
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    int FHoverOver = 0;
    bool FItemPressed = false, FFlatMenu = false, FEnableRadius = true, FEnableBorder = true;

private:
    void MakeWindow();
    // Where each row and its parts go, and the window's size: run when the items, the font or
    // the scale change. Painting only reads it.
    struct Row {
        int Index = 0;
        bool Separator = false;
        int Top = 0, Bottom = 0;
        int ImageLeft = 0, TextLeft = 0, TextWidth = 0, ShortcutWidth = 0, GlyphWidth = 0;
    };
    void LayoutItems();
    void MeasureAndDraw();
    void DrawItems(platform::Canvas& Canvas);
    void DrawCorners(platform::Canvas& Canvas);
    void FitToScreen();
    void StartAnimation();
    void ApplyAnimationValue(std::int32_t Value);
    void StopAnimation();
    int S(int Pixels) const;

    platform::Font FFont;
    std::vector<Row> FRows;
    double FScale = 1.0;
    bool FOpensUpward = false;
};

class FXPopupItem : public FXPopupComponent {
public:
    explicit FXPopupItem(platform::Component* AOwner);
    ~FXPopupItem() override;

    // Checking a radio item unchecks the radio items next to it (up to the first non-radio item).
    void SetChecked(bool Value) override;
    bool IsSeparator() const { return FText == L"-"; }
    void SetIsSeparator(bool Value);
    int MenuIndex() const;

    std::wstring ClassName() const override { return L"FXPopupItem"; }

private:
    friend class FXPopupItems;
    FXPopupItems* FList = nullptr;
};

class FXPopupMenu : public FXPopupComponent {
public:
    explicit FXPopupMenu(platform::Component* AOwner);

    void Popup(int X, int Y) { PopupAtPoint(POINT{X, Y}); }
    void PopupAtCursor();
    void PopupAtPoint(POINT P) override;

    bool CloseOnCheck() const noexcept { return FCloseOnCheck; }
    void SetCloseOnCheck(bool Value) noexcept { FCloseOnCheck = Value; }
    bool CloseOnExecute() const noexcept { return FCloseOnExecute; }
    void SetCloseOnExecute(bool Value) noexcept { FCloseOnExecute = Value; }
    bool CloseOnNoExecuteClick() const noexcept { return FCloseOnNoExecuteClick; }
    void SetCloseOnNoExecuteClick(bool Value) noexcept { FCloseOnNoExecuteClick = Value; }

    std::function<void(FXPopupMenu* Sender)> OnPopup;
    TOnBeforePopup OnBeforePopup;
    TOnItemClick OnItemClick;

    std::wstring ClassName() const override { return L"FXPopupMenu"; }

protected:
    void ResolveColors() override;

private:
    bool FCloseOnCheck = false, FCloseOnExecute = true, FCloseOnNoExecuteClick = true;
};

} // namespace orva
