/*
 * Answers WM_GETOBJECT with a COM object over a control and raises the matching accessibility
 * events. Each query checks that the control still lives, turns the child id into a control or a
 * drawn item, and then asks that control for a fresh description, so nothing about it is cached
 * here. Parents, children and hit results are handed out as new objects, each owned by the reader
 * through its reference count. Child ids follow the order of the control list or of the drawn
 * items, and events for window-less controls number them by the same list.
 */
#include "platform/Accessible.h"

// The interface ids are defined here: the import library's copy of IID_IAccessible made
// LresultFromObject answer E_NOINTERFACE under Wine.
#include <initguid.h>
#include <oleacc.h>

#include <atomic>
#include <vector>

#include "platform/Control.h"
#include "platform/WinControl.h"

namespace platform {

namespace {

// The COM object over one control, or over one item drawn inside it. It holds the control
// through its life token only, so a reader that keeps it after the control is gone gets
// "disconnected" instead of a dangling call.
class ControlAccessible final : public IAccessible {
public:
    // Takes the life token from the control, which must therefore be alive at this point. An item
    // of -1 means the control as a whole.
    explicit ControlAccessible(Control& control, int item = -1)
        : control_(&control), token_(control.LifeToken()), item_(item) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer serves
        // all three ids.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone by the time it is returned.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: readers call the interface directly; no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return Text(child, name, [](const AccessibleDescription& d) { return d.Name; });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Text(child, value, [](const AccessibleDescription& d) { return d.Value; });
    }
    // The text is empty for every child, yet it still goes through Text so that a bad child id or
    // a dead control gives its proper error instead of S_FALSE.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return Text(child, text, [](const AccessibleDescription&) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return NoText(help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (topic) *topic = 0;
        return NoText(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override { return NoText(keys); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    // No selection is reported: a live object answers S_FALSE with an empty variant.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        ::VariantInit(selection);
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Text(child, action, [](const AccessibleDescription& d) { return d.DefaultAction; });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    // What a child id names: a control, or an item drawn in it (Item >= 0).
    struct Ref {
        Control* Owner = nullptr;
        int Item = -1;
        explicit operator bool() const { return Owner != nullptr; }
    };

    // Private, so that the object can live only on the heap and end only through Release.
    ~ControlAccessible() = default;
    bool Alive() const noexcept {
        // The token is tested first, since control_ may not be touched once the control is gone.
        // An item also dies when the list shrinks: item 4 is gone as soon as only 4 items (0 to 3)
        // remain.
        return token_.Alive() && (item_ < 0 || item_ < control_->AccessibleItemCount());
    }
    // Null for a control without a window of its own, which has no child list; callers must test
    // for it or have checked ChildCount first.
    const std::vector<Control*>* Children() const {
        auto* w = dynamic_cast<WinControl*>(control_);
        return w ? &w->Controls() : nullptr;
    }
    // Drawn items take the place of child controls.
    int ItemCount() const { return item_ < 0 ? control_->AccessibleItemCount() : 0; }
    long ChildCount() const {
        if (item_ >= 0) return 0;
        if (const int items = ItemCount()) return items;
        const auto* children = Children();
        return children ? static_cast<long>(children->size()) : 0;
    }
    // The object of child `id` (1..ChildCount()).
    ControlAccessible* ChildObject(long id) const {
        // Child ids start at 1 and indexes at 0, so id 3 is item 2 or the third child control. The
        // id is not checked here; callers must have kept it within 1..ChildCount(). The new object
        // carries one reference, which passes to the caller.
        if (ItemCount() > 0) return new ControlAccessible(*control_, static_cast<int>(id - 1));
        return new ControlAccessible(*(*Children())[static_cast<size_t>(id - 1)]);
    }
    // What a child id names: CHILDID_SELF this object, 1..n its children.
    Ref Target(const VARIANT& child) const {
        // An empty Ref stands for both a dead object and a bad id; Failure then tells them apart.
        // Ids in any variant type but VT_I4 are refused.
        if (!Alive() || child.vt != VT_I4) return {};
        if (child.lVal == CHILDID_SELF) return {control_, item_};
        if (child.lVal < 1 || child.lVal > ChildCount()) return {};
        if (ItemCount() > 0) return {control_, static_cast<int>(child.lVal - 1)};
        return {(*Children())[static_cast<size_t>(child.lVal - 1)], -1};
    }
    static AccessibleDescription Describe(const Ref& r) {
        if (r.Item < 0) return r.Owner->DescribeForAccessibility();
        AccessibleDescription d = r.Owner->DescribeAccessibleItem(r.Item);
        // An item is described apart from its owner's visibility, so a hidden owner has to mark
        // its items invisible here.
        if (!r.Owner->Showing()) d.State |= STATE_SYSTEM_INVISIBLE;
        return d;
    }
    HRESULT Failure() const { return Alive() ? E_INVALIDARG : CO_E_OBJNOTCONNECTED; }
    // Shared path of the text properties: `field` picks one member of the description. The output
    // is set to null before anything can fail, so a caller never sees a stale pointer; the string
    // returned is the caller's to free.
    template <typename Field>
    HRESULT Text(const VARIANT& child, BSTR* out, Field field) {
        if (!out) return E_POINTER;
        *out = nullptr;
        const Ref r = Target(child);
        if (!r) return Failure();
        const std::wstring text = field(Describe(r));
        // Empty text means the property is absent: S_FALSE and a null string, not an empty one.
        if (text.empty()) return S_FALSE;
        *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT NoText(BSTR* out) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        return Alive() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    // A child as a VARIANT: its own object (so a reader can walk below it).
    static void ChildVariant(ControlAccessible* object, VARIANT* out) {
        ::VariantInit(out);
        out->vt = VT_DISPATCH;
        // Hands over the reference the object was created with, so there is no AddRef; clearing
        // the variant releases it.
        out->pdispVal = object;
    }

    // Valid only while token_ is alive; call Alive() or Target() before using it.
    Control* control_;
    base::LiveToken token_;
    int item_;
    // Starts at 1 for whoever created the object, who must pass that reference on or release it.
    std::atomic<ULONG> refs_{1};
};

HRESULT ControlAccessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // The parent of a drawn item is the object of the same control, without an item.
    if (item_ >= 0) {
        *parent = new ControlAccessible(*control_);
        return S_OK;
    }
    if (Control* p = control_->Parent()) {
        *parent = new ControlAccessible(*p);
        return S_OK;
    }
    // A top-level window: its parent is the system's object of the window frame.
    auto* w = dynamic_cast<WinControl*>(control_);
    if (!w || !w->WindowHandle()) return S_FALSE;
    return ::AccessibleObjectFromWindow(w->WindowHandle(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(parent));
}

HRESULT ControlAccessible::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    *count = ChildCount();
    return S_OK;
}

HRESULT ControlAccessible::get_accChild(VARIANT child, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Target(child)) return Failure();
    // Target accepts CHILDID_SELF, so it has to be turned away here: ChildObject would compute
    // index -1 from it.
    if (child.lVal == CHILDID_SELF) return E_INVALIDARG;
    *out = ChildObject(child.lVal);
    return S_OK;
}

HRESULT ControlAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    const Ref r = Target(child);
    if (!r) return Failure();
    role->vt = VT_I4;
    role->lVal = Describe(r).Role;
    return S_OK;
}

HRESULT ControlAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    ::VariantInit(state);
    const Ref r = Target(child);
    if (!r) return Failure();
    state->vt = VT_I4;
    state->lVal = Describe(r).State;
    return S_OK;
}

