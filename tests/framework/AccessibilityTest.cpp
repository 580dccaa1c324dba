// What a screen reader finds on a form of framework controls: the tree it walks from the
// window (names, roles, states, values, actions, places), the actions it performs, the events
// it hears, and the colours of the high-contrast mode. A display is needed (Xvfb under Wine).
#include "UiTestSupport.h"
#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/Edit.h"
#include "framework/Forms.h"
#include "framework/Panels.h"
#include "framework/PopupMenu.h"
#include "framework/Progress.h"
#include "framework/RadioButton.h"
#include "framework/TextBox.h"
#include "platform/TitleBar.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AccessibleTree.h"

using namespace uitest;
using namespace a11ytest;

namespace {

// Puts one control of each kind on a shown form and holds the form's accessible object, from which
// the tests start. The tests depend on the names, on the starting states and on the order in which
// the controls are added, so a change here has to be checked against their tables.
class AccessibleForm : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        form = new orva::FXForm(nullptr);
        form->SetCaption(L"Setup");
        form->SetBounds(60, 60, 520, 360);
        next = Add<orva::FXButton>(form, 380, 280, 120, 35);
        next->SetText(L"Next");
        next->SetTabStop(true);
        next->OnClick = [this](platform::Control*) { ++nextClicks; };
        box = Add<orva::FXCheckBox>(form, 20, 20, 260, 30);
        box->SetText(L"Remove leftover program data");
        // Checked from the start, so the tree has to offer "Uncheck" as its action.
        box->SetChecked(true);
        radio = Add<orva::FXRadioButton>(form, 20, 60, 260, 30);
        radio->SetText(L"Install for me only");
        label = Add<orva::FXTextBox>(form, 20, 100, 260, 30);
        label->SetText(L"Welcome");
        progress = Add<orva::FXProgress>(form, 20, 140, 260, 20);
        progress->SetValue(40);
        edit = Add<orva::FXEdit>(form, 20, 170, 260, 35);
        // The hint and the text differ on purpose: the hint becomes the edit's accessible name and
        // the text its value.
        edit->SetTextHint(L"Install folder");
        edit->SetText(L"C:\\Apps\\Quill");
        group = Add<orva::FXPanel>(form, 300, 20, 200, 200);
        group->SetCaption(L"Options");
        // An icon-only button and a window-less picture on the panel; their owner names them.
        iconButton = Add<orva::FXButton>(group, 10, 40, 40, 40);
        // With no text, the accessible name below is the only name it can have.
        iconButton->SetText(L"");
        iconButton->SetAccessibleName(L"Settings");
        // Has to stay the second control on the panel: the event test expects it to be announced
        // as child 2.
        picture = Add<orva::FXBufferGraphicControl>(group, 60, 40, 64, 64);
        picture->SetAccessibleName(L"Logo");
        off = Add<orva::FXButton>(group, 10, 120, 120, 35);
        off->SetText(L"Unavailable");
        off->SetEnabled(false);
        hidden = Add<orva::FXButton>(group, 10, 160, 120, 35);
        hidden->SetText(L"Hidden");
        hidden->SetVisible(false);
        form->Show();
        // A fatal failure in SetUp skips the test's body but still runs TearDown, so the form is
        // deleted in that case too.
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
        // Asks the window itself, as a screen reader would, and not the form object. The reference
        // that comes back is kept in root.
        ASSERT_EQ(::AccessibleObjectFromWindow(form->WindowHandle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               reinterpret_cast<void**>(root.put())),
                  S_OK)
            << "the form's window did not answer WM_GETOBJECT with an accessible object";
    }
    void TearDown() override {
        // Released first, while the form and COM are both still there. Deleting the form then
        // takes the controls with it, as it owns them.
        root.reset();
        delete form;
        ::CoUninitialize();
    }
    template <typename T>
    T* Add(platform::WinControl* parent, int x, int y, int w, int h) {
        // The form is the owner even of controls that sit on the panel; the parent decides where
        // they are shown and what their bounds are measured from.
        auto* c = new T(form);
        c->SetBounds(x, y, w, h);
        c->SetParent(parent);
        return c;
    }
    // Searches from the form's object down, into the panel as well. The result is empty when no
    // object has that name, so tests check it before use.
    Com<IAccessible> Find(const std::wstring& name) { return Com<IAccessible>(FindByName(root.get(), name)); }

    // Declared first, so it exists before the form is created and is destroyed after TearDown has
    // deleted it.
    platform::Application app;
    orva::FXForm* form = nullptr;
    orva::FXButton *next = nullptr, *iconButton = nullptr, *off = nullptr, *hidden = nullptr;
    orva::FXCheckBox* box = nullptr;
    orva::FXRadioButton* radio = nullptr;
    orva::FXTextBox* label = nullptr;
    orva::FXProgress* progress = nullptr;
    orva::FXEdit* edit = nullptr;
    orva::FXPanel* group = nullptr;
    orva::FXBufferGraphicControl* picture = nullptr;
    Com<IAccessible> root;
    int nextClicks = 0;
};

} // namespace

