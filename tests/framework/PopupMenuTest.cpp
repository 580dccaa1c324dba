// The popup menu: item lists and checks, opening and fitting, drawing on its glass, mouse and
// keyboard, execution and closing. Menus open real windows (a display is needed: Xvfb).
#include "UiTestSupport.h"
#include "framework/BlurMaterial.h"
#include "framework/Button.h"
#include "framework/Forms.h"
#include "framework/PopupMenu.h"
#include "platform/ComponentStream.h"
#include "platform/Screen.h"
#include <gtest/gtest.h>
#include <sstream>

using namespace uitest;
using orva::FXAnimateSelection;
using orva::FXPopupItem;
using orva::FXPopupMenu;
using orva::ThemeManager;

namespace {
// The new item is owned by `parent` through its constructor and listed in it through `Add`; these
// are two separate ties. The returned pointer is only borrowed and dies with `parent` at the
// latest.
FXPopupItem* AddItem(orva::FXPopupContainer& parent, const std::wstring& text) {
    auto* item = new FXPopupItem(&parent);
    item->SetText(text);
    parent.Items().Add(item);
    return item;
}

// Each test gets a shown form and a menu whose rows have fixed indexes: Open 0, the separator 1,
// More 2 (with First 0 and Second 1 in its submenu) and Quit 3. The `HoverOver` checks below use
// these numbers, so inserting a row here shifts them.
class PopupMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The theme manager is shared by the whole process, so the colour tests need a known mode,
        // and `TearDown` has to set it back to `Auto`.
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
        form = new orva::FXForm(nullptr);
        form->SetBounds(40, 40, 400, 300);
        form->Show();
        // A failed assertion here skips the test body, but `TearDown` still runs, with `form` set
        // and `menu` still null.
        ASSERT_TRUE(form->WindowHandle()) << "no display for windows";
        // The form owns the menu, which is why nothing else deletes it in `TearDown`. A test may
        // still delete it earlier.
        menu = new FXPopupMenu(form);
        // Without an animation the window has its final size when `Popup` returns, so tests can
        // check sizes and pixels on the next line.
        menu->SetAnimationType(FXAnimateSelection::Instant);
        menu->SetFlatMenu(true); // a plain background: pixels do not depend on the desktop
        open = AddItem(*menu, L"Open");
        open->SetShortcut(L"Ctrl+O");
        // The text "-" is what makes an item a separator.
        AddItem(*menu, L"-");
        more = AddItem(*menu, L"More");
        first = AddItem(*more, L"First");
        second = AddItem(*more, L"Second");
        quit = AddItem(*menu, L"Quit");
        // Handles the messages left over from showing the form, so they do not arrive in the
        // middle of a test.
        Pump();
    }
    void TearDown() override {
        // Frees the menu and its items too, through ownership. `app` is a member of the fixture
        // and therefore outlives the form.
        delete form;
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::Auto);
    }
    // Null as long as the component has no window, so a test must open the menu or submenu before
    // it sends input to it.
    static HWND WindowOf(orva::FXPopupComponent* c) { return c->Window() ? c->Window()->WindowHandle() : nullptr; }
    // `SendMessageW` returns after the window has handled the key, so the effect can be checked
    // without pumping.
    static void Key(orva::FXPopupComponent* c, WORD key) { ::SendMessageW(WindowOf(c), WM_KEYDOWN, key, 0); }
    // The point is in the client coordinates of the window that shows the item, so for a sub-item
    // it must be sent to the submenu's window. A row from 5 to 40 gives y = 22.
    static POINT Middle(const orva::FXPopupContainer* item) {
        const RECT& b = item->Bounds();
        return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    static void Move(orva::FXPopupComponent* c, POINT p) {
        ::SendMessageW(WindowOf(c), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    }
    // Moves first, as a real mouse would, so a click also has the effects of hovering, such as
    // opening a submenu.
    static void Click(orva::FXPopupComponent* c, POINT p) {
        Move(c, p);
        ::SendMessageW(WindowOf(c), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::SendMessageW(WindowOf(c), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }

    platform::Application app;
    orva::FXForm* form = nullptr;
    FXPopupMenu* menu = nullptr;
    FXPopupItem *open = nullptr, *more = nullptr, *first = nullptr, *second = nullptr, *quit = nullptr;
};
} // namespace

TEST(PopupItems, ListOperationsIndexesAndSeparators) {
    FXPopupMenu menu(nullptr);
    EXPECT_TRUE(menu.CloseOnExecute());
    EXPECT_TRUE(menu.CloseOnNoExecuteClick());
    EXPECT_FALSE(menu.CloseOnCheck());
    EXPECT_EQ(menu.AnimationType(), FXAnimateSelection::Linear);
    EXPECT_TRUE(menu.EnableBorder());
    EXPECT_TRUE(menu.EnableRadius());
    EXPECT_FALSE(menu.FlatMenu());
    auto* a = AddItem(menu, L"A");
    auto* b = AddItem(menu, L"B");
    // The same text as the first item: `IndexOf` has to return the first match, 0, while this
    // item's own index is 2.
    auto* c = AddItem(menu, L"A");
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(menu.Items().IndexOf(L"A"), 0);
    EXPECT_EQ(menu.Items().IndexOf(L"a"), -1) << "exact text only";
    EXPECT_EQ(c->MenuIndex(), 2);
    FXPopupItem loose(nullptr);
    EXPECT_EQ(loose.MenuIndex(), -1) << "an item whose owner is no popup container";

    b->SetIsSeparator(true);
    EXPECT_TRUE(b->IsSeparator());
    EXPECT_EQ(b->Text(), L"-");
    // The text "B" was overwritten by "-", so there is nothing to go back to; a separator becomes
    // a plain item only through a new text.
    b->SetIsSeparator(false);
    EXPECT_TRUE(b->IsSeparator()) << "writing false does nothing";

    // Only differences from this number are checked, so it does not matter what else the menu may
    // own.
    const int owned = menu.ComponentCount();
    // Frees the first item, so `a` must not be used from here on. The list is now B, A and the
    // last item moves from index 2 to 1.
    menu.Items().Delete(0, true);
    EXPECT_EQ(menu.ComponentCount(), owned - 1) << "a freed item leaves its owner";
    EXPECT_EQ(c->MenuIndex(), 1);
    // Takes `b` out of the list only. The menu still owns it, so the component count stays while
    // the item count drops to 1.
    menu.Items().Delete(0, false);
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    EXPECT_EQ(menu.ComponentCount(), owned - 1) << "an item deleted without freeing lives on";
    // Deleting an item that is no longer listed must not disturb the list, and must end the menu's
    // ownership, or the menu would free it a second time.
    delete b;
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    menu.Items().Clear(true);
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
}

TEST(PopupItems, CheckingARadioItemUnchecksItsRunOfRadioNeighboursOnly) {
    FXPopupMenu menu(nullptr);
    std::vector<FXPopupItem*> items;
    // radio, radio, plain, radio, radio, radio
    for (bool radio : {true, true, false, true, true, true}) {
        items.push_back(AddItem(menu, L"x"));
        // The item must be a radio item before it is checked, otherwise checking it would leave
        // its neighbours alone.
        items.back()->SetRadioItem(radio);
        items.back()->SetChecked(true);
    }
    // Inside the loop each radio item unchecked the one before it, leaving 1, 2 and 5 checked.
    // Checking 4 now has to clear 5, which comes after it, so the search must run both ways; 1
    // stays checked because the plain item 2 lies between.
    items[4]->SetChecked(true);
    std::vector<bool> checked;
    for (auto* i : items) checked.push_back(i->Checked());
    EXPECT_EQ(checked, (std::vector<bool>{false, true, true, false, true, false})) << "the plain item ends a run";
}

TEST_F(PopupMenu, BeforePopupCanRefuseTheWindow) {
    int popups = 0;
    POINT asked{};
    menu->OnPopup = [&](FXPopupMenu*) { ++popups; };
    // The handler gets the requested point and answers through `can`, which is passed by
    // reference.
    menu->OnBeforePopup = [&](FXPopupMenu*, bool& can, POINT p) {
        asked = p;
        can = false;
    };
    menu->Popup(100, 120);
    EXPECT_EQ(asked.x, 100);
    EXPECT_EQ(asked.y, 120);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(menu->Window(), nullptr) << "no window is made";
    EXPECT_EQ(popups, 0);

    // With no handler set, the menu opens.
    menu->OnBeforePopup = nullptr;
    menu->Popup(100, 120);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(popups, 1);
    HWND h = WindowOf(menu);
    wchar_t caption[32]{};
    ::GetWindowTextW(h, caption, 32);
    EXPECT_STREQ(caption, L"Popup Menu");
    const LONG_PTR ex = ::GetWindowLongPtrW(h, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(h, &key, &alpha, &flags));
    EXPECT_EQ(key, 0xFF0083u);
    // The key colour has an effect only when this flag is set, so the colour alone would prove
    // nothing.
    EXPECT_TRUE(flags & LWA_COLORKEY);
    EXPECT_EQ(menu->Window()->Left(), 100);
    EXPECT_EQ(menu->Window()->Top(), 120);
    // The least width is 215 scaled pixels, and the 1 allows for rounding: at a scale of 1.25 that
    // is 268.75, and a window 268 wide still passes.
    EXPECT_GE(menu->Window()->Width(), menu->Scale() * 215 - 1);
}

TEST_F(PopupMenu, NearTheRightOrBottomEdgeTheMenuOpensLeftOrUpwardOfThePoint) {
    const RECT desk = platform::WorkAreaAt(POINT{0, 0});
    // There are 20 pixels to the right and 10 below, less than the least width and one row, so the
    // menu has to flip both ways and end with its bottom right corner at the point.
    menu->Popup(desk.right - 20, desk.bottom - 10);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->Window()->Left(), desk.right - 20 - menu->MenuNormalWidth());
    EXPECT_EQ(menu->Window()->Top(), desk.bottom - 10 - menu->MenuNormalHeight());
    menu->CloseMenu(false);
    // A point 50 pixels outside the top left corner is moved to the corner itself, not flipped.
    menu->Popup(desk.left - 50, desk.top - 50);
    EXPECT_EQ(menu->Window()->Left(), desk.left) << "moved onto the desktop";
    EXPECT_EQ(menu->Window()->Top(), desk.top);
}

TEST_F(PopupMenu, DrawsCornersInTheKeyColourTheAccentBorderAndTheHighlight) {
    menu->Popup(60, 60);
    auto* glass = menu->Glass();
    // The pixels are read from the glass's own buffer, not from the screen, so other windows
    // cannot affect them.
    const auto& pixels = glass->BufferBitmap();
    const int w = glass->Width(), h = glass->Height();
    EXPECT_EQ(pixels.PixelColor(0, 0), 0xFF0083) << "the corners become transparent";
    EXPECT_EQ(pixels.PixelColor(w - 1, h - 1), 0xFF0083);
    EXPECT_EQ(pixels.PixelColor(w / 2, 0), ThemeManager->AccentColor() & 0xFFFFFF) << "the accent border";
    const orva::TColor plain = glass->Background();
    // At scale 1 the height is 5 + 35 + 1 + 35 + 35 + 5 = 116, so this looks at y = 61, inside the
    // More row (41 to 76), which is not highlighted yet.
    EXPECT_EQ(pixels.PixelColor(w / 2, h / 2 + 3) & 0xFFFFFF, plain & 0xFFFFFF) << std::hex << plain;

    // The first item is highlighted from the start; moving down moves the highlight.
    const int x = open->Bounds().left + 4;
    const orva::TColor highlighted = pixels.PixelColor(x, Middle(open).y);
    EXPECT_NE(highlighted, plain & 0xFFFFFF);
    EXPECT_EQ(pixels.PixelColor(x, Middle(quit).y), plain & 0xFFFFFF);
    Key(menu, VK_DOWN);
    // Nothing is pumped after the key, so the buffer must already be redrawn when the key message
    // returns.
    EXPECT_EQ(glass->BufferBitmap().PixelColor(x, Middle(open).y), plain & 0xFFFFFF);

    menu->CloseMenu(false);
    menu->SetEnableRadius(false);
    menu->Popup(60, 60);
    EXPECT_NE(menu->Glass()->BufferBitmap().PixelColor(0, 0), 0xFF0083) << "no rounding";
    // `w` still fits from the first opening because the items, and so the width, have not changed.
    EXPECT_NE(menu->Glass()->BufferBitmap().PixelColor(w / 2, 0), ThemeManager->AccentColor() & 0xFFFFFF)
        << "and no border without rounding";
}

TEST_F(PopupMenu, TheWidestItemDecidesTheWidthAndRowsAre35High) {
    open->SetText(L"A very long first item that needs more than the least width");
    menu->Popup(60, 60);
    // The text must really exceed the least width, or the checks below would pass without the item
    // having any influence.
    EXPECT_GT(menu->MenuNormalWidth(), menu->Scale() * 215);
    EXPECT_EQ(menu->Window()->Width(), menu->MenuNormalWidth());
    EXPECT_EQ(open->Bounds().right, menu->MenuNormalWidth());
    const int row = open->Bounds().bottom - open->Bounds().top;
    EXPECT_NEAR(row, 35 * menu->Scale(), 1);
    // 5 + three rows + the 1-pixel separator + 5
    EXPECT_NEAR(menu->MenuNormalHeight(), (5 + 3 * 35 + 5) * menu->Scale() + 1, 2);
}

TEST_F(PopupMenu, HoveringAnItemWithSubItemsOpensItsSubmenuAndItNeverExecutes) {
    std::vector<std::wstring> log;
    // Set only to show that it never runs.
    more->OnClick = [&](orva::FXPopupContainer*) { log.push_back(L"more clicked"); };
    more->OnHover = [&](orva::FXPopupContainer*) { log.push_back(L"more hovered"); };
    menu->Popup(60, 60);
    Move(menu, Middle(more));
    EXPECT_EQ(menu->HoverOver(), 2);
    ASSERT_TRUE(more->IsOpen()) << "hovering opened the submenu";
    EXPECT_EQ(more->ParentPopup(), menu);
    EXPECT_EQ(more->ParentMenu(), menu);
    // The submenu overlaps the menu by 10 scaled pixels: at scale 1, a menu at 60 that is 215 wide
    // puts it at 265.
    EXPECT_EQ(more->Window()->Left(), menu->Window()->Left() + menu->Window()->Width() - static_cast<int>(std::lround(10 * menu->Scale())));
    Click(menu, Middle(more));
    // The click moved the mouse over the same item again, yet there is one hover entry: `OnHover`
    // runs when the highlight changes, not on every move.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"more hovered"})) << "an item with sub-items never executes";
    EXPECT_TRUE(menu->IsOpen());

    Move(menu, Middle(quit));
    EXPECT_FALSE(more->IsOpen()) << "hovering another item closes the open submenu";
}

TEST_F(PopupMenu, ClickingExecutesAndClosesTheChainByTheRootsRules) {
    std::vector<std::wstring> log;
    // The root menu hears of clicks in its submenus too. The index is the item's place in its own
    // list, so Second is 1.
    menu->OnItemClick = [&](FXPopupMenu* root, orva::FXPopupComponent* item, int index) {
        EXPECT_EQ(root, menu);
        log.push_back(L"menu: " + item->Text() + L" " + std::to_wstring(index));
    };
    second->OnClick = [&](orva::FXPopupContainer* item) { log.push_back(L"click: " + item->Text()); };
    menu->Popup(60, 60);
    Move(menu, Middle(more));
    ASSERT_TRUE(more->IsOpen());
    Click(more, Middle(second));
    // The order matters: the menu's handler runs before the item's own.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"menu: Second 1", L"click: Second"}));
    EXPECT_FALSE(more->IsOpen());
    EXPECT_FALSE(menu->IsOpen()) << "CloseOnExecute closes the submenu and the menu";

    // An item without OnClick: CloseOnNoExecuteClick decides.
    menu->SetCloseOnNoExecuteClick(false);
    menu->Popup(60, 60);
    Click(menu, Middle(quit));
    EXPECT_TRUE(menu->IsOpen());
    // Changed while the menu is open, so the rule must be read at the click and not at opening.
    menu->SetCloseOnNoExecuteClick(true);
    Click(menu, Middle(quit));
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(PopupMenu, AutoCheckFlipsPlainItemsAndOnlyChecksRadioItems) {
    int checks = 0;
    quit->SetAutoCheck(true);
    quit->OnCheck = [&](orva::FXPopupContainer*) { ++checks; };
    menu->Popup(60, 60);
    Click(menu, Middle(quit));
    EXPECT_TRUE(quit->Checked());
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(menu->IsOpen()) << "CloseOnCheck is off";
    Click(menu, Middle(quit));
    EXPECT_FALSE(quit->Checked());
    EXPECT_EQ(checks, 2);

    for (auto* r : {first, second}) {
        r->SetRadioItem(true);
        r->SetAutoCheck(true);
        r->OnCheck = [&](orva::FXPopupContainer*) { ++checks; };
    }
    // Checking from code does not run `OnCheck`: the count is still 2 after the click below, which
    // changes nothing either.
    first->SetChecked(true);
    Move(menu, Middle(more));
    ASSERT_TRUE(more->IsOpen());
    Click(more, Middle(first));
    EXPECT_TRUE(first->Checked()) << "a checked radio item stays checked";
    EXPECT_EQ(checks, 2);
    Click(more, Middle(second));
    EXPECT_TRUE(second->Checked());
    EXPECT_FALSE(first->Checked());
    // Both items share the counter, so a rise of one means that only the clicked item reports; the
    // one unchecked by it stays silent.
    EXPECT_EQ(checks, 3);
}

TEST_F(PopupMenu, TheKeyboardMovesOpensExecutesAndCloses) {
    int opened = 0, quits = 0;
    first->OnClick = [&](orva::FXPopupContainer*) { ++opened; };
    quit->OnClick = [&](orva::FXPopupContainer*) { ++quits; };
    menu->Popup(60, 60);
    // Calls the handler directly, while `Key` goes through the window's message; both ways must
    // accept the key.
    menu->WindowKeyDown(VK_UP); // through the window below
    Key(menu, VK_UP);
    EXPECT_EQ(menu->HoverOver(), 0) << "Up from the first item stays there";
    Key(menu, VK_DOWN);
    EXPECT_EQ(menu->HoverOver(), 2) << "the separator is skipped";
    Key(menu, VK_RIGHT);
    ASSERT_TRUE(more->IsOpen());
    Key(more, VK_LEFT);
    EXPECT_FALSE(more->IsOpen());
    EXPECT_TRUE(menu->IsOpen()) << "Left closes only the submenu";
    Key(menu, VK_LEFT);
    EXPECT_TRUE(menu->IsOpen()) << "nothing in the root menu";
    Key(menu, VK_RETURN);
    ASSERT_TRUE(more->IsOpen()) << "Return on an item with sub-items opens them";
    // No arrow key is needed first, because the submenu opens with its first item highlighted.
    Key(more, VK_RETURN);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(menu->IsOpen());

    menu->Popup(60, 60);
    EXPECT_EQ(menu->HoverOver(), 2) << "the highlight is kept between openings";
    Key(menu, VK_DOWN);
    Key(menu, VK_DOWN);
    EXPECT_EQ(menu->HoverOver(), 3) << "Down on the last item stays there";
    // Switched off and on again while the menu is open, so the state has to be read at each key
    // press.
    quit->SetEnabled(false);
    Key(menu, VK_SPACE);
    EXPECT_EQ(quits, 0) << "a disabled item does not run";
    quit->SetEnabled(true);
    Key(menu, VK_SPACE);
    EXPECT_EQ(quits, 1);
    // Running the item closed the menu, so it has to be opened again for Escape.
    menu->Popup(60, 60);
    Key(menu, VK_ESCAPE);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(PopupMenu, ActivatingAnotherWindowClosesTheWholeChain) {
    menu->Popup(60, 60);
    Move(menu, Middle(more));
    ASSERT_TRUE(more->IsOpen());
    ::SetForegroundWindow(form->WindowHandle());
    ::SetActiveWindow(form->WindowHandle());
    // The closing may depend on queued messages, so they are pumped for up to a second instead of
    // checking at once.
    EXPECT_TRUE(PumpUntil([&] { return !menu->IsOpen(); }, std::chrono::seconds(1)));
    EXPECT_FALSE(more->IsOpen());
}

TEST_F(PopupMenu, OpeningAnimationsEndAtTheFullSize) {
    for (auto kind : {FXAnimateSelection::Linear, FXAnimateSelection::Square, FXAnimateSelection::Opacity}) {
        menu->SetAnimationType(kind);
        menu->Popup(60, 60);
        // All three end values are awaited for every kind, so an animation that leaves the size or
        // the opacity unfinished runs into the timeout.
        ASSERT_TRUE(PumpUntil([&] {
            return menu->Window()->Height() == menu->MenuNormalHeight() &&
                   menu->Window()->Width() == menu->MenuNormalWidth() && menu->Window()->AlphaBlendValue() == 255;
        })) << "animation " << static_cast<int>(kind);
        menu->CloseMenu(false);
    }
}

TEST_F(PopupMenu, ThemeChangesReachTheMenuAndCustomColoursWin) {
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    // The menu has not been opened yet: its colours must follow the theme even without a window.
    EXPECT_EQ(menu->DrawColors().ForeGround(), ThemeManager->SystemColor->ForeGround());
    EXPECT_EQ(menu->Background(), ThemeManager->SystemColor->BackGroundInterior());
    // The dark colour is the one to set, because dark mode was forced above.
    menu->CustomColors().SetDarkForeGround(0x0000FF);
    menu->CustomColors().SetEnabled(true);
    // The custom colours are taken over by this update, so it must come after both settings.
    menu->UpdateTheme(true);
    EXPECT_EQ(menu->DrawColors().ForeGround(), 0x0000FF);
    menu->Popup(60, 60);
    Move(menu, Middle(more));
    ASSERT_TRUE(more->IsOpen());
    EXPECT_EQ(more->DrawColors().ForeGround(), 0x0000FF) << "a submenu shares its owner's colours";
}

TEST_F(PopupMenu, FreedWhileOpenTheMenuLeavesNoWindowBehind) {
    menu->Popup(60, 60);
    Move(menu, Middle(more));
    // The handles must be read before the delete, since `WindowOf` goes through the components.
    HWND root = WindowOf(menu), sub = WindowOf(more);
    delete menu;
    // Messages still queued for the two windows are handled now, when the menu no longer exists.
    Pump();
    EXPECT_FALSE(::IsWindow(root));
    EXPECT_FALSE(::IsWindow(sub));
}

TEST_F(PopupMenu, AFreedMenuLeavesNoControlPointingAtIt) {
    auto* card = new Card(form);
    card->SetBounds(10, 10, 100, 40);
    card->SetParent(form);
    auto* button = new orva::FXButton(form);
    button->SetBounds(10, 60, 100, 35);
    button->SetButtonKind(orva::FXButtonKind::Dropdown);
    button->SetParent(form);
    auto* glass = new orva::FXBlurMaterial(form);
    glass->SetBounds(10, 110, 100, 40);
    glass->SetParent(form);
    // The menu is now referred to in three ways: as a control's popup menu, as a button's
    // drop-down and as the glass's popup menu. None of these controls owns it, so its destructor's
    // effect has to reach each of them.
    card->SetPopupMenu(menu);
    button->SetDropDown(menu);
    glass->SetPopupMenu(menu);
    int dropDowns = 0;
    button->OnDropDown = [&](platform::Control*) { ++dropDowns; };
    delete menu;
    // Keeps the fixture from holding a dangling pointer.
    menu = nullptr;
    EXPECT_EQ(card->PopupMenu(), nullptr);
    EXPECT_EQ(button->DropDown(), nullptr);
    EXPECT_EQ(glass->PopupMenu(), nullptr);
    // Right-clicking and dropping down now open nothing, and touch no freed memory.
    ::SendMessageW(card->WindowHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(card->WindowHandle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    button->DispatchClick();
    EXPECT_EQ(dropDowns, 1) << "the event still runs";
    Pump();
}

TEST(PopupItems, ATreeOfItemsSurvivesTheComponentStream) {
    FXPopupMenu menu(nullptr);
    auto* a = AddItem(menu, L"Äpfel & more");
    a->SetShortcut(L"Ctrl+Ä");
    a->SetRadioItem(true);
    a->SetChecked(true);
    a->Image().Enabled = true;
    a->Image().SetSelectSegoe(std::wstring(1, wchar_t(0xE10A)));
    auto* b = AddItem(menu, L"Sub");
    b->SetEnabled(false);
    // An item inside an item, so that the stream has to nest more than one level.
    AddItem(*b, L"Deep")->SetIsDefault(true);
    std::string stream;
    menu.SaveToStream(stream);
    EXPECT_EQ(stream.substr(0, 4), "TPF0");

    FXPopupMenu copy(nullptr);
    // Loading must replace the list: the count below is 2, not 3.
    AddItem(copy, L"replaced");
    platform::ByteReader reader(stream);
    copy.LoadFromStream(reader);
    ASSERT_EQ(copy.GetMenuItemCount(), 2);
    auto* ca = copy.GetMenuItem(0);
    EXPECT_EQ(ca->Text(), L"Äpfel & more");
    EXPECT_EQ(ca->Shortcut(), L"Ctrl+Ä");
    EXPECT_TRUE(ca->RadioItem());
    EXPECT_TRUE(ca->Checked());
    EXPECT_TRUE(ca->Image().Enabled);
    EXPECT_EQ(ca->Image().SelectSegoe(), std::wstring(1, wchar_t(0xE10A)));
    EXPECT_EQ(ca->Owner(), &copy) << "items are created with the list's owner";
    auto* cb = copy.GetMenuItem(1);
    EXPECT_FALSE(cb->Enabled());
    ASSERT_EQ(cb->GetMenuItemCount(), 1);
    EXPECT_TRUE(cb->GetMenuItem(0)->IsDefault());
    // The index is right only if the item was also created with its new parent as owner, as a
    // loose item would answer -1.
    EXPECT_EQ(cb->GetMenuItem(0)->MenuIndex(), 0);

    struct Bad { std::string bytes; const char* why; };
    const std::string good = stream;
    // The third stream has a valid signature and a length of 11 followed by the 11 letters of a
    // class that is not the menu's. The explicit size 19 = 4 + 4 + 11 is needed because the text
    // contains zero bytes, at which the string would otherwise end.
    for (const Bad& bad : {Bad{"XXXX", "no signature"}, Bad{good.substr(0, good.size() / 2), "cut short"},
                           Bad{std::string("TPF0\x0b\0\0\0FXPopupItem", 19), "another class"}}) {
        platform::ByteReader in(bad.bytes);
        // A fresh target for each stream, so a load that failed halfway cannot influence the next
        // one.
        FXPopupMenu target(nullptr);
        EXPECT_THROW(target.LoadFromStream(in), platform::StreamError) << bad.why;
    }
}