HRESULT ControlAccessible::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    ::VariantInit(focus);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    auto* self = dynamic_cast<WinControl*>(control_);
    if (!self || item_ >= 0) return S_FALSE;
    if (self->Focused()) {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    // Looks one level down only. Focus deeper inside a child window yields that child, whose own
    // object can be asked in turn. Children without a window cannot hold the system focus and are
    // skipped.
    for (Control* c : self->Controls()) {
        auto* w = dynamic_cast<WinControl*>(c);
        if (!w || !w->WindowHandle()) continue;
        const HWND f = ::GetFocus();
        if (f && (f == w->WindowHandle() || ::IsChild(w->WindowHandle(), f))) {
            ChildVariant(new ControlAccessible(*c), focus);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT ControlAccessible::accSelect(long flags, VARIANT child) {
    const Ref r = Target(child);
    if (!r) return Failure();
    auto* w = dynamic_cast<WinControl*>(r.Owner);
    // Only the plain take-focus flag is accepted; combined with another selection flag it fails
    // the comparison. Drawn items and controls without a window cannot take focus.
    if (flags != SELFLAG_TAKEFOCUS || !w || r.Item >= 0 || !w->CanFocus()) return E_INVALIDARG;
    w->SetFocus();
    return S_OK;
}

HRESULT ControlAccessible::accLocation(long* x, long* y, long* w, long* h, VARIANT child) {
    if (!x || !y || !w || !h) return E_POINTER;
    *x = *y = *w = *h = 0;
    const Ref r = Target(child);
    if (!r) return Failure();
    Control* c = r.Owner;
    // A form's client area: its children are placed in it, and that is what this object covers.
    const POINT origin = c->ClientToScreen(POINT{0, 0});
    // All three rectangles are relative to the client origin. With the origin at (100, 50), an
    // item spanning 10 to 60 across is reported at x = 110 with a width of 50.
    const RECT client = r.Item >= 0   ? c->AccessibleItemBounds(r.Item)
                        : c->IsWindowed() ? c->ClientRect()
                                          : RECT{0, 0, c->Width(), c->Height()};
    *x = origin.x + client.left;
    *y = origin.y + client.top;
    *w = client.right - client.left;
    *h = client.bottom - client.top;
    return S_OK;
}

HRESULT ControlAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    ::VariantInit(end);
    if (!Target(start)) return Failure();
    const long count = ChildCount();
    long id = 0;
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        if (start.lVal != CHILDID_SELF) return E_INVALIDARG;
        // With no children the ids become 1 or 0, and the range check below turns both into
        // S_FALSE.
        id = direction == NAVDIR_FIRSTCHILD ? 1 : count;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
        // Siblings of this object itself are its parent's business.
        if (start.lVal == CHILDID_SELF) return S_FALSE;
        id = start.lVal + (direction == NAVDIR_NEXT ? 1 : -1);
    } else {
        return E_NOTIMPL;
    }
    // Stepping off either end is no error: with 3 children, next from 3 gives 4 and previous from
    // 1 gives 0. The check also guards ChildObject, which does none itself.
    if (id < 1 || id > count) return S_FALSE;
    ChildVariant(ChildObject(id), end);
    return S_OK;
}

HRESULT ControlAccessible::accHitTest(long x, long y, VARIANT* hit) {
    if (!hit) return E_POINTER;
    ::VariantInit(hit);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    const POINT p = control_->ScreenToClient(POINT{x, y});
    // Right and bottom edges are excluded, so a point on the border of two adjoining rectangles
    // belongs to one of them only.
    const auto inside = [&p](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
    if (item_ >= 0) {
        if (!inside(control_->AccessibleItemBounds(item_))) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    if (p.x < 0 || p.y < 0 || p.x >= control_->Width() || p.y >= control_->Height()) return S_FALSE;
    // Runs from the last item back, so the later one wins where items overlap. Item i has child id
    // i + 1.
    for (int i = ItemCount() - 1; i >= 0; --i) {
        if (inside(control_->AccessibleItemBounds(i))) {
            ChildVariant(ChildObject(i + 1), hit);
            return S_OK;
        }
    }
    // Drawn items replace child controls, so when there are items a point between them falls
    // through to the control itself.
    if (const auto* children = ItemCount() > 0 ? nullptr : Children()) {
        // The topmost visible child under the point: the last in the list.
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            Control* c = *it;
            const RECT r = c->BoundsRect();
            if (c->Visible() && inside(r)) {
                ChildVariant(new ControlAccessible(*c), hit);
                return S_OK;
            }
        }
    }
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT ControlAccessible::accDoDefaultAction(VARIANT child) {
    const Ref r = Target(child);
    if (!r) return Failure();
    if (Describe(r).DefaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
    // Nothing touches the control after this call; keep it so, since an action may end in the
    // control being destroyed.
    const bool done = r.Item >= 0 ? r.Owner->DoAccessibleItemAction(r.Item) : r.Owner->DoAccessibleDefaultAction();
    return done ? S_OK : E_FAIL;
}

HRESULT ControlAccessible::put_accValue(VARIANT child, BSTR value) {
    const Ref r = Target(child);
    if (!r) return Failure();
    if (r.Item >= 0) return E_NOTIMPL;
    // A null BSTR counts as empty text. The length comes from the BSTR, so embedded zero
    // characters survive.
    const std::wstring text = value ? std::wstring(value, ::SysStringLen(value)) : std::wstring();
    return r.Owner->SetAccessibleValue(text) ? S_OK : E_NOTIMPL;
}

} // namespace

bool AnswerGetObject(WinControl& control, WPARAM wp, LPARAM lp, LRESULT& result) {
    // The object id arrives as a 32-bit value, sign-extended or not.
    if (static_cast<DWORD>(lp) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    auto* object = new ControlAccessible(control);
    result = ::LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
    // Drops the creator's reference; LresultFromObject holds its own for the reader, and if it
    // failed this frees the object.
    object->Release();
    return true;
}

void RaiseAccessibleEvent(const Control& control, DWORD event) {
    // While controls are being loaded or torn down their events would send readers to half-built
    // or vanishing objects.
    if (control.IsLoading() || control.IsDestroying()) return;
    if (auto* w = dynamic_cast<const WinControl*>(&control); w && w->WindowHandle()) {
        ::NotifyWinEvent(event, w->WindowHandle(), OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    // Without its own window the control is announced through its parent: the third in the list,
    // index 2, goes out as child id 3, the id Target resolves to the same control. With no parent
    // window nothing is raised.
    WinControl* parent = control.Parent();
    if (!parent || !parent->WindowHandle()) return;
    const auto& siblings = parent->Controls();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == &control) ::NotifyWinEvent(event, parent->WindowHandle(), OBJID_CLIENT, static_cast<LONG>(i + 1));
}

} // namespace platform