TEST_F(AccessibleForm, TheFormIsADialogNamedByItsCaptionWithItsControlsAsChildren) {
    EXPECT_EQ(RoleOf(root.get()), ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(NameOf(root.get()), L"Setup");
    long count = 0;
    ASSERT_EQ(root->get_accChildCount(&count), S_OK);
    // Compared with the form's own count and not a literal, so that a control added to the fixture
    // does not break the test.
    EXPECT_EQ(count, form->ControlCount());
    Com<IDispatch> parent;
    Com<IAccessible> panel = Find(L"Options");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->get_accParent(parent.put()), S_OK);
    Com<IAccessible> parentAccessible;
    // The parent comes back as a plain IDispatch and has to be asked for IAccessible before its
    // name can be read.
    ASSERT_EQ(parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(parentAccessible.put())), S_OK);
    EXPECT_EQ(NameOf(parentAccessible.get()), L"Setup") << "the panel's parent is the form";
}

TEST_F(AccessibleForm, EachControlTellsItsRoleStateValueAndAction) {
    struct Case {
        const wchar_t* name;
        long role;
        // Two masks: all bits of the first must be set and all bits of the second clear. A bit in
        // neither is left unchecked, and a mask of 0 demands nothing.
        long statesOn, statesOff;
        const wchar_t* value;
        const wchar_t* action;
    } cases[] = {
        {L"Next", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE, L"",
         L"Press"},
        {L"Remove leftover program data", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED, 0, L"", L"Uncheck"},
        {L"Install for me only", ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED, L"", L"Check"},
        {L"Welcome", ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY, 0, L"", L""},
        {L"Install folder", ROLE_SYSTEM_TEXT, 0, STATE_SYSTEM_READONLY | STATE_SYSTEM_PROTECTED, L"C:\\Apps\\Quill", L""},
        {L"Options", ROLE_SYSTEM_GROUPING, 0, 0, L"", L""},
        {L"Settings", ROLE_SYSTEM_PUSHBUTTON, 0, 0, L"", L"Press"},
        {L"Logo", ROLE_SYSTEM_GRAPHIC, 0, STATE_SYSTEM_FOCUSABLE, L"", L""},
        {L"Unavailable", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, 0, L"", L"Press"},
        {L"Hidden", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_INVISIBLE, 0, L"", L"Press"},
    };
    for (const auto& c : cases) {
        // Narrows the name one character at a time for the failure message, which works because
        // the names in the table are plain ASCII.
        SCOPED_TRACE(testing::Message() << "control named \"" << std::string(c.name, c.name + wcslen(c.name)) << "\"");
        // The hidden button is looked up like the others: it stays in the tree and is marked
        // invisible, not left out.
        Com<IAccessible> a = Find(c.name);
        ASSERT_TRUE(a) << "not in the accessible tree";
        EXPECT_EQ(RoleOf(a.get()), c.role);
        const long state = StateOf(a.get());
        EXPECT_EQ(state & c.statesOn, c.statesOn) << "state " << std::hex << state;
        EXPECT_EQ(state & c.statesOff, 0) << "state " << std::hex << state;
        EXPECT_EQ(ValueOf(a.get()), c.value);
        EXPECT_EQ(ActionOf(a.get()), c.action);
    }
    // The progress bar has no text: it is found by its role and read by its value.
    bool foundProgress = false;
    for (IAccessible* child : ChildrenOf(root.get())) {
        if (RoleOf(child) == ROLE_SYSTEM_PROGRESSBAR) {
            foundProgress = true;
            EXPECT_EQ(ValueOf(child), L"40%");
        }
        // ChildrenOf hands over a reference for each child, so all of them are released, not just
        // the one that matched. The loop has no fatal assertion, since leaving early would leak
        // the rest.
        child->Release();
    }
    EXPECT_TRUE(foundProgress);
}

TEST_F(AccessibleForm, FocusAndLocationFollowTheControls) {
    next->SetFocus();
    // Lets pending messages be handled before the focus is read back.
    Pump();
    Com<IAccessible> a = Find(L"Next");
    ASSERT_TRUE(a);
    EXPECT_NE(StateOf(a.get()) & STATE_SYSTEM_FOCUSED, 0);
    VARIANT focus;
    ::VariantInit(&focus);
    ASSERT_EQ(root->get_accFocus(&focus), S_OK);
    ASSERT_EQ(focus.vt, VT_DISPATCH);
    Com<IAccessible> focused;
    // Takes its own reference before VariantClear drops the one held by the variant.
    focus.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(focused.put()));
    ::VariantClear(&focus);
    ASSERT_TRUE(focused);
    EXPECT_EQ(NameOf(focused.get()), L"Next");

    // Places on the screen, for a windowed and a window-less control; a hit test in the middle finds each.
    for (platform::Control* c : {static_cast<platform::Control*>(next), static_cast<platform::Control*>(picture)}) {
        // Follows the naming rule of the tree: the explicit accessible name where there is one,
        // otherwise the text. The picture is found as "Logo", the button as "Next".
        Com<IAccessible> o = Find(c->AccessibleName().empty() ? c->Text() : c->AccessibleName());
        ASSERT_TRUE(o);
        long x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(o->accLocation(&x, &y, &w, &h, Self()), S_OK);
        // Left and Top are measured from the parent's client area, so the parent's origin on the
        // screen is added. The picture has no window of its own to ask, so the parent's is used
        // for both. It should lie 60 to the right of the panel's origin and 40 below it.
        POINT origin{0, 0};
        ::ClientToScreen(c->Parent()->Handle(), &origin);
        EXPECT_EQ(x, origin.x + c->Left());
        EXPECT_EQ(y, origin.y + c->Top());
        EXPECT_EQ(w, c->Width());
        EXPECT_EQ(h, c->Height());
        VARIANT hit;
        ::VariantInit(&hit);
        Com<IAccessible> panel = Find(L"Options");
        // The hit test is put to the object of the control's direct parent: the form for the
        // button, the panel for the picture.
        IAccessible* container = c->Parent() == form ? root.get() : panel.get();
        ASSERT_EQ(container->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
        ASSERT_EQ(hit.vt, VT_DISPATCH);
        Com<IAccessible> hitObject;
        hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(hitObject.put()));
        ::VariantClear(&hit);
        EXPECT_EQ(NameOf(hitObject.get()), NameOf(o.get()));
    }
}

TEST_F(AccessibleForm, DefaultActionsPressCheckAndRefuseWhereTheUserCouldNot) {
    Com<IAccessible> button = Find(L"Next");
    ASSERT_EQ(button->accDoDefaultAction(Self()), S_OK);
    // Read without pumping messages: the click has happened by the time the action returns.
    EXPECT_EQ(nextClicks, 1) << "Press clicks the button";

    Com<IAccessible> check = Find(L"Remove leftover program data");
    ASSERT_EQ(check->accDoDefaultAction(Self()), S_OK);
    EXPECT_FALSE(box->Checked());
    // The same object is asked again, so it has to read the control's present state and not one
    // kept from when it was found.
    EXPECT_EQ(ActionOf(check.get()), L"Check");
    EXPECT_EQ(StateOf(check.get()) & STATE_SYSTEM_CHECKED, 0);

    Com<IAccessible> option = Find(L"Install for me only");
    ASSERT_EQ(option->accDoDefaultAction(Self()), S_OK);
    EXPECT_TRUE(radio->Checked());

    int offClicks = 0;
    // Both buttons report "Press" as their action, so a refusal can only be told from the result
    // and from this shared count staying at 0.
    off->OnClick = [&](platform::Control*) { ++offClicks; };
    hidden->OnClick = [&](platform::Control*) { ++offClicks; };
    EXPECT_NE(Find(L"Unavailable")->accDoDefaultAction(Self()), S_OK);
    EXPECT_NE(Find(L"Hidden")->accDoDefaultAction(Self()), S_OK);
    EXPECT_EQ(offClicks, 0) << "an unavailable or hidden button cannot be pressed";
    // A text has no action at all, which is a different answer from an action that is refused now.
    EXPECT_EQ(Find(L"Welcome")->accDoDefaultAction(Self()), DISP_E_MEMBERNOTFOUND);

    Com<IAccessible> folder = Find(L"Install folder");
    // COM strings are allocated with their length in front, so a plain literal will not do. The
    // caller keeps ownership and frees it after the call.
    BSTR typed = ::SysAllocString(L"D:\\Tools");
    EXPECT_EQ(folder->put_accValue(Self(), typed), S_OK);
    ::SysFreeString(typed);
    EXPECT_EQ(edit->Text(), L"D:\\Tools");
}

TEST_F(AccessibleForm, AnObjectKeptAfterItsControlDiedAnswersDisconnected) {
    Com<IAccessible> button = Find(L"Next");
    // The client's reference keeps the accessible object alive but not the control. From here on
    // it has to answer with an error and not reach for the button.
    delete next;
    next = nullptr;
    EXPECT_EQ(button->accDoDefaultAction(Self()), CO_E_OBJNOTCONNECTED);
    BSTR name = nullptr;
    EXPECT_EQ(button->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
    // The output must stay null on failure, or a client might free or read a string that was never
    // made.
    EXPECT_EQ(name, nullptr);
}

TEST_F(AccessibleForm, TheTitleBarsButtonsAreNamedPushButtonsWhereTheyAreDrawn) {
    // Reads the tree from the window handle. The nodes refer to their children by index into
    // Nodes(), so the pointers and indices below hold as long as this object does.
    Tree tree(form->WindowHandle());
    const Node* bar = tree.FindRole(ROLE_SYSTEM_TITLEBAR);
    ASSERT_NE(bar, nullptr) << "the form's own title bar";
    EXPECT_EQ(bar->Name, L"Setup");
    std::vector<std::wstring> names;
    for (size_t i : bar->Children) names.push_back(tree.Nodes()[i].Name);
    // The order counts as well: it is the order in which a reader steps through the buttons.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Minimize", L"Maximize", L"Close"}));
    const Node* minimize = tree.FindCaptionButton(L"Minimize");
    ASSERT_NE(minimize, nullptr);
    EXPECT_EQ(minimize->Role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(minimize->Action, L"Press");
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(minimize->Object->accLocation(&x, &y, &w, &h, Self()), S_OK);
    const RECT drawn = form->TitleBarControl()->ButtonRect(platform::CaptionButton::Minimize);
    // ButtonRect is measured inside the title bar, so it is moved to screen coordinates before it
    // is compared with the accessible place.
    const POINT origin = form->TitleBarControl()->ClientToScreen(POINT{drawn.left, drawn.top});
    EXPECT_EQ(x, origin.x);
    EXPECT_EQ(y, origin.y);
    EXPECT_EQ(w, drawn.right - drawn.left);
    ASSERT_TRUE(minimize->DoDefaultAction());
    // Handles the messages that the press may have left before the window's state is checked.
    Pump();
    EXPECT_TRUE(::IsIconic(form->WindowHandle())) << "Press minimises the window";
}

TEST_F(AccessibleForm, PopupMenuItemsAreMenuItemsAsDrawnAndRunByTheirDefaultAction) {
    auto* menu = new orva::FXPopupMenu(form);
    menu->SetAnimationType(orva::FXAnimateSelection::Instant);
    menu->SetFlatMenu(true);
    // Keeps the menu open when the check item is run, because later steps still use its items.
    menu->SetCloseOnCheck(false);
    // Menus and items are both containers, so one helper fills the menu and the submenu. The item
    // is owned by its container and returned for further settings.
    auto add = [](orva::FXPopupContainer& parent, const std::wstring& text) {
        auto* item = new orva::FXPopupItem(&parent);
        item->SetText(text);
        parent.Items().Add(item);
        return item;
    };
    int opened = 0;
    add(*menu, L"Open")->OnClick = [&](orva::FXPopupContainer*) { ++opened; };
    // A single dash makes a separator. In the tree it has an empty name and the role of a
    // separator, and the dash is not read out.
    add(*menu, L"-");
    auto* wrap = add(*menu, L"Word wrap");
    wrap->SetAutoCheck(true);
    wrap->SetChecked(true);
    add(*menu, L"Print")->SetEnabled(false);
    auto* more = add(*menu, L"More");
    // The sub-item is what turns "More" into an item with a popup and changes its action from
    // "Execute" to "Open".
    add(*more, L"Details");
    menu->Popup(form->Left() + 40, form->Top() + 60);
    Pump();
    ASSERT_TRUE(menu->IsOpen());
    Com<IAccessible> window(WindowObject(menu->Window()->WindowHandle()));
    ASSERT_TRUE(window);
    EXPECT_EQ(RoleOf(window.get()), ROLE_SYSTEM_MENUPOPUP);

    struct Case {
        const wchar_t* name;
        long role;
        long statesOn, statesOff;
        const wchar_t* action;
    } cases[] = {
        {L"Open", ROLE_SYSTEM_MENUITEM, 0, STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED, L"Execute"},
        {L"", ROLE_SYSTEM_SEPARATOR, 0, 0, L""},
        {L"Word wrap", ROLE_SYSTEM_MENUITEM, STATE_SYSTEM_CHECKED, STATE_SYSTEM_UNAVAILABLE, L"Execute"},
        {L"Print", ROLE_SYSTEM_MENUITEM, STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_CHECKED, L"Execute"},
        {L"More", ROLE_SYSTEM_MENUITEM, STATE_SYSTEM_HASPOPUP, STATE_SYSTEM_CHECKED, L"Open"},
    };
    // The order is that of the table and of the add calls above. The references are ours and are
    // released at the end.
    std::vector<IAccessible*> items = ChildrenOf(window.get());
    // Fatal, because the loop uses the same index for both lists.
    ASSERT_EQ(items.size(), std::size(cases)) << "one child per item, separators too";
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "item " << i);
        EXPECT_EQ(NameOf(items[i]), c.name);
        EXPECT_EQ(RoleOf(items[i]), c.role);
        const long state = StateOf(items[i]);
        EXPECT_EQ(state & c.statesOn, c.statesOn) << "state " << std::hex << state;
        EXPECT_EQ(state & c.statesOff, 0) << "state " << std::hex << state;
        EXPECT_EQ(ActionOf(items[i]), c.action);
    }
    // Each item lies where it is drawn: a hit test in its middle finds it.
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(items[2]->accLocation(&x, &y, &w, &h, Self()), S_OK);
    // The item's bounds are measured inside the menu's window, so its client origin on the screen
    // is the offset.
    const POINT origin = menu->Window()->ClientToScreen(POINT{0, 0});
    EXPECT_EQ(x, origin.x + wrap->Bounds().left);
    EXPECT_EQ(y, origin.y + wrap->Bounds().top);
    VARIANT hit;
    ::VariantInit(&hit);
    ASSERT_EQ(window->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
    Com<IAccessible> hitItem(ObjectOf(window.get(), hit));
    ASSERT_TRUE(hitItem);
    EXPECT_EQ(NameOf(hitItem.get()), L"Word wrap");

    // The default actions: a check item flips (the menu stays open: CloseOnCheck is off), a
    // disabled item and a separator refuse, a submenu opens, a plain item runs and closes the menu.
    EXPECT_EQ(items[2]->accDoDefaultAction(Self()), S_OK);
    EXPECT_FALSE(wrap->Checked());
    EXPECT_EQ(StateOf(items[2]) & STATE_SYSTEM_CHECKED, 0);
    // The item still names "Execute" as its action although it is disabled; the refusal comes when
    // it is performed.
    EXPECT_NE(items[3]->accDoDefaultAction(Self()), S_OK);
    EXPECT_EQ(items[1]->accDoDefaultAction(Self()), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(items[4]->accDoDefaultAction(Self()), S_OK);
    Pump();
    EXPECT_TRUE(more->IsOpen()) << "Open on an item with sub-items opens its submenu";
    // Left for last, because a plain item closes the menu and the other items need it open.
    EXPECT_EQ(items[0]->accDoDefaultAction(Self()), S_OK);
    Pump();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(menu->IsOpen());
    for (IAccessible* item : items) item->Release();
}

namespace {
struct HeardEvent {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};
// A hook callback gets no user data, so the running test's list is reached through this pointer.
// It is null while no test listens.
std::vector<HeardEvent>* heard = nullptr;
void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (heard) heard->push_back(HeardEvent{event, hwnd, object, child});
}
// Requires the client object, so an event that Windows raises for the window itself does not count
// as the control's own announcement.
bool Heard(const std::vector<HeardEvent>& events, DWORD event, HWND hwnd, LONG child) {
    for (const auto& e : events)
        if (e.event == event && e.hwnd == hwnd && e.object == OBJID_CLIENT && e.child == child) return true;
    return false;
}
} // namespace

TEST_F(AccessibleForm, ChangesRaiseTheWinEventsAReaderListensFor) {
    std::vector<HeardEvent> events;
    // Set before the hook, so that the first event already has a place to go.
    heard = &events;
    // Out of context means that the events arrive through this thread's message loop, not at the
    // moment of the change. The range takes in all events and the process id limits them to this
    // program.
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Listen, ::GetCurrentProcessId(), 0,
                                           WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    // Each of these changes something from what the fixture set, for instance 40 to 80, so that
    // there is a real change to announce.
    box->SetChecked(false);
    progress->SetValue(80);
    edit->SetText(L"E:\\");
    next->SetFocus();
    picture->SetVisible(false);
    // Delivers the queued events; it has to come before the hook is removed.
    Pump();
    ::UnhookWinEvent(hook);
    // The list is local to this test, so the pointer may not outlast it.
    heard = nullptr;
    // The picture is the second child of the panel: it is announced as child 2 of the panel's window.
    EXPECT_TRUE(Heard(events, EVENT_OBJECT_STATECHANGE, box->Handle(), CHILDID_SELF));
    EXPECT_TRUE(Heard(events, EVENT_OBJECT_VALUECHANGE, progress->Handle(), CHILDID_SELF));
    EXPECT_TRUE(Heard(events, EVENT_OBJECT_VALUECHANGE, edit->Handle(), CHILDID_SELF));
    EXPECT_TRUE(Heard(events, EVENT_OBJECT_FOCUS, next->Handle(), CHILDID_SELF));
    // A picture without a window cannot send an event of its own, so the panel's window and a
    // child number stand for it. The number counts from 1 and depends on the order of creation.
    EXPECT_TRUE(Heard(events, EVENT_OBJECT_HIDE, group->Handle(), 2));
}

namespace {
// The high-contrast mode on for one test and off again. Wine keeps the system's flag off
// whatever is set, so the test build's override stands in for it.
class HighContrastScope {
public:
    // Tied to the scope so that the mode is taken back even when a fatal assertion leaves the test
    // early.
    HighContrastScope() { Set(L"1"); }
    ~HighContrastScope() { Set(nullptr); }

private:
    // A null value removes the variable, which is not the same as setting it to empty text.
    static void Set(const wchar_t* value) {
        ::SetEnvironmentVariableW(L"TAV_TEST_HIGH_CONTRAST", value);
        // The theme manager has to be told to read its settings again, so this comes after the
        // variable has changed.
        orva::ThemeManager->UpdateSettings();
    }
};
} // namespace

TEST(HighContrast, ControlsDrawWithTheSystemsContrastColours) {
    platform::Application app;
    {
        // The inner block ends the mode before the last checks, which look at the theme after it.
        HighContrastScope contrast;
        ASSERT_TRUE(orva::IsHighContrastActive()) << "the system did not take the high-contrast flag";
        const auto sys = [](int index) { return static_cast<orva::TColor>(::GetSysColor(index)); };
        EXPECT_TRUE(orva::ThemeManager->HighContrast());
        EXPECT_EQ(orva::ThemeManager->SystemColor->BackGround(), sys(COLOR_WINDOW));
        EXPECT_EQ(orva::ThemeManager->SystemColor->ForeGround(), sys(COLOR_WINDOWTEXT));
        EXPECT_EQ(orva::ThemeManager->AccentColor(), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(orva::ThemeManager->DisabledTextColor(), sys(COLOR_GRAYTEXT));

        // Created while the mode is on. The form owns the text box, which is therefore not deleted
        // here.
        orva::FXForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        auto* text = new orva::FXTextBox(&form);
        text->SetBounds(0, 0, 200, 40);
        text->SetParent(&form);
        text->UpdateTheme(false);
        EXPECT_EQ(form.Color(), sys(COLOR_WINDOW)) << "the form's background";
        EXPECT_EQ(text->Color(), sys(COLOR_WINDOW)) << "the text box's background";
    }
    EXPECT_FALSE(orva::ThemeManager->HighContrast()) << "turning the mode off brings the theme back";
    // The machine may use a light or a dark theme, so the expected background is chosen by the
    // theme in force and not fixed.
    EXPECT_EQ(orva::ThemeManager->SystemColor->BackGround(),
              orva::ThemeManager->DarkTheme() ? orva::FXCompleteColorSets().DarkBackGround()
                                              : orva::FXCompleteColorSets().LightBackGround());
}

TEST(HighContrast, AnEditBoxIsEdgedInTheTextColour) {
    platform::Application app;
    // Near the text colour: the edge is drawn smoothed.
    const auto edgeNearText = [] {
        orva::FXForm form(nullptr);
        form.SetBounds(40, 40, 400, 160);
        auto* edit = new orva::FXEdit(&form);
        edit->SetBounds(20, 40, 300, 35);
        edit->SetParent(&form);
        form.Show();
        Pump();
        edit->Invalidate();
        const orva::TColor text = orva::ThemeManager->SystemColor->ForeGround();
        // Starts at the largest possible distance, three channels of 255 each, so the first pixel
        // replaces it unless it is as far away as can be.
        int best = 255 * 3;
        // Looks across the first four columns at half height, away from the corners, and keeps the
        // closest match, so the edge may lie in any of them.
        for (int x = 0; x < 4; ++x) {
            const orva::TColor p = edit->BufferBitmap().PixelColor(x, edit->Height() / 2);
            best = std::min(best, std::abs(Red(p) - Red(text)) + std::abs(Green(p) - Green(text)) +
                                      std::abs(Blue(p) - Blue(text)));
        }
        // The limit is on the sum of the channels: 30 off in each makes 90 and passes, 32 in each
        // makes 96 and does not.
        return best < 96;
    };
    // Has to come before the scope below. It shows that the measure can fail, without which the
    // second result would prove little.
    EXPECT_FALSE(edgeNearText()) << "the theme's faint edge";
    HighContrastScope contrast;
    EXPECT_TRUE(edgeNearText()) << "without an edge the box vanishes into the window";
}
